// What a stranger or a cheating client may try, and what the account service answers: password guesses, other
// players' accounts, statistics, rewards and unit data past what play can reach.

#include <atomic>
#include <thread>

#include "services/accounts/statistic_rules.h"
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
    EXPECT_TRUE(IsReachable(StatisticKind::Counter, 101, std::nullopt, 0, 600));
    EXPECT_FALSE(IsReachable(StatisticKind::Counter, 102, std::nullopt, 0, 600));
    EXPECT_FALSE(IsReachable(StatisticKind::Counter, -1, std::nullopt, 0, 600));
    EXPECT_TRUE(IsReachable(StatisticKind::Counter, 8, StoredStatistic{.value = 7, .changed = 600}, 0, 600));
    EXPECT_TRUE(IsReachable(StatisticKind::Waves, 201, std::nullopt, 0, 600));
    EXPECT_FALSE(IsReachable(StatisticKind::Waves, 202, std::nullopt, 0, 600));
    // A run that does not beat the best is always possible; the best is kept.
    EXPECT_TRUE(IsReachable(StatisticKind::Waves, 3, StoredStatistic{.value = 500, .changed = 600}, 0, 600));
    EXPECT_FALSE(IsReachable(StatisticKind::Time, 0, std::nullopt, 0, 600));
    EXPECT_FALSE(IsReachable(StatisticKind::Time, -5, std::nullopt, 0, 600));
    EXPECT_TRUE(IsReachable(StatisticKind::Time, 5, std::nullopt, 0, 600));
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
}

TEST_F(LimitsTest, LevelRewardsComeInAnOrderAndAtAPaceThatPlayCanReach) {
    const std::string token = Login();
    const auto claim = [&](int level) {
        return Post("/v1/PurchaseItem",
                    Json{{"catalogVersion", "Global"},
                         {"storeId", "Stages"},
                         {"itemId", "00Ring0" + std::to_string(level + 1) + "_0"},
                         {"virtualCurrency", "SP"},
                         {"price", 0}},
                    token);
    };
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
                const Answer answer = Post("/v1/PurchaseItem",
                                           Json{{"catalogVersion", "Global"},
                                                {"storeId", "Stages"},
                                                {"itemId", "00Ring0" + std::to_string(level + 1) + "_0"},
                                                {"virtualCurrency", "SP"},
                                                {"price", 0}},
                                           token);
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

}  // namespace
}  // namespace zentrox::services
