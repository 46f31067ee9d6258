// What a stranger or a cheating client may try, and what the account service answers: password guesses, other
// players' accounts, statistics, rewards and unit data past what play can reach.

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "services/accounts/address_quota.h"
#include "services/accounts/statistic_rules.h"
#include "services/accounts/unit_upgrade.h"
#include "tests/services/handler_fixture.h"

namespace zentrox::services {
namespace {

using testing::AccountHandlerTest;
using Json = nlohmann::json;

class LimitsTest : public AccountHandlerTest {
protected:
    /// An account with a user name and password; its session token.
    std::string Registered(const std::string& userName, const std::string& password) {
        const std::string token = Login("device-" + userName);
        const Json credentials = {{"userName", userName}, {"email", userName + "@example.org"}, {"password", password}};
        EXPECT_EQ(Post("/v1/AddUserNamePassword", credentials, token).status, 200);
        return token;
    }
    Answer PasswordLogin(const std::string& userName, const std::string& password, std::string_view peer) {
        return Send("/v1/LoginWithPassword",
                    Json{{"titleId", "TEST"}, {"userName", userName}, {"password", password}}.dump(), "", peer);
    }
    /// Uploads a unit's custom data paying `sp`: "ok", or the name of the refusal.
    std::string UploadUnit(const std::string& token, const std::string& instance, const Json& data, int sp) {
        const Answer answer =
            Post("/v1/RunCloudScript",
                 Json{{"functionName", "UpdateCustomDataInventory"},
                      {"functionParameter", Json{{"ItemInstanceId", instance}, {"Data", data}, {"Sp", sp}}.dump()}},
                 token);
        EXPECT_EQ(answer.status, 200);
        return answer.body.contains("error") ? answer.body["error"]["error"].get<std::string>() : std::string("ok");
    }
    /// A unit's record as the game uploads it.
    static Json UnitRecord(const std::string& params, int version) {
        return Json{{"status", R"({"_params":[)" + params + R"(],"_ver":)" + std::to_string(version) + "}"}};
    }
};

TEST_F(LimitsTest, GuessesSlowTheGuesserAndNeverShutTheOwnerOut) {
    Registered("Crab07", "s3cret-shell");
    // A stranger's wrong guesses, in any letter case, slow down logins from the stranger's address alone.
    for (const char* name : {"crab07", "CRAB07", "Crab07", "cRaB07", "crab07", "CRAB07", "crab07"}) {
        PasswordLogin(name, "wrong", "10.0.0.66");
    }
    EXPECT_EQ(ErrorName(PasswordLogin("crab07", "s3cret-shell", "10.0.0.66")), "TooManyAttempts");
    EXPECT_EQ(PasswordLogin("Crab07", "s3cret-shell", "10.0.0.7").status, 200);

    // The owner who mistypes at home waits seconds, not a quarter of an hour.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ErrorName(PasswordLogin("crab07", "mistyped", "10.0.0.7")), "InvalidCredentials");
    }
    EXPECT_EQ(ErrorName(PasswordLogin("crab07", "s3cret-shell", "10.0.0.7")), "TooManyAttempts");
    now += 10;
    EXPECT_EQ(PasswordLogin("crab07", "s3cret-shell", "10.0.0.7").status, 200);
    // A right password takes its tries back: the next mistakes start afresh.
    EXPECT_EQ(ErrorName(PasswordLogin("crab07", "mistyped", "10.0.0.7")), "InvalidCredentials");
}

TEST_F(LimitsTest, CredentialsThatWouldBeRefusedCostNoHash) {
    // At the cost that the service hashes at, a hash takes longer than a few refusals do.
    HandlerOptions options = testing::TestOptions(&now);
    options.passwordCost = PasswordCost{};
    AccountHandler hashing{store, testing::TestContent(), options};
    const auto add = [&](const std::string& token, const std::string& userName) {
        const Json credentials = {{"userName", userName}, {"email", "a@example.org"}, {"password", "s3cret-shell"}};
        const HandlerReply reply = hashing.Handle("/v1/AddUserNamePassword", token, credentials.dump(), "10.0.0.5");
        return reply.status;
    };
    const std::string mine = Login("device-hashed-1");
    ASSERT_EQ(add(mine, "Crab11"), 200);
    const uint64_t hashed = hashing.hasher().taken();
    EXPECT_EQ(hashed, 1);

    // Sent again and again, by the account that has them or by another for the same name, they are refused as before.
    const std::string theirs = Login("device-hashed-2");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(add(mine, "Crab12"), 403);
        EXPECT_EQ(add(theirs, "crab11"), 409);
    }
    EXPECT_EQ(hashing.hasher().taken(), hashed);
}

TEST_F(LimitsTest, CredentialsSentAtOnceAreHashedOnce) {
    // At the service's cost a hash takes long enough that requests sent at once all pass the checks before it.
    HandlerOptions options = testing::TestOptions(&now);
    options.passwordCost = PasswordCost{};
    AccountHandler hashing{store, testing::TestContent(), options};
    const std::string token = Login("device-at-once");
    const Json credentials = {{"userName", "Crab13"}, {"email", "a@example.org"}, {"password", "s3cret-shell"}};
    constexpr int kSent = 8;
    std::atomic<int> waiting = kSent;
    std::atomic<int> added = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kSent; ++t) {
        threads.emplace_back([&] {
            for (--waiting; waiting > 0;) {
                std::this_thread::yield();
            }
            const HandlerReply reply = hashing.Handle("/v1/AddUserNamePassword", token, credentials.dump(), "10.0.0.5");
            if (reply.status == 200) {
                ++added;
            } else {
                EXPECT_TRUE(reply.status == 403 || reply.status == 429) << reply.body;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // One account's credentials are added once; the others had the hash threads work for nothing, and kept every
    // other player's password login waiting behind them.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(hashing.hasher().taken(), 1);
}

TEST(AddressSlotsTest, ANetworkHoldsItsOwnSlotsAndNoMore) {
    AddressSlots slots(2);
    std::optional<AddressSlots::Held> first = slots.Take("10.0.0.5");
    std::optional<AddressSlots::Held> second = slots.Take("10.0.0.5");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(slots.Take("10.0.0.5"));
    EXPECT_TRUE(slots.Take("10.0.0.6")) << "another address has slots of its own";
    first.reset();
    EXPECT_TRUE(slots.Take("10.0.0.5")) << "a slot given back is taken again";

    // An IPv6 address counts by its network, from which its holder may draw a new address for every login.
    const std::optional<AddressSlots::Held> home = slots.Take("2001:db8:66:1::1");
    const std::optional<AddressSlots::Held> again = slots.Take("2001:db8:66:1::2");
    ASSERT_TRUE(home && again);
    EXPECT_FALSE(slots.Take("2001:db8:66:1:ffff::3"));
    EXPECT_TRUE(slots.Take("2001:db8:66:2::1"));
}

TEST_F(LimitsTest, AnAddressChecksOnePasswordAtATimeAndLeavesTheOtherHashThreadToOthers) {
    // At the service's cost a check takes long enough that logins sent at once overlap.
    HandlerOptions options = testing::TestOptions(&now);
    options.passwordCost = PasswordCost{};
    AccountHandler hashing{store, testing::TestContent(), options};
    constexpr int kAccounts = 8;
    for (int a = 0; a < kAccounts; ++a) {
        const std::string name = "Crab2" + std::to_string(a);
        const Json credentials = {{"userName", name}, {"email", name + "@example.org"}, {"password", "s3cret-shell"}};
        ASSERT_EQ(
            hashing.Handle("/v1/AddUserNamePassword", Login("device-" + name), credentials.dump(), "10.0.0.5").status,
            200);
    }
    const uint64_t registered = hashing.hasher().taken();
    const auto login = [&](int account, std::string_view peer) {
        const Json body = {
            {"titleId", "TEST"}, {"userName", "crab2" + std::to_string(account)}, {"password", "s3cret-shell"}};
        const HandlerReply reply = hashing.Handle("/v1/LoginWithPassword", "", body.dump(), peer);
        return Answer{reply.status, Json::parse(reply.body)};
    };
    // Right passwords give their tries back, and the tries of one address reach over twenty accounts' logins at once:
    // logins of its own accounts had kept the hash threads from everybody else.
    std::atomic<int> started = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> threads;
    for (int a = 0; a < kAccounts; ++a) {
        threads.emplace_back([&, a] {
            const Answer answer = login(a, "10.0.0.7");
            if (answer.status == 429 && ErrorName(answer) == "TooManyAttempts") {
                ++refused;
            } else if (answer.status == 200) {
                ++started;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_GE(refused, 1);
    EXPECT_GE(started, 1);
    EXPECT_EQ(refused + started, kAccounts);
    EXPECT_EQ(hashing.hasher().taken(), registered + started) << "a refused login is not hashed";
    // Its slot is given back with its answer, and the refused ones counted no try.
    EXPECT_EQ(login(0, "10.0.0.7").status, 200);
}

TEST_F(LimitsTest, GuessesFromAddressesOfOneIpv6NetworkCountAsFromOne) {
    Registered("Crab09", "s3cret-shell");
    // Its holder may draw a new address of the network for every guess.
    for (int i = 1; i <= 7; ++i) {
        PasswordLogin("crab09", "wrong", "2001:db8:66:1::" + std::to_string(i));
    }
    const Answer held = PasswordLogin("crab09", "s3cret-shell", "2001:db8:66:1:ffff::8");
    ASSERT_EQ(held.status, 429);
    EXPECT_EQ(ErrorName(held), "TooManyAttempts");
    EXPECT_EQ(PasswordLogin("crab09", "s3cret-shell", "2001:db8:66:2::1").status, 200);
}

TEST_F(LimitsTest, GuessesSentAtOnceAreAllCounted) {
    Registered("Crab08", "s3cret-shell");
    std::atomic<int> checked = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 40; ++t) {
        threads.emplace_back([&] {
            if (ErrorName(PasswordLogin("crab08", "wrong", "10.0.0.99")) == "InvalidCredentials") {
                ++checked;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_GE(checked, 1);
    EXPECT_LE(checked, 5);
}

TEST_F(LimitsTest, AnAddressMakesAccountsAtItsPaceAndItsKnownDevicesStillSignIn) {
    HandlerOptions options = testing::TestOptions(&now);
    options.newAccountsPerAddress = 3;  // an hour: one every 20 minutes once they are spent
    AccountHandler capped(store, testing::TestContent(), options);
    const auto login = [](const std::string& device, bool create = true) {
        return Json{{"titleId", "TEST"}, {"deviceId", device}, {"createAccount", create}}.dump();
    };
    const auto answer = [&](const std::string& body, std::string_view peer) {
        const HandlerReply reply = capped.Handle("/v1/LoginWithDevice", "", body, peer);
        return Answer{reply.status, Json::parse(reply.body)};
    };
    // The sign-ins that the store takes without a worker, which the server hands it most of them.
    const auto posted = [&](const std::string& body, std::string_view peer) {
        std::promise<HandlerReply> reply;
        EXPECT_TRUE(capped.Post("/v1/LoginWithDevice", body, peer,
                                [&](HandlerReply made) { reply.set_value(std::move(made)); }));
        const HandlerReply made = reply.get_future().get();
        return Answer{made.status, Json::parse(made.body)};
    };

    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(answer(login("device-home-" + std::to_string(i)), "10.0.0.5").body["newlyCreated"]);
    }
    for (const Answer& refused :
         {answer(login("device-home-3"), "10.0.0.5"), posted(login("device-home-4"), "10.0.0.5")}) {
        EXPECT_EQ(ErrorName(refused), "TooManyAttempts");
    }
    // Nothing was made for them, and a device that the address made already still signs in, both ways.
    EXPECT_EQ(ErrorName(answer(login("device-home-3", false), "10.0.0.5")), "NotFound");
    EXPECT_EQ(answer(login("device-home-0"), "10.0.0.5").status, 200);
    EXPECT_EQ(posted(login("device-home-1"), "10.0.0.5").status, 200);
    // Another address makes its own.
    EXPECT_TRUE(posted(login("device-next-door"), "10.0.0.6").body["newlyCreated"]);
    // An IPv6 address counts by its first 64 bits.
    for (const char* peer : {"2001:db8:0:1::1", "2001:db8:0:1::2", "2001:db8:0:1:ffff::3"}) {
        EXPECT_EQ(answer(login(std::string("device-") + peer), peer).status, 200);
    }
    EXPECT_EQ(ErrorName(answer(login("device-v6-more"), "2001:db8:0:1::9")), "TooManyAttempts");
    EXPECT_EQ(answer(login("device-v6-other"), "2001:db8:0:2::1").status, 200);

    // The bucket fills again: one more after 20 minutes, and then none until the next.
    now += 20 * 60;
    EXPECT_TRUE(posted(login("device-home-3"), "10.0.0.5").body["newlyCreated"]);
    EXPECT_EQ(ErrorName(answer(login("device-home-4"), "10.0.0.5")), "TooManyAttempts");
}

TEST_F(LimitsTest, AnAddressStartsSessionsAtItsPaceByEveryKindOfLogin) {
    // A session is kept for a day, whichever login started it; a client signing in again and again would fill the disk.
    Registered("Crab10", "s3cret-shell");
    const Json remembered =
        Send(
            "/v1/LoginWithPassword",
            Json{
                {"titleId", "TEST"}, {"userName", "crab10"}, {"password", "s3cret-shell"}, {"issueRememberToken", true}}
                .dump(),
            "", "10.0.0.9")
            .body;
    HandlerOptions options = testing::TestOptions(&now);
    options.signInsPerAddress = 4;  // an hour: one every 15 minutes once they are spent
    AccountHandler capped(store, testing::TestContent(), options);
    const auto login = [&](std::string_view route, const Json& body, std::string_view peer) {
        const HandlerReply reply = capped.Handle(route, "", body.dump(), peer);
        return Answer{reply.status, Json::parse(reply.body)};
    };
    const Json device = {{"titleId", "TEST"}, {"deviceId", "device-Crab10"}, {"createAccount", true}};
    const Json password = {{"titleId", "TEST"}, {"userName", "crab10"}, {"password", "s3cret-shell"}};
    const Json token = {{"titleId", "TEST"}, {"rememberToken", remembered["rememberToken"]}};
    const auto all = [&](std::string_view peer) {
        return std::vector{login("/v1/LoginWithDevice", device, peer), login("/v1/LoginWithPassword", password, peer),
                           login("/v1/LoginWithRememberToken", token, peer)};
    };
    for (const Answer& started : all("10.0.0.5")) {
        EXPECT_EQ(started.status, 200) << started.body.dump();
    }
    // The sign-ins that the store takes without a worker count, and are refused, as the others.
    const auto posted = [&](std::string_view peer) {
        std::promise<HandlerReply> reply;
        EXPECT_TRUE(capped.Post("/v1/LoginWithDevice", device.dump(), peer,
                                [&](HandlerReply made) { reply.set_value(std::move(made)); }));
        const HandlerReply made = reply.get_future().get();
        return Answer{made.status, Json::parse(made.body)};
    };
    EXPECT_EQ(posted("10.0.0.5").status, 200);
    std::vector<Answer> refusals = all("10.0.0.5");
    refusals.push_back(posted("10.0.0.5"));
    for (const Answer& refused : refusals) {
        EXPECT_EQ(ErrorName(refused), "TooManyAttempts");
        EXPECT_FALSE(refused.body.contains("sessionToken"));
    }
    // The same account signs in from elsewhere, and the bucket fills again with time.
    EXPECT_EQ(login("/v1/LoginWithDevice", device, "10.0.0.6").status, 200);
    now += 15 * 60;
    EXPECT_EQ(login("/v1/LoginWithRememberToken", token, "10.0.0.5").status, 200);
    EXPECT_EQ(ErrorName(login("/v1/LoginWithDevice", device, "10.0.0.5")), "TooManyAttempts");
}

TEST_F(LimitsTest, AnotherAccountShowsOnlyItsPublicNames) {
    const std::string mine = Registered("Crab09", "s3cret-shell");
    const std::string theirs = Login("device-stranger");
    const std::string id = AccountOf(mine);
    Post("/v1/UpdateDisplayName", Json{{"displayName", "Sheller"}}, mine);

    const Answer seen = Post("/v1/GetAccountInfo", Json{{"accountId", id}}, theirs);
    ASSERT_EQ(seen.status, 200);
    EXPECT_EQ(seen.body["accountId"], id);
    EXPECT_EQ(seen.body["titleDisplayName"], "Sheller");
    EXPECT_EQ(seen.body.dump().find("crab09"), std::string::npos) << seen.body.dump();
    EXPECT_EQ(seen.body.dump().find("example.org"), std::string::npos) << seen.body.dump();
    // Nor does a login name tell a stranger whether it exists.
    EXPECT_EQ(Post("/v1/GetAccountInfo", Json{{"userName", "crab09"}}, theirs).status, 404);

    const Answer own = Post("/v1/GetAccountInfo", Json{{"userName", "CRAB09"}}, mine);
    EXPECT_EQ(own.body["userName"], "crab09");
    EXPECT_EQ(own.body["email"], "crab09@example.org");
}

TEST(StatisticRulesTest, OneMatchMovesTheRankScoreAsFarAsTheGameComputesAndNoFurther) {
    // The scores that the game's own formula gives after one match, from the score before it.
    struct Case {
        int32_t before, after;
        bool reachable;
    };
    for (const Case& test : {Case{0, 50, true}, Case{0, 0, true}, Case{1000, 1016, true}, Case{1000, 990, true},
                             Case{999, 1090, true}, Case{1500, 1502, true}, Case{100, 100, true}, Case{950, 1000, true},
                             Case{2000, 1998, true}, Case{0, 101, false}, Case{1000, 1033, false},
                             Case{1000, 989, false}, Case{5, -1, false}, Case{0, 2'147'483'647, false}}) {
        const StoredStatistic stored{.value = test.before, .changed = 100};
        EXPECT_EQ(IsReachable(StatisticKind::RankScore, test.after, stored, 0, 200), test.reachable)
            << test.before << " -> " << test.after;
    }
    // A win comes no sooner than a match can be played after the last change.
    EXPECT_FALSE(IsReachable(StatisticKind::RankScore, 60, StoredStatistic{.value = 50, .changed = 100}, 0, 102));
    EXPECT_TRUE(IsReachable(StatisticKind::RankScore, 45, StoredStatistic{.value = 50, .changed = 100}, 0, 102));
}

TEST(StatisticRulesTest, CountsAndWavesGrowNoFasterThanPlay) {
    // Ten minutes after the account was made, a hundred matches or two hundred waves could have been played.
    EXPECT_TRUE(IsReachable(StatisticKind::Counter, 100, std::nullopt, 0, 600));
    EXPECT_FALSE(IsReachable(StatisticKind::Counter, 101, std::nullopt, 0, 600));
    EXPECT_FALSE(IsReachable(StatisticKind::Counter, -1, std::nullopt, 0, 600));
    // The next match ends a match's length after the one that was counted last.
    EXPECT_FALSE(IsReachable(StatisticKind::Counter, 8, StoredStatistic{.value = 7, .changed = 600}, 0, 605));
    EXPECT_TRUE(IsReachable(StatisticKind::Counter, 8, StoredStatistic{.value = 7, .changed = 600}, 0, 606));
    EXPECT_TRUE(IsReachable(StatisticKind::Waves, 201, std::nullopt, 0, 600));
    EXPECT_FALSE(IsReachable(StatisticKind::Waves, 202, std::nullopt, 0, 600));
    // A run that does not beat the best is always possible; the best is kept.
    EXPECT_TRUE(IsReachable(StatisticKind::Waves, 3, StoredStatistic{.value = 500, .changed = 600}, 0, 600));
    EXPECT_FALSE(IsReachable(StatisticKind::Time, 0, std::nullopt, 0, 600));
    EXPECT_FALSE(IsReachable(StatisticKind::Time, -5, std::nullopt, 0, 600));
    EXPECT_TRUE(IsReachable(StatisticKind::Time, 5, std::nullopt, 0, 600));

    // Without the pace of play, what one update may reach still holds.
    EXPECT_TRUE(IsReachable(StatisticKind::Waves, 5000, std::nullopt, 0, 0, false));
    EXPECT_TRUE(IsReachable(StatisticKind::RankScore, 100, std::nullopt, 0, 0, false));
    EXPECT_FALSE(IsReachable(StatisticKind::RankScore, 101, std::nullopt, 0, 0, false));
    EXPECT_FALSE(IsReachable(StatisticKind::Counter, -1, std::nullopt, 0, 0, false));
}

TEST_F(LimitsTest, OnlyDeclaredStatisticsWithinReachAreKept) {
    const std::string token = Login();
    const auto update = [&](const Json& statistics) {
        return Post("/v1/UpdateStatistics", Json{{"statistics", statistics}}, token);
    };
    const auto value = [&](const std::string& name) -> Json {
        const Answer read = Post("/v1/GetStatistics", Json{{"names", {name}}}, token);
        return read.body["statistics"].empty() ? Json() : read.body["statistics"][0]["value"];
    };
    EXPECT_EQ(update(Json{{{"name", "RANKMATCH"}, {"value", 2'147'483'647}}}).status, 400);
    EXPECT_EQ(update(Json{{{"name", "TIME_2_4"}, {"value", -30}}}).status, 400);
    // Names that the title does not declare are not kept, however many requests bring them.
    for (int request = 0; request < 20; ++request) {
        Json names = Json::array();
        for (int i = 0; i < 10; ++i) {
            names.push_back({{"name", "Made_up_" + std::to_string(request * 10 + i)}, {"value", 1}});
        }
        EXPECT_EQ(update(names).status, 400);
    }
    EXPECT_EQ(value("Made_up_0"), Json());
    // One refused write leaves the others of its request unwritten too.
    EXPECT_EQ(update(Json{{{"name", "WinCount"}, {"value", 1}}, {{"name", "RANKMATCH"}, {"value", 900}}}).status, 400);
    EXPECT_EQ(value("WinCount"), Json());

    // What the game sends after its matches goes through: a win, then a loss, then a win some matches later.
    now += 10 * 60;
    for (const int32_t score : {50, 40, 117}) {
        EXPECT_EQ(update(Json{{{"name", "RANKMATCH"}, {"value", score}}}).status, 200) << score;
        now += 60;
    }
    EXPECT_EQ(value("RANKMATCH"), 117);
    // Two counted matches in one update, as when the first update was lost.
    EXPECT_EQ(update(Json{{{"name", "WinCount"}, {"value", 2}}, {{"name", "WinCount"}, {"value", 2}}}).status, 200);
    EXPECT_EQ(value("WinCount"), 2);
    // A counter climbs no faster for being sent again and again, in one update or in many.
    const Json twice = Json{{{"name", "WinCount"}, {"value", 3}}, {{"name", "WinCount"}, {"value", 4}}};
    EXPECT_EQ(update(twice).status, 400);
    for (int request = 0; request < 3; ++request) {
        EXPECT_EQ(update(Json{{{"name", "WinCount"}, {"value", 3 + request}}}).status, 400) << request;
    }
    EXPECT_EQ(value("WinCount"), 2);
    now += 6;
    EXPECT_EQ(update(Json{{{"name", "WinCount"}, {"value", 3}}}).status, 200);
}

TEST_F(LimitsTest, LevelRewardsComeInAnOrderAndAtAPaceThatPlayCanReach) {
    const std::string token = Login();
    const auto claim = [&](int level) { return Buy(token, "Stages", "00Ring0" + std::to_string(level + 1) + "_0", 0); };
    EXPECT_EQ(claim(0).status, 200);
    // The next level cannot have been won within the seconds that a battle takes.
    EXPECT_EQ(ErrorName(claim(1)), "LimitReached");
    now += 6;
    // Nor can the sixth before one of the three levels before it.
    EXPECT_EQ(ErrorName(claim(5)), "NotAllowed");
    EXPECT_EQ(claim(3).status, 200);
    now += 6;
    EXPECT_EQ(claim(5).status, 200);
    now += 6;
    // A claim that was lost is made at the level's next clear, whatever came since.
    EXPECT_EQ(claim(1).status, 200);
    EXPECT_EQ(Balance(token), 1000 + 4 * 20);

    // A reward is kept for good: using it up would let it be claimed, and credited, again.
    const Json inventory = Post("/v1/GetInventory", Json::object(), token).body["inventory"];
    ASSERT_FALSE(inventory.empty());
    const Answer consumed =
        Post("/v1/ConsumeItem", Json{{"itemInstanceId", inventory[0]["itemInstanceId"]}, {"consumeCount", 1}}, token);
    EXPECT_EQ(ErrorName(consumed), "NotAllowed");
    now += 6;
    EXPECT_EQ(ErrorName(claim(0)), "NotAllowed");
    EXPECT_EQ(Balance(token), 1000 + 4 * 20);
}

TEST_F(LimitsTest, RewardsClaimedAtOnceAreGrantedOneAtATime) {
    const std::string token = Login();
    std::atomic<int> granted = 0;
    std::vector<std::thread> threads;
    for (int level = 0; level < 3; ++level) {
        for (int copy = 0; copy < 4; ++copy) {
            threads.emplace_back([&, level] {
                const Answer answer = Buy(token, "Stages", "00Ring0" + std::to_string(level + 1) + "_0", 0);
                if (answer.status == 200) {
                    ++granted;
                }
            });
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Balance(token), 1020);
}

TEST(UnitUpgradeTest, PricesFollowTheUpgradeScreen) {
    EXPECT_EQ(PointSouls(1), 1000);
    EXPECT_EQ(PointSouls(2), 1183);
    EXPECT_EQ(PointSouls(3), 1420);
    EXPECT_EQ(PointSouls(10), 4063);
    const UnitStatus fresh;
    UnitStatus raised = fresh;
    raised.params[0] = 12;
    EXPECT_EQ(UpgradeSp(fresh, raised), 22);  // 1000 + 1183 souls
    // A lowering charges no SP; points moved about are priced as the raise they add up to, at the stored level.
    EXPECT_EQ(UpgradeSp(raised, fresh), 0);
    UnitStatus level3 = fresh;
    level3.params[1] = 12;
    UnitStatus shifted = level3;
    shifted.params[1] = 11;
    shifted.params[2] = 11;
    shifted.params[3] = 11;
    EXPECT_EQ(UpgradeSp(level3, shifted), 15);  // one point at level 3: 1420 souls
    // Only what play can give is a record: values of 10 to 99, a level of 99 at most, a version.
    EXPECT_TRUE(ParseUnitStatus(R"({"_params":[99,10,10,10,10],"_ver":3})"));
    EXPECT_TRUE(ParseUnitStatus(R"({"_params":[99,19,10,10,10],"_ver":3})"));
    for (const char* bad : {R"({"_params":[100,10,10,10,10],"_ver":3})", R"({"_params":[99,20,10,10,10],"_ver":3})",
                            R"({"_params":[9,10,10,10,10],"_ver":3})", R"({"_params":[10,10,10],"_ver":3})",
                            R"({"_params":[10,10,10,10,10],"_ver":0})", R"({"_params":[10,10,10,10,10]})",
                            R"({"Growth":"999"})", "999"}) {
        EXPECT_FALSE(ParseUnitStatus(bad)) << bad;
    }
    EXPECT_EQ(UnitStatusText(*ParseUnitStatus(R"({ "_ver": 7, "_params": [11, 12, 13, 14, 15] })")),
              R"({"_params":[11,12,13,14,15],"_ver":7})");
}

TEST_F(LimitsTest, AUnitUploadPaysWhatTheUpgradeCostsAndStoresOnlyItsRecord) {
    const std::string token = Login();
    const Answer bought = Buy(token, "Shop", "VoskZwi", 100);
    const std::string instance = bought.body["items"][0]["itemInstanceId"];
    const auto upload = [&](const Json& data, int sp) { return UploadUnit(token, instance, data, sp); };
    const auto status = &LimitsTest::UnitRecord;
    const auto stored = [&] {
        return Post("/v1/GetInventory", Json::object(), token).body["inventory"][0].value("customData", Json::object());
    };
    struct Case {
        Json data;
        int sp;
        std::string answer;
    };
    for (const Case& test : {
             // What the client names is not what the service keeps: only a record that play can give.
             Case{{{"Growth", "999"}}, 0, "InvalidArguments"},
             Case{{{"status", R"({"_params":[99,99,99,99,99],"_ver":1})"}}, 0, "InvalidArguments"},
             Case{{{"status", std::string(60 * 1024, 'x')}}, 0, "InvalidArguments"},
             Case{{{"status", status("11,10,10,10,10", 1)["status"]}, {"Other", "x"}}, 0, "InvalidArguments"},
             // A raise paid in SP pays its price: 10 for the first point of a fresh unit, then 27 for two at
             // level 2 (1183 and 1420 souls), priced from what is stored.
             Case{status("11,10,10,10,10", 1), 1, "InvalidArguments"},
             Case{status("11,10,10,10,10", 1), 10, "ok"},
             Case{status("11,10,10,10,10", 1), 10, "ok"},  // the repeat of an answer lost: charged once
             Case{status("13,10,10,10,10", 1), 27, "InvalidArguments"},
             Case{status("13,10,10,10,10", 2), 22, "InvalidArguments"},
             Case{status("13,10,10,10,10", 2), 27, "ok"},
             Case{status("99,19,10,10,10", 3),
                  UpgradeSp(*ParseUnitStatus(R"({"_params":[13,10,10,10,10],"_ver":2})"),
                            *ParseUnitStatus(R"({"_params":[99,19,10,10,10],"_ver":3})")),
                  "InsufficientFunds"},
             // Paid in souls, which the save keeps, it charges no SP; a lowering never does.
             Case{status("13,11,10,10,10", 3), 0, "ok"},
             Case{status("12,11,10,10,10", 4), 5, "InvalidArguments"},
             Case{status("12,11,10,10,10", 4), 0, "ok"},
         }) {
        EXPECT_EQ(upload(test.data, test.sp), test.answer) << test.data.dump() << " Sp " << test.sp;
    }
    EXPECT_EQ(Balance(token), 900 - 10 - 27);
    // Uploads as large as a request may be store nothing: the account keeps one short record a unit.
    const auto kept = [&] {
        return AsInt(
            OpenSqlConnection(database.url)->Run("SELECT COALESCE(SUM(LENGTH(value)), 0) FROM item_data")[0][0]);
    };
    EXPECT_LE(kept(), static_cast<int64_t>(kMostUnitStatusBytes));
    Json large = Json::object();
    for (int i = 0; i < 8; ++i) {
        large["key" + std::to_string(i)] = std::string(60 * 1024, 'x');
    }
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(upload(large, 0), "InvalidArguments");
    }
    EXPECT_LE(kept(), static_cast<int64_t>(kMostUnitStatusBytes));
    EXPECT_EQ(stored().dump(), R"({"status":"{\"_params\":[12,11,10,10,10],\"_ver\":4}"})");

    // A gadget has no parameters to keep.
    Post("/v1/PurchaseItem",
         Json{{"catalogVersion", "Global"},
              {"storeId", "Shop"},
              {"itemId", "GadgetKnife"},
              {"virtualCurrency", "SP"},
              {"price", 30}},
         token);
    const Json inventory = Post("/v1/GetInventory", Json::object(), token).body["inventory"];
    for (const Json& item : inventory) {
        if (item["itemId"] == "GadgetKnife") {
            const Answer answer = Post(
                "/v1/RunCloudScript",
                Json{{"functionName", "UpdateCustomDataInventory"},
                     {"functionParameter",
                      Json{{"ItemInstanceId", item["itemInstanceId"]}, {"Data", status("11,10,10,10,10", 1)}}.dump()}},
                token);
            EXPECT_EQ(answer.body["error"]["error"], "InvalidArguments");
        }
    }
}

TEST_F(LimitsTest, AChangeWhoseAnswerWasLostIsPaidOnceWhicheverWayItIsConfirmedAgain) {
    const std::string token = Login();
    const std::string instance = Buy(token, "Shop", "VoskZwi", 100).body["items"][0]["itemInstanceId"];
    const auto upload = [&](const std::string& params, int version, int sp) {
        return UploadUnit(token, instance, UnitRecord(params, version), sp);
    };
    struct Case {
        std::string params;
        int version;
        int sp;
        std::string answer;
        int balance;
    };
    // Each change's first upload reaches the service and its answer is lost; the player then confirms the same
    // change again, paying the other way, and then as at first.
    for (const Case& test : {
             // Paid in SP: the souls that the save would take as well are refused, and the repeat charges nothing.
             Case{"11,10,10,10,10", 1, 10, "ok", 890},
             Case{"11,10,10,10,10", 1, 0, "InvalidArguments", 890},
             Case{"11,10,10,10,10", 1, 10, "ok", 890},
             // Paid in souls, which the lost answer kept the save from taking: SP alone would pay nothing at all.
             Case{"12,10,10,10,10", 2, 0, "ok", 890},
             Case{"12,10,10,10,10", 2, 12, "InvalidArguments", 890},
             Case{"12,10,10,10,10", 2, 0, "ok", 890},
             // The next change follows the stored one as ever.
             Case{"13,10,10,10,10", 3, 15, "ok", 875},
         }) {
        EXPECT_EQ(upload(test.params, test.version, test.sp), test.answer)
            << test.params << " v" << test.version << " Sp " << test.sp;
        EXPECT_EQ(Balance(token), test.balance) << test.params << " v" << test.version << " Sp " << test.sp;
    }
    EXPECT_EQ(Post("/v1/GetInventory", Json::object(), token).body["inventory"][0]["customData"]["status"],
              R"({"_params":[13,10,10,10,10],"_ver":3})");
}

}  // namespace
}  // namespace zentrox::services
