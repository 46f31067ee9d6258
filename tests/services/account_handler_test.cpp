// The account service's requests: sessions, credentials, prices, scripts and malformed input.

#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/services/handler_fixture.h"

namespace zentrox::services {
namespace {

using testing::AccountHandlerTest;
using Json = nlohmann::json;

// Signing in twice with one device id gives two different session tokens for the same account, so
// a token stands for a session and not for the account. A new account starts with 1000 of the
// default currency, which the balances in the later tests count down from.
TEST_F(AccountHandlerTest, ADeviceKeepsItsAccountAndNoSecretIsStoredInTheClear) {
    const std::string first = Login("device-aaaa-0001");
    const std::string again = Login("device-aaaa-0001");
    EXPECT_NE(first, again);
    EXPECT_EQ(first.size(), 64u);
    EXPECT_EQ(AccountOf(first), AccountOf(again));
    EXPECT_NE(AccountOf(Login("device-bbbb-0002")), AccountOf(first));
    EXPECT_EQ(Balance(first), 1000);

    // Without account creation an unknown device is refused.
    EXPECT_EQ(Post("/v1/LoginWithDevice", Json{{"titleId", "TEST"}, {"deviceId", "device-cccc-0003"}}).status, 404);
    // Another title's login too.
    EXPECT_EQ(Post("/v1/LoginWithDevice", Json{{"titleId", "XX"}, {"deviceId", "device-aaaa-0001"}}).status, 404);

    // The search runs over the raw bytes of the database, so a device id or token left in any
    // column would be found, whatever the table is called.
    const std::string bytes = DatabaseBytes();
    EXPECT_EQ(bytes.find("device-aaaa-0001"), std::string::npos);
    EXPECT_EQ(bytes.find(first), std::string::npos);
}

// Sends each body down both paths and compares the answers: Send runs the request as a worker
// would, while handler.Post hands it over and delivers the reply through a callback. The paths
// have to agree on status, error name and account.
TEST_F(AccountHandlerTest, ASignInHandedToTheWriterIsAnsweredAsOneThatAWorkerRuns) {
    // Through the writer: the answer comes from the thread that commits, or at once for a refusal.
    const auto posted = [&](const std::string& body) -> std::optional<Answer> {
        std::promise<HandlerReply> reply;
        // Post returns false when it does not take the request, and the caller then sees an empty
        // optional. When it does take it, the callback fills the local promise through a
        // reference, so this scope must stay open until the reply has come.
        if (!handler.Post("/v1/LoginWithDevice", body, "127.0.0.1",
                          [&](HandlerReply made) { reply.set_value(std::move(made)); })) {
            return std::nullopt;
        }
        // Blocks until the callback has run, which may be on another thread. A request that was
        // taken but never answered would hang the test here instead of failing it.
        const HandlerReply made = reply.get_future().get();
        return Answer{made.status, Json::parse(made.body)};
    };
    const auto login = [](const std::string& device, bool create) {
        return Json{{"titleId", "TEST"}, {"deviceId", device}, {"createAccount", create}}.dump();
    };
    // The order matters: the first body creates the account and the second finds it again. The
    // remaining four must be refused, since any success is compared with the first account id
    // further down.
    const std::string bodies[] = {
        login("device-new-0001", true),    // a new account
        login("device-new-0001", true),    // the same account again
        login("device-none-0002", false),  // no account, none made
        Json{{"titleId", "XX"}, {"deviceId", "device-new-0001"}}.dump(),
        login("short", true),
        "{\"titleId\": ",
    };
    // Holds the account id of the first success. Until then value_or(id) compares the id with
    // itself, so the first round passes and later rounds must match it.
    std::optional<std::string> account;
    for (const std::string& body : bodies) {
        // The same body twice on each path: a new device then finds the account the other path made.
        const Answer worker = Send("/v1/LoginWithDevice", body);
        const std::optional<Answer> writer = posted(body);
        // Refusals count as taken too: even the body with broken JSON must be answered through the
        // callback rather than passed back to the workers.
        ASSERT_TRUE(writer) << "the writer did not take " << body;
        EXPECT_EQ(writer->status, worker.status) << body;
        EXPECT_EQ(writer->body.contains("error"), worker.body.contains("error")) << body;
        if (worker.status == 200) {
            const std::string id = worker.body["accountId"];
            EXPECT_EQ(writer->body["accountId"], id);
            EXPECT_EQ(AccountOf(writer->body["sessionToken"]), id);
            // The worker goes first with each body, so by the time the writer sees the new device
            // the account exists and nothing is created.
            EXPECT_FALSE(writer->body["newlyCreated"]);
            EXPECT_EQ(id, account.value_or(id));
            account = id;
        } else {
            EXPECT_EQ(ErrorName(*writer), ErrorName(worker)) << body;
        }
    }
    // Another request is the workers'.
    EXPECT_FALSE(handler.Post("/v1/GetAccountInfo", "{}", "127.0.0.1", [](HandlerReply) {}));
}

// Signs in new devices one after another until the expired session has gone from the table, then
// checks that the sweep came soon enough and spared the live session.
TEST_F(AccountHandlerTest, TheSweepOfExpiredSessionsGoesToTheWriterWithTheSignIns) {
    // Creates one more account through the writer and waits for its reply, so sign-ins follow one
    // another strictly. It returns false if the writer declined the request, which the loop below
    // treats as a failure.
    const auto post = [&](int i) {
        std::promise<HandlerReply> reply;
        const std::string body = Json{
            {"titleId", "TEST"},
            {"deviceId", "device-sweep-" + std::to_string(i)},
            {"createAccount", true}}.dump();
        if (!handler.Post("/v1/LoginWithDevice", body, "127.0.0.1",
                          [&](HandlerReply made) { reply.set_value(std::move(made)); })) {
            return false;
        }
        EXPECT_EQ(reply.get_future().get().status, 200);
        return true;
    };
    // Returns 1 while the session's row exists and 0 once it is deleted. It asks the table
    // directly, because a request with an expired token is refused whether or not the row has been
    // swept. A count(*) query yields a row even when nothing matches, so front() has something to
    // return.
    const auto kept = [&](const std::string& token) {
        return AsInt(OpenSqlConnection(database.url)
                         ->Run("SELECT count(*) FROM sessions WHERE token_hash = ?1", {SessionKey(token)})
                         .front()[0]);
    };
    // A session that has expired, which the sweep clears, and one that has not.
    const std::string old = Login("device-expiring");
    // The sweep takes sessions in the order of their keys, which begin with the millisecond they were made in.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Moves the test clock past the life of the first session. The second login comes after this
    // step, so its session is still valid when the sweep runs.
    now += 25 * 3600;
    const std::string live = Login("device-live");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Every sign-in is the writer's, and within a round of them one sweeps, in the writer too.
    int posted = 0;
    // 600 only ends the loop if no sweep ever happens, so that the check below can report it. The
    // bound that the test holds the service to is the 256 sign-ins checked afterwards.
    while (posted < 600 && kept(old) == 1) {
        ASSERT_TRUE(post(posted++)) << "a sign-in was left to a worker";
    }
    EXPECT_EQ(kept(old), 0) << "no sweep in " << posted << " sign-ins";
    EXPECT_LE(posted, 256);
    // The sweep must go by expiry: the live session keeps its row, and its token must still lead
    // to its account.
    EXPECT_EQ(kept(live), 1);
    EXPECT_EQ(AccountOf(live), AccountOf(Login("device-live")));
}

TEST_F(AccountHandlerTest, EveryRouteButTheLoginsNeedsALiveSession) {
    const std::string token = Login();
    // These routes are reached without a session. A new route that needs no login has to be added
    // here, or the loop will expect a 401 from it.
    const std::set<std::string> open = {"/v1/LoginWithDevice",     "/v1/LoginWithPassword",
                                        "/v1/LoginWithEmail",      "/v1/LoginWithRememberToken",
                                        "/v1/RevokeRememberToken", "/v1/SendRecoveryMail"};
    for (const std::string& route : AccountHandler::Routes()) {
        if (open.contains(route)) {
            continue;
        }
        EXPECT_EQ(Send(route, "{}").status, 401) << route;
        // A token of the right length that was never issued must be refused just like a missing
        // one.
        EXPECT_EQ(Send(route, "{}", std::string(64, 'f')).status, 401) << route;
        // The empty body may well be refused for other reasons, so the check is only that the
        // session was accepted. One token serves the whole loop, so a route that ended the session
        // would make the routes after it fail here.
        EXPECT_NE(Send(route, "{}", token).status, 401) << route;
    }
    // A session ends when it expires.
    now += 25 * 3600;
    EXPECT_EQ(ErrorName(Send("/v1/GetInventory", "{}", token)), "NotLoggedIn");
    // The token has expired by now, yet the answer is 404 and not 401: an unknown route is
    // reported before the session is looked at.
    EXPECT_EQ(Send("/v1/Nothing", "{}", token).status, 404);
}

// Checks that sorting the stored keys gives the order of the logins, and that a session stored
// under the plain hash of its token is still found.
TEST_F(AccountHandlerTest, SessionsAreKeptInTheOrderTheyWereMadeAndThoseOfAnOlderServerStillCount) {
    std::vector<std::string> tokens;
    for (int i = 0; i < 4; ++i) {
        tokens.push_back(Login("device-order-" + std::to_string(i)));
        EXPECT_EQ(tokens.back().size(), 64U);
        // Puts the next login in a later millisecond. Two keys made within the same one could sort
        // either way, and the comparison by index would then fail at random.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<std::string> keys;
    for (const SqlRow& row :
         OpenSqlConnection(database.url)->Run("SELECT token_hash FROM sessions ORDER BY token_hash")) {
        keys.push_back(AsText(row[0]));
    }
    // Has to stop the test on a mismatch, because the loop below indexes both vectors with the
    // same i.
    ASSERT_EQ(keys.size(), tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(keys[i], SessionKey(tokens[i]));
    }

    // An older server kept a session by the hash of its token alone, which is all random digits.
    const std::string older = NewToken();
    // Writes the row straight into the store under the bare hash, bypassing the login, so the
    // lookup must try this form of key as well as the one SessionKey gives.
    store.AddSession(Sha256Hex(older), AccountOf(tokens[0]), now + 3600);
    EXPECT_EQ(AccountOf(older), AccountOf(tokens[0]));
    EXPECT_EQ(ErrorName(Post("/v1/GetAccountInfo", Json::object(), NewToken())), "NotLoggedIn");
}

TEST_F(AccountHandlerTest, PasswordsLogInAndRepeatedFailuresAreRefusedForAWhile) {
    const std::string token = Login();
    const Json credentials = {{"userName", "Crab01"}, {"email", "crab@example.org"}, {"password", "s3cret-shell"}};
    ASSERT_EQ(Post("/v1/AddUserNamePassword", credentials, token).status, 200);
    // The other account sends the same name and e-mail, so this shows that credentials cannot be
    // shared between accounts, not which of the two fields clashed.
    EXPECT_EQ(ErrorName(Post("/v1/AddUserNamePassword", credentials, Login("device-other-1"))), "NameTaken");
    EXPECT_EQ(DatabaseBytes().find("s3cret-shell"), std::string::npos);

    // Signs in with "crab01" although the name was registered as "Crab01", so each success also
    // shows that case is ignored. The peer argument lets a test choose the address that failures
    // are counted against.
    const auto login = [&](const std::string& password, std::string_view peer = "10.0.0.1") {
        return Send("/v1/LoginWithPassword",
                    Json{{"titleId", "TEST"}, {"userName", "crab01"}, {"password", password}}.dump(), "", peer);
    };
    const Answer good = login("s3cret-shell");
    ASSERT_EQ(good.status, 200);
    EXPECT_EQ(AccountOf(good.body["sessionToken"]), AccountOf(token));
    const Answer byMail = Post("/v1/LoginWithEmail",
                               Json{{"titleId", "TEST"}, {"email", "CRAB@example.org"}, {"password", "s3cret-shell"}});
    EXPECT_EQ(byMail.status, 200);

    // Five failures are still answered as wrong credentials. The sixth attempt is refused even
    // with the right password, so the limit is applied whatever the password, and 16 minutes later
    // the same login works again.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ErrorName(login("wrong")), "InvalidCredentials");
    }
    EXPECT_EQ(ErrorName(login("s3cret-shell")), "TooManyAttempts");
    now += 16 * 60;
    EXPECT_EQ(login("s3cret-shell").status, 200);

    // One address that tries many accounts is held up too.
    for (int i = 0; i < 20; ++i) {
        // Each name is tried just once, so no single account gathers enough failures to be held
        // up. Only a count kept by address can explain the refusal of the correct password that
        // follows.
        Send("/v1/LoginWithPassword",
             Json{{"titleId", "TEST"}, {"userName", "nobody" + std::to_string(i)}, {"password", "x"}}.dump(), "",
             "10.9.9.9");
    }
    EXPECT_EQ(ErrorName(login("s3cret-shell", "10.9.9.9")), "TooManyAttempts");
}

TEST_F(AccountHandlerTest, ARememberTokenLogsInUntilItIsRevoked) {
    const std::string token = Login();
    Post("/v1/AddUserNamePassword", Json{{"userName", "Crab02"}, {"email", "c@e.org"}, {"password", "longpass"}},
         token);
    const Answer login =
        Post("/v1/LoginWithPassword",
             Json{{"titleId", "TEST"}, {"userName", "Crab02"}, {"password", "longpass"}, {"issueRememberToken", true}});
    // The token is handed out because the login asked for it with issueRememberToken. It replaces
    // the password in the next request, which opens a new session on the same account.
    const std::string remember = login.body["rememberToken"];
    ASSERT_EQ(remember.size(), 64u);
    const Answer again = Post("/v1/LoginWithRememberToken", Json{{"titleId", "TEST"}, {"rememberToken", remember}});
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(AccountOf(again.body["sessionToken"]), AccountOf(token));
    // Sent without a session: holding the remember token is enough to revoke it. Afterwards it is
    // answered like a wrong password.
    Post("/v1/RevokeRememberToken", Json{{"rememberToken", remember}});
    EXPECT_EQ(ErrorName(Post("/v1/LoginWithRememberToken", Json{{"titleId", "TEST"}, {"rememberToken", remember}})),
              "InvalidCredentials");
}

TEST_F(AccountHandlerTest, DisplayNamesAreCheckedAndBelongToOnePlayer) {
    const std::string mine = Login("device-name-1");
    const std::string theirs = Login("device-name-2");
    EXPECT_EQ(Post("/v1/UpdateDisplayName", Json{{"displayName", "Pincer"}}, mine).status, 200);
    // Setting the name one already has must succeed, so the check for a taken name has to leave
    // out the caller's own account.
    EXPECT_EQ(Post("/v1/UpdateDisplayName", Json{{"displayName", "Pincer"}}, mine).status, 200);
    // Names that differ only in case count as the same name.
    EXPECT_EQ(ErrorName(Post("/v1/UpdateDisplayName", Json{{"displayName", "PINCER"}}, theirs)), "NameTaken");
    // The four cases are too short at 2 characters, blank, too long at 26 characters, and
    // containing a control character.
    for (const std::string& bad :
         {std::string("ab"), std::string("   "), std::string(26, 'x'), std::string("tab\there")}) {
        EXPECT_EQ(ErrorName(Post("/v1/UpdateDisplayName", Json{{"displayName", bad}}, theirs)), "InvalidName") << bad;
    }
    // Letters outside ASCII are allowed. This name has 4 characters but takes 12 bytes in UTF-8.
    EXPECT_EQ(Post("/v1/UpdateDisplayName", Json{{"displayName", "ハサミ王"}}, theirs).status, 200);
    const Answer profile = Post("/v1/GetPlayerProfile", Json{{"accountId", AccountOf(mine)}}, theirs);
    EXPECT_EQ(profile.body["displayName"], "Pincer");
    // Another player's account info leaves out the e-mail.
    Post("/v1/AddUserNamePassword", Json{{"userName", "Crab03"}, {"email", "mine@e.org"}, {"password", "longpass"}},
         mine);
    // value() with a default accepts both a missing field and an empty one, so the test does not
    // fix how the address is withheld.
    EXPECT_EQ(Post("/v1/GetAccountInfo", Json{{"accountId", AccountOf(mine)}}, theirs).body.value("email", ""), "");
    EXPECT_EQ(Post("/v1/GetAccountInfo", Json::object(), mine).body["email"], "mine@e.org");
}

// The price in the request is only compared with the store's price and never decides what is
// charged. The balance is followed through the whole test: 1000, then 900, 920 and 20.
TEST_F(AccountHandlerTest, PurchasesPayTheStorePriceAndNothingElse) {
    const std::string token = Login();
    const auto buy = [&](const std::string& store, const std::string& item, const std::string& currency, int price) {
        return Buy(token, store, item, price, currency);
    };
    EXPECT_EQ(ErrorName(buy("Shop", "VoskZwi", "SP", -1)), "PriceMismatch");
    EXPECT_EQ(ErrorName(buy("Shop", "VoskZwi", "SP", 99)), "PriceMismatch");
    // The item has no price in RP, so even an offer of 0 is a mismatch and not a free purchase.
    EXPECT_EQ(ErrorName(buy("Shop", "VoskZwi", "RP", 0)), "PriceMismatch");
    EXPECT_EQ(ErrorName(buy("Stages", "VoskZwi", "SP", 0)), "NotFound");
    EXPECT_EQ(Balance(token), 1000);

    const Answer bought = buy("Shop", "VoskZwi", "SP", 100);
    ASSERT_EQ(bought.status, 200);
    EXPECT_EQ(bought.body["items"][0]["itemClass"], "Vosk");
    EXPECT_EQ(Balance(token), 900);
    EXPECT_EQ(Balance(token, "RP"), 0);

    // A stage reward is had once, and credits its SP.
    EXPECT_EQ(buy("Stages", "00Ring01_0", "SP", 0).status, 200);
    // The reward costs 0, so the balance could not stop a second claim. The refusal has to come
    // from a record that it was already had; the first claim added 20, from 900 to 920.
    EXPECT_EQ(ErrorName(buy("Stages", "00Ring01_0", "SP", 0)), "NotAllowed");
    EXPECT_EQ(Balance(token), 920);

    // 920 pays for nine purchases at 100 and leaves 20. The other 21 attempts must be refused
    // without taking the balance below zero.
    for (int i = 0; i < 30; ++i) {
        buy("Shop", "VoskZwi", "SP", 100);
    }
    EXPECT_EQ(Balance(token), 20);
    EXPECT_EQ(buy("Shop", "VoskZwi", "SP", 100).body["error"]["code"], 1059);
}

TEST_F(AccountHandlerTest, ARepeatedPurchaseIdIsAnsweredAsTheFirstTime) {
    const std::string token = Login();
    // A null id leaves the field out of the request altogether, which is how a client without
    // request ids behaves.
    const auto buy = [&](const Json& requestId) {
        Json body{{"catalogVersion", "Global"},
                  {"storeId", "Shop"},
                  {"itemId", "VoskZwi"},
                  {"virtualCurrency", "SP"},
                  {"price", 100}};
        if (!requestId.is_null()) {
            body["requestId"] = requestId;
        }
        return Post("/v1/PurchaseItem", body, token);
    };
    const Answer first = buy("0f3a-b2_x");
    ASSERT_EQ(first.status, 200);
    // The whole body must match, including the id of the item bought, so the stored answer is
    // returned and no second purchase is made. The balance therefore falls by 100 once, to 900.
    EXPECT_EQ(buy("0f3a-b2_x").body, first.body);
    EXPECT_EQ(Balance(token), 900);
    // A client that sends no id buys with every request, as before.
    EXPECT_NE(buy(nullptr).body, buy(nullptr).body);
    EXPECT_EQ(Balance(token), 700);
    // A character that is not allowed and a value that is not a string give 400, while 65
    // characters are too long and give 413. None of them may buy anything, so the balance stays at
    // 700.
    for (const auto& [bad, status] :
         {std::pair{Json("has space"), 400}, std::pair{Json(std::string(65, 'a')), 413}, std::pair{Json(7), 400}}) {
        EXPECT_EQ(buy(bad).status, status) << bad.dump();
    }
    EXPECT_EQ(Balance(token), 700);
}

// Refused calls come first and must leave both the balance and the item untouched. One valid call
// then shows that the data is stored and the price taken together.
TEST_F(AccountHandlerTest, TheUnitScriptStoresAndChargesOnlyWhatItMay) {
    const std::string mine = Login("device-unit-1");
    const std::string theirs = Login("device-unit-2");
    const Answer bought = Buy(mine, "Shop", "VoskZwi", 100);
    const std::string instance = bought.body["items"][0]["itemInstanceId"];
    // The script's parameter travels as a JSON text inside the JSON body, hence the inner dump().
    const auto run = [&](const std::string& token, const Json& parameter) {
        return Post("/v1/RunCloudScript",
                    Json{{"functionName", "UpdateCustomDataInventory"}, {"functionParameter", parameter.dump()}},
                    token);
    };
    const Json status = {{"status", R"({"_params":[11,10,10,10,10],"_ver":1})"}};
    struct Case {
        std::string token;
        Json parameter;
        std::string refusal;
    };
    // The refused calls have a negative charge, a fractional one, data that is not an object, a
    // charge above the 900 held, and an item that belongs to the other player.
    for (const Case& test : {
             Case{mine, {{"ItemInstanceId", instance}, {"Data", status}, {"Sp", -5}}, "InvalidArguments"},
             Case{mine, {{"ItemInstanceId", instance}, {"Data", status}, {"Sp", 1.5}}, "InvalidArguments"},
             Case{mine, {{"ItemInstanceId", instance}, {"Data", "text"}, {"Sp", 0}}, "InvalidArguments"},
             Case{mine, {{"ItemInstanceId", instance}, {"Data", status}, {"Sp", 5000}}, "InvalidArguments"},
             Case{theirs, {{"ItemInstanceId", instance}, {"Data", status}, {"Sp", 0}}, "ItemNotFound"},
         }) {
        const Answer answer = run(test.token, test.parameter);
        // A script that refuses still answers with HTTP 200, and its refusal is in the body. An
        // unknown function name, tried at the end, is a 404 of the request itself.
        ASSERT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body["error"]["error"], test.refusal) << test.parameter.dump();
    }
    EXPECT_EQ(Balance(mine), 900);
    EXPECT_TRUE(Send("/v1/GetInventory", "{}", mine).body["inventory"][0]["customData"].empty());

    const Answer done = run(mine, {{"ItemInstanceId", instance}, {"Data", status}, {"Sp", 10}});
    EXPECT_FALSE(done.body.contains("error")) << done.body.dump();
    EXPECT_EQ(Balance(mine), 890);
    // The status is itself a JSON text and must come back character for character, not parsed and
    // written out anew.
    EXPECT_EQ(Send("/v1/GetInventory", "{}", mine).body["inventory"][0]["customData"]["status"], status["status"]);
    EXPECT_EQ(Post("/v1/RunCloudScript", Json{{"functionName", "Other"}, {"functionParameter", "{}"}}, mine).status,
              404);
}

TEST_F(AccountHandlerTest, MalformedRequestsAreRefusedAndChangeNothing) {
    const std::string token = Login();
    struct Case {
        std::string route;
        std::string body;
        int status;
    };
    // The brackets balance, so this is well-formed JSON nested 40 arrays deep and not a text that
    // was cut short.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // 4294967296 is 2 to the power of 32 and would become 0 if it were cut to 32 bits, so it must
    // be refused before any narrowing. The body over 600 KB is refused for its size with 413, and
    // asking for someone else's data gives 403.
    for (const Case& test : {
             Case{"/v1/UpdateUserData", "not json", 400},
             Case{"/v1/UpdateUserData", "[]", 400},
             Case{"/v1/UpdateUserData", R"({"data": {"Sav0": 5}})", 400},
             Case{"/v1/UpdateUserData", R"({"data": {"Other": "x"}})", 400},
             Case{"/v1/UpdateUserData", R"({"data": {"Sav0": ")" + std::string(600 * 1024, 'x') + "\"}}", 413},
             Case{"/v1/UpdateStatistics", R"({"statistics": [{"name": "RANKING_1", "value": 4294967296}]})", 400},
             Case{"/v1/UpdateStatistics", R"({"statistics": [{"name": "RANKING_1", "value": "7"}]})", 400},
             Case{"/v1/UpdateStatistics", R"({"statistics": [{"name": "no spaces", "value": 7}]})", 400},
             Case{"/v1/UpdateStatistics", R"({"statistics": [{"name": "RANKMATCH", "value": -3}]})", 400},
             Case{"/v1/GetLeaderboard", R"({"statisticName": "RANKING_1", "maxCount": 1000})", 400},
             Case{"/v1/GetLeaderboard", R"({"statisticName": "RANKING_1", "startPosition": -1})", 400},
             Case{"/v1/ConsumeItem", R"({"itemInstanceId": "x", "consumeCount": 0})", 400},
             Case{"/v1/GetUserData", R"({"keys": )" + deep + "}", 400},
             Case{"/v1/GetUserData", R"({"accountId": "SOMEONEELSE"})", 403},
         }) {
        const Answer answer = Send(test.route, test.body, token);
        // The body is cut to 80 characters so that a failure of the oversized case does not print
        // all of it.
        EXPECT_EQ(answer.status, test.status) << test.route << " " << test.body.substr(0, 80);
        EXPECT_FALSE(answer.body["error"]["message"].get<std::string>().empty());
    }
    // Reads back what the refused updates aimed at: neither user data nor statistics may have been
    // written, not even in part.
    EXPECT_TRUE(Send("/v1/GetUserData", "{}", token).body["data"].empty());
    EXPECT_TRUE(
        Send("/v1/GetStatistics", R"({"names": ["RANKING_1", "RANKMATCH"]})", token).body["statistics"].empty());
}

TEST_F(AccountHandlerTest, StatisticsCombineByNameAndCarryTheirSeason) {
    const std::string token = Login();
    const auto update = [&](const std::string& name, int value) {
        // The extra braces make an array that holds one object with a name and a value. With one
        // pair fewer, the library would build the object itself in place of the array.
        EXPECT_EQ(
            Post("/v1/UpdateStatistics", Json{{"statistics", {{{"name", name}, {"value", value}}}}}, token).status,
            200);
    };
    struct Case {
        // first and second are sent in that order, and kept is the value expected afterwards. The
        // version is 0 except for RANKMATCH, where it is the season.
        std::string name;
        int first, second, kept, version;
    };
    // Counters and bests keep the greatest, times the least, the rank score the last.
    now += 3600;
    // In most cases the second value is the worse one and must not replace the first: 12 then 8
    // keeps 12, and a time of 1234 then 2000 keeps 1234. TIME_6_3_DEV keeps 9 over 4, so despite
    // its prefix it goes by the greatest. RANKMATCH takes the later 50.
    for (const Case& test :
         {Case{"RANKING_3", 12, 8, 12, 0}, Case{"TIME_2_4", 1234, 2000, 1234, 0}, Case{"TIME_6_3_DEV", 9, 4, 9, 0},
          Case{"WinCount", 3, 2, 3, 0}, Case{"RANKMATCH", 60, 50, 50, 2}}) {
        update(test.name, test.first);
        update(test.name, test.second);
        // The name is asked for twice and must come back once.
        const Answer read = Post("/v1/GetStatistics", Json{{"names", {test.name, test.name}}}, token);
        ASSERT_EQ(read.body["statistics"].size(), 1u) << test.name;
        EXPECT_EQ(read.body["statistics"][0]["value"], test.kept) << test.name;
        EXPECT_EQ(read.body["statistics"][0]["version"], test.version) << test.name;
    }
}

TEST_F(AccountHandlerTest, ThePageAroundThePlayerHoldsThePlayer) {
    std::vector<std::string> tokens;
    for (int i = 0; i < 12; ++i) {
        tokens.push_back(Login("device-board-" + std::to_string(100 + i)));
        now += 600;  // long enough to play a hundred waves
        // Scores fall from 100 to 89 in the order of the logins, so player i stands at position i,
        // counted from 0.
        Post("/v1/UpdateStatistics", Json{{"statistics", {{{"name", "RANKING_1"}, {"value", 100 - i}}}}},
             tokens.back());
    }
    const auto around = [&](int player, int count) {
        const Answer answer = Post("/v1/GetLeaderboardAroundPlayer",
                                   Json{{"statisticName", "RANKING_1"}, {"maxCount", count}}, tokens[player]);
        std::vector<int> positions;
        for (const Json& entry : answer.body["entries"]) {
            positions.push_back(entry["position"]);
        }
        return positions;
    };
    // A page of five has the player in the middle. At either end it is shifted rather than
    // shortened: the last player, at 11, gets 7 to 11 and not just 9 to 11.
    EXPECT_EQ(around(6, 5), (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ(around(0, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(around(11, 5), (std::vector<int>{7, 8, 9, 10, 11}));
    // A page larger than the board returns all 12 entries.
    EXPECT_EQ(around(3, 50).size(), 12u);
    // A page from past the end is empty, and a player without a row sees the top.
    EXPECT_TRUE(Post("/v1/GetLeaderboard", Json{{"statisticName", "RANKING_1"}, {"startPosition", 40}}, tokens[0])
                    .body["entries"]
                    .empty());
    const Answer stranger = Post("/v1/GetLeaderboardAroundPlayer",
                                 Json{{"statisticName", "RANKING_1"}, {"maxCount", 3}}, Login("dev-x-99"));
    EXPECT_EQ(stranger.body["entries"][0]["position"], 0);
}

TEST_F(AccountHandlerTest, AdvertsRewardThreeViewsAnHour) {
    const std::string token = Login();
    const Json claim = {{"placementId", "ad-normal"}, {"rewardId", "sp-50"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Post("/v1/ClaimAdReward", claim, token).body["grantedVirtualCurrencies"]["SP"], 50);
    }
    EXPECT_EQ(ErrorName(Post("/v1/ClaimAdReward", claim, token)), "LimitReached");
    // The hour's views are already used up, yet an unknown reward is answered with NotFound, so
    // the reward is looked up before the limit is checked.
    EXPECT_EQ(ErrorName(Post("/v1/ClaimAdReward", Json{{"placementId", "ad-normal"}, {"rewardId", "x"}}, token)),
              "NotFound");
    // Three rewards of 50 on top of the initial 1000. The fourth claim added nothing.
    EXPECT_EQ(Balance(token), 1150);
    const Answer placements = Post("/v1/GetAdPlacements", Json{{"appId", "ads"}}, token);
    EXPECT_EQ(placements.body["placements"][0]["placementViewsRemaining"], 0);
    EXPECT_GT(placements.body["placements"][0]["placementViewsResetMinutes"], 0.0);
}

TEST_F(AccountHandlerTest, TitleValuesAndNewsFollowTheRequest) {
    const std::string token = Login();
    const Answer data = Post("/v1/GetTitleData", Json{{"keys", {"VERSION", "MISSING", "NETWORK_MATCH"}}}, token);
    // The unknown key is left out rather than returned as null. The library's objects keep their
    // keys sorted, so NETWORK_MATCH comes first although VERSION was asked for first.
    EXPECT_EQ(data.body["data"].dump(), R"({"NETWORK_MATCH":"1","VERSION":"3"})");
    EXPECT_EQ(Send("/v1/GetTitleNews", "{}", token).body["news"][0]["title"], "Hello");
    const std::string id = AccountOf(token);
    // A player can set the language only of their own entity. The next call, with the right id,
    // changes which text of the same news item is returned.
    EXPECT_EQ(ErrorName(Post("/v1/SetProfileLanguage",
                             Json{{"entity", {{"id", "OTHER"}, {"type", "player"}}}, {"language", "ja"}}, token)),
              "NotAllowed");
    Post("/v1/SetProfileLanguage", Json{{"entity", {{"id", id}, {"type", "player"}}}, {"language", "ja"}}, token);
    EXPECT_EQ(Send("/v1/GetTitleNews", "{}", token).body["news"][0]["title"], "やあ");
}

// Checks the real content and not the fixture's. The path is relative, so the test must be run
// from the directory that holds build, and it skips itself when the content has not been built.
TEST(ServerContentTest, TheBakedContentIsWhole) {
    if (!std::filesystem::exists("build/data/server/title.data.json")) {
        GTEST_SKIP() << "the content is not baked";
    }
    const ServerContent content = ServerContent::Load("build/data/server");
    ASSERT_NE(content.TitleValue("REGULATION"), nullptr);
    // REGULATION must be the MD5 of REGULATION_DATA, so a change to the data means the digest has
    // to be made again.
    EXPECT_EQ(*content.TitleValue("REGULATION"), Md5Hex(*content.TitleValue("REGULATION_DATA")));
    const auto* shop = content.FindStore("Global", "Shop");
    const auto* stages = content.FindStore("Global", "Stages");
    ASSERT_TRUE(shop && stages);
    EXPECT_EQ(stages->size(), 8u * 10u * 3u);
    EXPECT_TRUE(std::ranges::any_of(*stages, [](const StoreItem& item) { return item.itemId == "06Beach10_2"; }));
    for (const StoreItem& item : *shop) {
        // at() throws if an item has no SP price, so a missing price fails the test just as a
        // price of zero does.
        EXPECT_GT(item.virtualCurrencyPrices.at("SP"), 0) << item.itemId;
        EXPECT_FALSE(item.virtualCurrencyPrices.contains("RP")) << item.itemId;
    }
    EXPECT_EQ(content.news.at(0).byLanguage.size(), 6u);
    // The statistics that the game writes are declared, and each level's reward names its level.
    EXPECT_EQ(content.statistics.size(), 4u + 6u + 80u + 1u);
    for (const char* name : {"WinCount", "WinDuel", "WinTag", "TIME_6_3_DEV", "RANKING_1", "RANKING_6", "RANKMATCH"}) {
        EXPECT_TRUE(content.FindStatistic(name)) << name;
    }
    // FindStatistic returns an empty result for an undeclared name, which would also fail this
    // comparison.
    EXPECT_EQ(content.FindStatistic("RANKMATCH"), StatisticKind::RankScore);
    const CatalogItem* reward = content.FindItem("Global", "06Beach10_2");
    ASSERT_TRUE(reward && reward->clears);
    EXPECT_EQ(reward->clears->stage, 6);
    // The item's id counts levels from 1 and the stored level counts from 0, so the 10 in
    // 06Beach10_2 becomes 9, while stage 6 and difficulty 2 are taken as they stand.
    EXPECT_EQ(reward->clears->level, 9);
    EXPECT_EQ(reward->clears->difficulty, 2);
}

}  // namespace
}  // namespace zentrox::services
