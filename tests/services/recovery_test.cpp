// The recovery of a forgotten password: the mail, its limits, and the page that its link opens.

#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/accounts/recovery_mail.h"
#include "services/mail/smtp_mailer.h"
#include "tests/services/service_fixture.h"

namespace zentrox::services {
namespace {

using Json = nlohmann::json;

/// Keeps what would have been sent.
class KeptMail : public MailSender {
public:
    // Each message is reported as accepted, so no test here meets a mailer that refuses one.
    bool Post(MailMessage message) override {
        sent.push_back(std::move(message));
        return true;
    }
    std::vector<MailMessage> sent;
};

// Each text names its own key and language, so a test can tell from a mail or a page which text
// was picked and in which language.
RecoveryTexts Texts() {
    RecoveryTexts texts;
    for (const char* key : {"MAIL_SUBJECT", "MAIL_BODY", "PAGE_TITLE", "MISMATCH", "BAD_LENGTH", "DONE", "EXPIRED"}) {
        texts.byKey[key]["en"] = std::string(key) + " in English";
        texts.byKey[key]["ru"] = std::string(key) + " по-русски";
    }
    // The Russian body has a `{link}` to fill in, so a test can compare the whole mail. The
    // English one has none, yet the tests in English still find a link in their mails.
    texts.byKey["MAIL_BODY"]["ru"] = "Откройте {link} в течение часа.";
    return texts;
}

// Each test runs once for each backend on a database of its own. The members are declared in the
// order in which they build on one another, so they are destroyed in reverse, the recovery first
// and the database last.
class RecoveryTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test's body from running, so it never touches the pointers
        // that are still null.
        if (!testing::HasBackend(GetParam())) {
            GTEST_SKIP() << "ZENTROX_TEST_POSTGRES names no PostgreSQL cluster";
        }
        database = std::make_unique<testing::FreshDatabase>(GetParam());
        store = std::make_unique<AccountStore>(database->url, 2);
        handler = std::make_unique<AccountHandler>(*store, testing::TestContent(), testing::TestOptions(&now));
        // The recovery reads the time through a lambda over `now`, and the handler was given the
        // address of the same field, so a test that adds to `now` moves both clocks together. The
        // handler must exist first, because its password hasher is handed over here.
        recovery = std::make_unique<PasswordRecovery>(
            *store, handler->hasher(), mail, Texts(),
            RecoveryOptions{.publicUrl = "https://play.example.org/accounts/", .clock = [this] { return now; }});
        handler->SetRecovery(recovery.get());
    }

    // Time in seconds, which stands still unless a test moves it.
    int64_t now = 1'000'000;
    KeptMail mail;
    std::unique_ptr<testing::FreshDatabase> database;
    std::unique_ptr<AccountStore> store;
    std::unique_ptr<AccountHandler> handler;
    std::unique_ptr<PasswordRecovery> recovery;

    struct Answer {
        int status;
        Json body;
    };
    // The handler is called directly, with no HTTP between. The body is always parsed, so an
    // answer that is no JSON throws and fails the test.
    Answer Post(std::string_view route, const Json& body, const std::string& token = "",
                std::string_view peer = "10.0.0.1") {
        const HandlerReply reply = handler->Handle(route, token, body.dump(), peer);
        return {reply.status, Json::parse(reply.body)};
    }
    /// A device's account with credentials, in a language; gives its session token.
    std::string SignUp(const std::string& userName, const std::string& email, const std::string& language = "en") {
        // The device's name is made from the user name, so each user name signs up as a new
        // account. An answer without a token makes the conversion to a string throw.
        const std::string session =
            Post("/v1/LoginWithDevice",
                 Json{{"titleId", "TEST"}, {"deviceId", "device-of-" + userName}, {"createAccount", true}})
                .body["sessionToken"];
        EXPECT_EQ(Post("/v1/AddUserNamePassword",
                       Json{{"userName", userName}, {"email", email}, {"password", "old-password"}}, session)
                      .status,
                  200);
        // The language is set for an entity, so the account's id has to be fetched first.
        const std::string id = Post("/v1/GetAccountInfo", Json::object(), session).body["accountId"];
        Post("/v1/SetProfileLanguage", Json{{"entity", {{"id", id}, {"type", "player"}}}, {"language", language}},
             session);
        return session;
    }
    // The limits count by address and by client, so a test that fills one of them varies the other
    // through `peer` or `email`.
    Answer Ask(const std::string& email, std::string_view peer = "10.0.0.1") {
        return Post("/v1/SendRecoveryMail", Json{{"titleId", "TEST"}, {"email", email}}, "", peer);
    }
    int LogIn(const std::string& userName, const std::string& password) {
        return Post("/v1/LoginWithPassword", Json{{"titleId", "TEST"}, {"userName", userName}, {"password", password}})
            .status;
    }
    // An ASSERT cannot be used in a function that returns a value, so a mail without a link is
    // recorded as a failure and gives an empty token, and the test runs on.
    static std::string TokenOf(const MailMessage& message) {
        std::smatch match;
        const bool found = std::regex_search(message.text, match, std::regex("token=([0-9a-f]{64})"));
        EXPECT_TRUE(found) << message.text;
        return found ? match[1].str() : "";
    }
    PageReply Open(const std::string& query) {
        return recovery->Page({.method = "GET", .path = "/reset-password", .query = query, .peer = "10.0.0.1"});
    }
    // The fields go into the form as they stand, so the caller encodes them: a space is given as
    // `%20` or `+`.
    PageReply Submit(const std::string& token, const std::string& password, const std::string& repeat) {
        return recovery->Page({.method = "POST",
                               .path = "/reset-password",
                               .contentType = "application/x-www-form-urlencoded",
                               .body = "token=" + token + "&password=" + password + "&repeat=" + repeat,
                               .peer = "10.0.0.1"});
    }
};

TEST_P(RecoveryTest, TheMailGoesToTheAccountsAddressInItsLanguageAndTheAnswerTellsNothing) {
    // The address is signed up in one mix of cases and asked for in another, while the mail below
    // goes to it in lower case.
    SignUp("Crab01", "Crab@Example.org", "ru");

    // Without a recovery the route answers NotSupported. It is put back at once, as the rest of
    // the test needs it.
    handler->SetRecovery(nullptr);
    EXPECT_EQ(Ask("crab@example.org").body["error"]["name"], "NotSupported") << "a server without a mail server";
    handler->SetRecovery(recovery.get());

    const Answer known = Ask("CRAB@example.org");
    const Answer unknown = Ask("nobody@example.org");
    EXPECT_EQ(known.status, 200);
    // The two answers are equal, so whoever asks cannot learn whether an account has the address.
    // Only the count of mails below tells the two apart.
    EXPECT_EQ(known.body, unknown.body);
    EXPECT_EQ(Ask("not an address").body["error"]["name"], "InvalidName");

    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].to, "crab@example.org");
    EXPECT_EQ(mail.sent[0].subject, "MAIL_SUBJECT по-русски");
    const std::string token = TokenOf(mail.sent[0]);
    // The public URL was given with a slash at its end, and the link has just one there.
    EXPECT_EQ(mail.sent[0].text,
              "Откройте https://play.example.org/accounts/reset-password?token=" + token + "&lang=ru в течение часа.");
    // Only the token's hash is kept.
    const auto stored = OpenSqlConnection(database->url)->Run("SELECT token_hash FROM recovery_tokens");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(AsText(stored[0][0]), Sha256Hex(token));
}

TEST_P(RecoveryTest, MailsAreLimitedPerAddressAndPerClientWhetherOrNotAnAccountHasTheAddress) {
    SignUp("Crab01", "crab@example.org");
    // Three requests for an address pass and the fourth gets 429, with or without an account; a
    // limit only on known addresses would give away which ones are known. Both rounds come from
    // one client, whose eight requests stay below its own limit of ten.
    for (const std::string address : {"crab@example.org", "nobody@example.org"}) {
        std::vector<int> statuses;
        for (int i = 0; i < 4; ++i) {
            statuses.push_back(Ask(address).status);
        }
        EXPECT_EQ(statuses, (std::vector{200, 200, 200, 429})) << address;
    }
    // Three mails for the known address, none for the other.
    EXPECT_EQ(mail.sent.size(), 3u);

    // One client that asks for many addresses is held up too, an IPv6 one however many addresses of its network it
    // asks from.
    for (const std::string client : {"10.9.9.9", "2001:db8:9:9::"}) {
        std::vector<int> statuses;
        // Each request names a new address, so the limit of three per address never applies, and
        // the eleventh is refused by the client's limit alone.
        for (int i = 0; i < 11; ++i) {
            const bool v6 = client.ends_with("::");
            // The IPv6 requests come from `2001:db8:9:9::1` to `2001:db8:9:9::11`, eleven
            // addresses in one /64 network, which must be counted as one client.
            const std::string from = v6 ? client + std::to_string(i + 1) : client;
            statuses.push_back(
                Ask("someone" + std::to_string(i) + (v6 ? "@v6.example.org" : "@example.org"), from).status);
        }
        EXPECT_EQ(std::ranges::count(statuses, 200), 10) << client;
        EXPECT_EQ(statuses.back(), 429) << client;
    }

    // One second more than an hour, after which the address may be asked for again.
    now += 3601;
    EXPECT_EQ(Ask("crab@example.org").status, 200);
    EXPECT_EQ(mail.sent.size(), 4u);
}

TEST_P(RecoveryTest, TheLinkSetsAPasswordOnceAndEndsTheAccountsSessions) {
    const std::string session = SignUp("Crab01", "crab@example.org", "ru");
    const std::string remember = Post("/v1/LoginWithPassword", Json{{"titleId", "TEST"},
                                                                    {"userName", "Crab01"},
                                                                    {"password", "old-password"},
                                                                    {"issueRememberToken", true}})
                                     .body["rememberToken"];
    Ask("crab@example.org");
    Ask("crab@example.org");
    ASSERT_EQ(mail.sent.size(), 2u);
    // The first of the two mails is used on purpose: the later request must not have ended its
    // link.
    const std::string token = TokenOf(mail.sent[0]);

    // Opening the form does not spend the link, for the same token is submitted below.
    const PageReply form = Open("token=" + token + "&lang=ru");
    EXPECT_EQ(form.status, 200);
    EXPECT_NE(form.body.find("<html lang=\"ru\">"), std::string::npos);
    EXPECT_NE(form.body.find("PAGE_TITLE по-русски"), std::string::npos);
    // The page carries the token in a form field, which is how it comes back with the new
    // password.
    EXPECT_NE(form.body.find("name=\"token\" value=\"" + token + "\""), std::string::npos);
    EXPECT_EQ(form.body.find("<script"), std::string::npos);
    EXPECT_NE(std::ranges::find(form.headers, std::pair<std::string, std::string>{"Cache-Control", "no-store"}),
              form.headers.end());

    // The two passwords differ in one character, an `o` against a `0`.
    const PageReply differ = Submit(token, "new-password", "new-passw0rd");
    EXPECT_EQ(differ.status, 400);
    EXPECT_NE(differ.body.find("MISMATCH по-русски"), std::string::npos);
    EXPECT_EQ(Submit(token, "short", "short").status, 400);
    // Logging in with the old password shows that neither refusal stored anything; the submission
    // after it shows that the token was not spent either.
    EXPECT_EQ(LogIn("Crab01", "old-password"), 200) << "a refused form changes nothing";

    // `%20` and `+` both stand for a space in a form, so the two fields match once decoded, and
    // the password has a space in it.
    const PageReply done = Submit(token, "new%20password", "new+password");
    EXPECT_EQ(done.status, 200);
    EXPECT_NE(done.body.find("DONE по-русски"), std::string::npos);
    EXPECT_EQ(LogIn("Crab01", "new password"), 200);
    EXPECT_EQ(LogIn("Crab01", "old-password"), 401);
    // The session and the remember token were both issued before the change, and neither may
    // outlive it: whoever knew the old password would otherwise stay logged in.
    EXPECT_EQ(Post("/v1/GetInventory", Json::object(), session).body["error"]["name"], "NotLoggedIn");
    EXPECT_EQ(Post("/v1/LoginWithRememberToken", Json{{"titleId", "TEST"}, {"rememberToken", remember}}).status, 401);

    // The link works once, and spends the account's other links with it.
    for (const std::string& spent : {token, TokenOf(mail.sent[1])}) {
        EXPECT_EQ(Open("token=" + spent).status, 410);
        EXPECT_EQ(Submit(spent, "third-password", "third-password").status, 410);
    }
    EXPECT_EQ(LogIn("Crab01", "new password"), 200);
}

// An address is not unique to one account: a player may link two devices' accounts to one address.
TEST_P(RecoveryTest, OneMailForAnAddressOfSeveralAccountsNamesEachWithALinkOfItsOwn) {
    SignUp("Crab01", "crab@example.org");
    SignUp("Crab02", "Crab@example.org");
    SignUp("Other3", "other@example.org");
    EXPECT_EQ(Ask("crab@example.org").status, 200);
    ASSERT_EQ(mail.sent.size(), 1u);
    const std::string& text = mail.sent[0].text;
    std::map<std::string, std::string> links;  // by user name
    // In a mail for several accounts each link stands after its user name. The names are written
    // in lower case there, so `Crab01` is looked up as `crab01`.
    const std::regex line(
        "(\\w+): https://play\\.example\\.org/accounts/reset-password\\?token=([0-9a-f]{64})&lang=en");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), line); match != std::sregex_iterator(); ++match) {
        links.emplace((*match)[1].str(), (*match)[2].str());
    }
    ASSERT_EQ(links.size(), 2u) << text;
    ASSERT_TRUE(links.contains("crab01") && links.contains("crab02")) << text;

    // Spending one account's link must leave the other account's link working, although both came
    // in one mail.
    EXPECT_EQ(Submit(links["crab02"], "second-password", "second-password").status, 200);
    EXPECT_EQ(LogIn("Crab02", "second-password"), 200);
    EXPECT_EQ(LogIn("Crab01", "old-password"), 200) << "each link sets its own account's password";
    EXPECT_EQ(Submit(links["crab01"], "first-password", "first-password").status, 200);
    EXPECT_EQ(LogIn("Crab01", "first-password"), 200);
    EXPECT_EQ(LogIn("Other3", "old-password"), 200);
}

TEST_P(RecoveryTest, ALinkPastItsHourOrNotOursSetsNothing) {
    SignUp("Crab01", "crab@example.org");
    Ask("crab@example.org");
    const std::string token = TokenOf(mail.sent.at(0));
    now += 3601;
    // A token past its time, one of the right form that was never issued, one of the wrong form
    // and none at all get the same 410, so the answer does not tell which it was.
    for (const std::string& query : {"token=" + token, std::string("token=") + std::string(64, 'a'),
                                     std::string("token=../../etc"), std::string()}) {
        EXPECT_EQ(Open(query).status, 410) << query;
    }
    EXPECT_EQ(Submit(token, "new-password", "new-password").status, 410);
    EXPECT_EQ(recovery
                  ->Page({.method = "POST",
                          .path = "/reset-password",
                          .contentType = "text/plain",
                          .body = "token=" + token + "&password=new-password&repeat=new-password"})
                  .status,
              410);
    EXPECT_EQ(LogIn("Crab01", "old-password"), 200);
}

// The backend's name ends the name of each test, so a failure shows which database it came from.
// GoogleTest takes only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, RecoveryTest, ::testing::ValuesIn(testing::Backends()),
                         [](const auto& info) { return info.param; });

TEST(SmtpMailerTest, AMailIsWrittenSoThatNoFieldCanBeBrokenOpen) {
    // The address with a line break would start a `Bcc` header of its own if it were written into
    // the mail, and angle brackets would clash with those that the headers put around an address.
    for (const auto& [address, plain] :
         std::vector<std::pair<std::string, bool>>{{"crab@example.org", true},
                                                   {"a.b+c@d.example", true},
                                                   {"crab@example.org\r\nBcc: x@y.z", false},
                                                   {"<crab@example.org>", false},
                                                   {"crab@exa mple.org", false},
                                                   {"@example.org", false},
                                                   {"crab@@example.org", false}}) {
        EXPECT_EQ(IsMailableAddress(address), plain) << address;
    }
    // The last argument becomes the left part of the Message-ID, and the sender's domain the right
    // part, so a fixed value makes the header predictable.
    const std::string composed = SmtpMailer::Compose(
        "no-reply@example.org", {.to = "crab@example.org", .subject = "Новый пароль", .text = "line one\nline two\n"},
        "0123");
    EXPECT_NE(composed.find("From: <no-reply@example.org>\r\n"), std::string::npos);
    EXPECT_NE(composed.find("To: <crab@example.org>\r\n"), std::string::npos);
    EXPECT_NE(composed.find("Message-ID: <0123@example.org>\r\n"), std::string::npos);
    // A header is limited to ASCII, so the Russian subject goes as an encoded word that names its
    // character set and base64.
    EXPECT_NE(composed.find("Subject: =?UTF-8?B?0J3QvtCy0YvQuSDQv9Cw0YDQvtC70Yw=?=\r\n"), std::string::npos);
    // The text in base64, its lines ended in CRLF: "line one\r\nline two\r\n".
    EXPECT_TRUE(composed.ends_with("\r\n\r\nbGluZSBvbmUNCmxpbmUgdHdvDQo=\r\n")) << composed;
}

TEST(SmtpMailerTest, OnlyAMailServerWithTlsAndAPlainSenderIsTaken) {
    // The constructor itself refuses bad settings. Each of these two has one thing wrong, the
    // URL's scheme or a line break in the sender, and the third line has both right.
    EXPECT_THROW(SmtpMailer({.url = "http://127.0.0.1:25", .from = "a@b.c"}), std::invalid_argument);
    EXPECT_THROW(SmtpMailer({.url = "smtp://127.0.0.1:25", .from = "a@b.c\r\nX: y"}), std::invalid_argument);
    EXPECT_NO_THROW(SmtpMailer({.url = "smtp://127.0.0.1:25", .from = "a@b.c"}));
}

}  // namespace
}  // namespace zentrox::services
