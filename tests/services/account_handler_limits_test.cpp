// What a stranger or a cheating client may try, and what the account service answers: password guesses, other
// players' accounts, statistics, rewards and unit data past what play can reach.

#include <atomic>
#include <thread>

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

}  // namespace
}  // namespace zentrox::services
