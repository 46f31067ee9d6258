/*
 * Checks how a battle log names its winner and how the manager turns finished matches into stored
 * history. The first test builds bare logs from lists of round winners. The fixture then drives
 * BattleLogManager through whole matches: a profile is recorded, rounds are added, and the match
 * ends by FinalDecision or by DummyWin. The manager is used through static calls, so each step in
 * a test builds on the logs left by the steps before it.
 */
#include "battle/log/battle_log_manager.h"
#include "framework/match/player_infos.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

BattleLog WithRounds(std::initializer_list<eTEAM_ID> winners) {
    BattleLog log;
    for (const eTEAM_ID winner : winners) {
        log._rounds.push_back({._winner = winner});
    }
    return log;
}

TEST(BattleLogTest, TheWinnerIsTheSideWithMoreRoundsAndAGivenUpMatchIsPlayedOut) {
    using enum eTEAM_ID;
    // One round to each side and one to NUM, which counts for neither, is a draw.
    EXPECT_EQ(WithRounds({P0, P1, NUM}).winner(), UNDEF);
    EXPECT_EQ(WithRounds({P1, P1, P0}).winner(), P1);
    EXPECT_EQ(WithRounds({}).winner(), UNDEF);

    BattleLog given = WithRounds({P1, P1});
    given.DummyWin(P0);
    // P1 already has two rounds, so P0 needs three to lead: 2 + 3 = 5.
    EXPECT_EQ(given._rounds.size(), 5u);
    EXPECT_EQ(given.winner(), P0);

    BattleLog nobody = WithRounds({P1});
    nobody.DummyWin(NUM);
    EXPECT_EQ(nobody._rounds.size(), 1u) << "nobody can win it, so nothing is added";
}

class BattleLogManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        PlayerInfos::SetPlayerCount(2, eGameMode::Versus);
        PlayerInfo& enemy = PlayerInfos::SetPlayerInfo(1, eGameMode::Versus);
        enemy.SetTeamId(eTEAM_ID::P1);
        enemy.creatureType = eCreatureType::Lobster;
        enemy.uniqueName = "Other";
    }
};

TEST_F(BattleLogManagerTest, AMatchGivenUpTwiceIsStoredOnceAndTheHistorySurvivesInTheTable) {
    BattleLogManager::RecordProfile();
    BattleLogManager::RecordRound(eTEAM_ID::P1);
    BattleLogManager::DummyWin(eTEAM_ID::P0);
    BattleLogManager::DummyWin(eTEAM_ID::P0);
    BattleLogManager::FinalDecision();
    ASSERT_EQ(BattleLogManager::GetLogs().size(), 1u);

    const BattleLog& stored = *BattleLogManager::lastLog();
    EXPECT_EQ(stored.winner(), eTEAM_ID::P0);
    // An invalid date marks a match that was given up; the one decided normally below has a valid
    // date.
    EXPECT_FALSE(stored._date.isValid());
    ASSERT_EQ(stored._ememies.size(), 1u);
    EXPECT_EQ(stored._ememies[0]._name, "Other");
    EXPECT_EQ(stored._ememies[0]._creature, eCreatureType::Lobster);
    EXPECT_EQ(stored.rankScoreAfter, -1) << "no score is made up before the stored one has been read";

    BattleLogManager::RecordProfile();
    BattleLogManager::RecordRound(eTEAM_ID::P0);
    BattleLogManager::FinalDecision();
    BattleLogManager::FinalDecision();
    BattleLogManager::DummyWin(eTEAM_ID::P1);
    ASSERT_EQ(BattleLogManager::GetLogs().size(), 2u) << "a decided match is not given up afterwards";
    EXPECT_TRUE(BattleLogManager::lastLog()->_date.isValid());
    EXPECT_EQ(BattleLogManager::lastLog()->rankScoreAfter, -1) << "not ranked";

    // No RecordProfile comes first here: a round alone has to open the next match.
    BattleLogManager::RecordRound(eTEAM_ID::P1);
    BattleLogManager::FinalDecision();
    EXPECT_EQ(BattleLogManager::GetLogs().size(), 3u) << "the next match, without a new start";

    const std::string stored0 = PlayerPrefsWrapper::GetString(BattleLogManager::prefs);
    // The oldest log comes first, and its invalid date is written as zeros. This pins the field
    // names and their order in the saved text.
    EXPECT_TRUE(stored0.starts_with(R"({"logs":[{"_date":{"year":0,"month":0,"day":0,"hour":0,"min":0},"_allies":[)"))
        << stored0;
    // Loading replaces the logs in memory; appending the saved ones would give six.
    BattleLogManager::Load();
    EXPECT_EQ(BattleLogManager::GetLogs().size(), 3u);
}

TEST_F(BattleLogManagerTest, TheHistoryKeepsTheNewestHundred) {
    for (int match = 0; match < BattleLogManager::LIMIT + 1; ++match) {
        BattleLogManager::RecordProfile();
        // Only the first match goes to P1, so a P0 winner at the front shows that this one was
        // dropped.
        BattleLogManager::RecordRound(match == 0 ? eTEAM_ID::P1 : eTEAM_ID::P0);
        BattleLogManager::FinalDecision();
    }
    EXPECT_EQ(BattleLogManager::GetLogs().size(), static_cast<size_t>(BattleLogManager::LIMIT));
    EXPECT_EQ(BattleLogManager::GetLogs().front().winner(), eTEAM_ID::P0) << "the oldest went";
}

}  // namespace
}  // namespace zentrox
