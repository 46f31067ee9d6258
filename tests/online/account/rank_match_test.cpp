/*
 * Checks how ranked matches are counted, scored and stored, across restarts, kills and outages of
 * the test account server. SetCurrentMatch with a match and UNDEF puts a match under way, and with
 * nullptr and a team it ends the match with that team as winner; P0 is the player's side here. The
 * client keeps the win and loss log and the rank score, while the service holds the stored copies
 * that a later login reads. Settle gives pending requests time to finish, so its place between the
 * steps decides what the server has seen.
 */
#include "battle/log/battle_log_manager.h"
#include "engine/core/json.h"
#include "engine/scene/object_builder.h"
#include "engine/ui/text.h"
#include "framework/match/player_infos.h"
#include "net/network_manager_for_objects.h"
#include "online/account/accounts.h"
#include "online/account/playfab_account.h"
#include "screens/lobby/ui_battle_log.h"
#include "tests/online/account/account_fixture.h"

namespace zentrox {
namespace {

/// A ranked match against an opponent of that score.
BattleLog RankedMatch(int enemyScore) {
    // The player's own score is not set here. A test in which it matters sets it on the returned
    // log, as the first test does.
    BattleLog log;
    log._allies.push_back({._name = "me", ._creature = eCreatureType::Zwi});
    log._ememies.push_back({._name = "them", ._creature = eCreatureType::Lobster, .score = enemyScore});
    return log;
}

/// Leaves the run at once, as a game that is killed: nothing is saved or ended.
[[noreturn]] void Kill() {
    // _exit does not flush the stdio buffers, so failures already printed could be lost without
    // this. The exit status then carries the result: 1 if a check has failed so far, otherwise 0.
    std::fflush(stdout);
    _exit(testing::Test::HasFailure() ? 1 : 0);
}

// Gives each test a server of its own but starts no game, so that a test can choose between Start
// on the fixture and several runs with RunGame. The pointer does not own the server.
class RankMatchTest : public AccountServerTest {
protected:
    void SetUp() override { _server = &MakeServer(); }

    /// The match's records that the service keeps for this account, "KEY=VALUE;" each, or the service's refusal.
    std::string StoredMatchRecords() {
        std::optional<std::string> records;
        client().service().GetUserData(
            {.keys = {"WinLoseLog", "CurrentMatch"}},
            [&records](const services::UserDataResult& result) {
                // Creates an empty string first, so an answer without records still counts as an
                // answer and ends the wait below.
                records.emplace();
                for (const auto& [key, record] : result.data) {
                    *records += key + "=" + record.value + ";";
                }
            },
            [&records](const services::ServiceError& error) { records = error.message; });
        // Without an answer in time the check fails and the caller gets an empty string, the same
        // text as for an account with no records.
        EXPECT_TRUE(Await([&] { return records.has_value(); }));
        return records.value_or("");
    }

    TestAccountServer* _server = nullptr;
};

TEST_F(RankMatchTest, AMatchAbandonedByKillingTheGameCountsExactlyOneLossAtTheNextLogin) {
    const std::filesystem::path folder = gameFolder.path();
    RunGame(folder, _server->url(), [this](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        EXPECT_EQ(Accounts::rankMatchScore(), 0) << "no score is stored yet";
        // The login has already read a score of 0, so the changed statistic reaches the client
        // through the explicit refresh that follows.
        _server->SetStatistic(game.client().playfabId, "RANKMATCH", 1000);  // after many matches
        game.client().RefleshRankMatchScore();
        ASSERT_TRUE(game.Await([] { return Accounts::rankMatchScore() == 1000; }));
        BattleLog match = RankedMatch(1000);
        // Both sides stand at 1000, where a loss costs 10. That is the source of the 990 expected
        // in the later runs.
        match._allies.front().score = 1000;
        Accounts::SetCurrentMatch(&match, eTEAM_ID::UNDEF);
        // Lets the record of the open match reach the service. If the game were killed before
        // that, the next login would find nothing to count as a loss.
        game.Settle();
        Kill();
    });
    RunGame(folder, _server->url(), [](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        // No match is played in this run. The count of 1 comes from the record the killed run left
        // behind, and CheckPrevBattle returning null shows that the record is used up.
        ASSERT_TRUE(game.Await([] { return Accounts::rankMatchBattleCount() == 1; }));
        EXPECT_EQ(Accounts::rankMatchWinCount(), 0);
        EXPECT_EQ(Accounts::CheckPrevBattle(), nullptr);
        ASSERT_TRUE(game.Await([] { return Accounts::rankMatchScore() == 990; }));
        ASSERT_EQ(BattleLogManager::GetLogs().size(), 1u);
        EXPECT_EQ(BattleLogManager::lastLog()->rankScoreAfter, 990);

        // Scored on the title screen, the match is shown once the player asks for online play from the set-up.
        const Ref<SceneObject> canvas = ObjectBuilder::Spawn(Json::Parse(R"({"components": {"Canvas": {}}})"));
        const Ref<SceneObject> screen = Instantiate(LoadTemplate("testing/lobby_battle_log"), canvas->transform());
        const Ref<SceneObject> details(&screen->transform().Find("Details")->object());
        details->SetActive(true);
        // The details have to be off before the question about online play, so that finding them
        // active afterwards shows that the question opened them.
        details->SetActive(false);
        EXPECT_TRUE(Accounts::IsNetworkMatchAvailable(0));
        EXPECT_TRUE(details->activeSelf());
        const auto text = [&details](const char* path) {
            return details->transform().Find(path)->GetComponent<Text>();
        };
        // The screen shows ten times the stored score: 1000 before the match as "10000" and 990
        // after it as "9900".
        EXPECT_EQ(text("Box/Rank/Old")->text(), "10000");
        EXPECT_EQ(text("Box/Rank/New")->text(), "9900");
        EXPECT_FALSE(text("Box/Match/Body/No")->object().activeSelf()) << "a match of no list has no number";

        details->SetActive(false);
        EXPECT_TRUE(Accounts::IsNetworkMatchAvailable(0)) << "asking again starts nothing more";
        EXPECT_FALSE(details->activeSelf());
        game.Settle();
    });
    // A third run shows that the loss was stored as settled. One battle, one log entry and 990
    // remain; counting it again would give two battles and a lower score.
    RunGame(folder, _server->url(), [](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        game.Settle();
        EXPECT_EQ(Accounts::rankMatchBattleCount(), 1);
        EXPECT_EQ(Accounts::rankMatchScore(), 990);
        EXPECT_EQ(BattleLogManager::GetLogs().size(), 1u);
        EXPECT_EQ(Accounts::rankWinPercent(), "0");
    });
}

// A match record left on the service would be read back at the next login as a match abandoned, and scored a loss.
TEST_F(RankMatchTest, AResultThatTheServiceMissedIsWrittenOnceItIsBack) {
    Start(_server->url());
    ASSERT_TRUE(LogIn());
    const BattleLog match = RankedMatch(1000);
    Accounts::SetCurrentMatch(&match, eTEAM_ID::UNDEF);
    // The open match has to be on the service before the outage, or there would be no stale record
    // to clear.
    Settle();
    _server->Stop();
    Accounts::SetCurrentMatch(nullptr, eTEAM_ID::P0);
    // Time for the write of the result to fail while the server is still down. With an earlier
    // restart the write could succeed at the first try.
    Settle(1);
    _server->Start();

    EXPECT_THAT(StoredMatchRecords(), testing::HasSubstr("CurrentMatch={")) << "the service missed the match's end";
    // Comparing the whole text checks two things at once: the win is written, and CurrentMatch is
    // gone. The limit is the retry interval plus 10, since the write may have to wait for one full
    // interval.
    EXPECT_TRUE(
        Await([&] { return StoredMatchRecords() == R"(WinLoseLog={"winlose":[{"win":1,"lose":0,"version":0}]};)"; },
              PlayfabAccount::kMatchWriteRetrySeconds + 10));
    EXPECT_EQ(Accounts::rankMatchBattleCount(), 1);
    TakeErrors();
}

TEST_F(RankMatchTest, TheWinRateIsTheWholePercentBelowTheExactShare) {
    Start(_server->url());
    ASSERT_TRUE(LogIn());
    const BattleLog match = RankedMatch(900);
    // Plays the wins first and then the losses, opening and ending a match each time. Calls add
    // up: after play(7, 2) and play(46, 45) there are 53 wins in 100 battles.
    const auto play = [&match](int wins, int losses) {
        for (int played = 0; played < wins + losses; ++played) {
            Accounts::SetCurrentMatch(&match, eTEAM_ID::UNDEF);
            Accounts::SetCurrentMatch(nullptr, played < wins ? eTEAM_ID::P0 : eTEAM_ID::P1);
        }
    };
    play(7, 2);
    // 7 of 9 is 77.8 percent and shows as 77, where rounding to the nearest would show 78.
    EXPECT_EQ(Accounts::rankWinPercent(), "77");
    play(46, 45);
    ASSERT_EQ(Accounts::rankMatchBattleCount(), 100);
    EXPECT_EQ(Accounts::rankWinPercent(), "53") << "53 in 100 is 53 whole percent, however a float rounds it";
    play(6, 0);
    // 59 wins in 106 battles are 55.7 percent, cut to 55.
    EXPECT_EQ(Accounts::rankWinPercent(), "55");
    Settle();
}

TEST_F(RankMatchTest, ADecidedMatchCountsOnceHoweverOftenItsEndIsReported) {
    Start(_server->url());
    ASSERT_TRUE(LogIn());
    const BattleLog match = RankedMatch(900);
    Accounts::SetCurrentMatch(&match, eTEAM_ID::UNDEF);
    // This first report decides the match. The two after it find no match under way, so neither
    // the repeated win nor the contradicting loss may change the counts.
    Accounts::SetCurrentMatch(nullptr, eTEAM_ID::P0);
    Accounts::SetCurrentMatch(nullptr, eTEAM_ID::P0);
    Accounts::SetCurrentMatch(nullptr, eTEAM_ID::P1);
    EXPECT_EQ(Accounts::rankMatchBattleCount(), 1);
    EXPECT_EQ(Accounts::rankMatchWinCount(), 1);
    EXPECT_EQ(Accounts::rankWinPercent(), "100");

    EXPECT_EQ(StoredMatchRecords(), R"(WinLoseLog={"winlose":[{"win":1,"lose":0,"version":0}]};)")
        << "the match is no longer under way";
}

// The first run stores a log whose "win" is text where a number belongs. The second run logs in
// with it and wins a match, which would normally write a new log; the stored text must stay as it
// was, because a log started afresh would wipe out the player's earlier counts.
TEST_F(RankMatchTest, AWinLoseLogThatCouldNotBeReadIsNeverWrittenOver) {
    const std::filesystem::path folder = gameFolder.path();
    RunGame(folder, _server->url(), [](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        bool written = false;
        game.client().service().UpdateUserData(
            {.data = {{"WinLoseLog", R"({"winlose":[{"win":"many"}]})"}}},
            [&written](const services::Empty&) { written = true; }, [](const services::ServiceError&) {});
        // The run must not end before the service has confirmed the write, or the next run might
        // not meet the unreadable log.
        ASSERT_TRUE(game.Await([&] { return written; }));
    });
    RunGame(folder, _server->url(), [](AccountTest& game) {
        ASSERT_TRUE(game.LogIn());
        const BattleLog match = RankedMatch(900);
        Accounts::SetCurrentMatch(&match, eTEAM_ID::UNDEF);
        Accounts::SetCurrentMatch(nullptr, eTEAM_ID::P0);
        std::string stored;
        game.client().service().GetUserData(
            {.keys = {"WinLoseLog"}},
            [&stored](const services::UserDataResult& result) { stored = result.data.at(0).second.value; },
            [](const services::ServiceError&) {});
        ASSERT_TRUE(game.Await([&] { return !stored.empty(); }));
        EXPECT_EQ(stored, R"({"winlose":[{"win":"many"}]})");
    });
}

TEST_F(RankMatchTest, AGivenUpMatchMovesTheRankScoreOnlyWhenItWasRanked) {
    Start(_server->url());
    ASSERT_TRUE(LogIn());
    _server->SetStatistic(client().playfabId, "RANKMATCH", 1000);  // after many matches
    client().RefleshRankMatchScore();
    ASSERT_TRUE(Await([] { return Accounts::rankMatchScore() == 1000; }));
    PlayerInfos::SetPlayerCount(2, eGameMode::Versus);
    // Puts player 1 on the other team, so that DummyWin for P1 hands the match to the opponent and
    // the local player loses.
    PlayerInfos::SetPlayerInfo(1, eGameMode::Versus).SetTeamId(eTEAM_ID::P1);

    BattleLogManager::RecordProfile();
    BattleLogManager::DummyWin(eTEAM_ID::P1);
    Settle();
    EXPECT_EQ(Accounts::rankMatchScore(), 1000) << "a free match given up is no ranked loss";
    ASSERT_EQ(BattleLogManager::GetLogs().size(), 1u);
    // -1 marks a logged match that did not touch the rank score.
    EXPECT_EQ(BattleLogManager::lastLog()->rankScoreAfter, -1);

    // The manager may already exist, so one is made when there is none. The ranked session type is
    // what sets this second loss apart from the free one above.
    if (!NetworkManager::isExists()) {
        Make<NetworkManagerForObjects>();
    }
    NetworkManager::Instance()->SetSessionType(eSessionType::RankMatch);
    BattleLogManager::RecordProfile();
    BattleLogManager::DummyWin(eTEAM_ID::P1);
    EXPECT_TRUE(Await([] { return Accounts::rankMatchScore() == 990; }));
    ASSERT_EQ(BattleLogManager::GetLogs().size(), 2u);
    EXPECT_EQ(BattleLogManager::lastLog()->rankScoreAfter, 990);
    // The log keeps the score from before the match, 1000, next to the 990 after it.
    EXPECT_EQ(BattleLogManager::lastLog()->_allies.at(0).score, 1000);
    // Sets the shared manager back to a free match, so that a later user of it does not start in a
    // ranked session.
    NetworkManager::Instance()->SetSessionType(eSessionType::FreeMatch);
}

// Until the score is read, no ranked match of the session could be scored.
TEST_F(RankMatchTest, ARankScoreThatCouldNotBeReadIsReadAgainOnceTheServiceIsBack) {
    Start(_server->url());
    ASSERT_TRUE(LogIn());
    _server->Stop();
    client().RefleshRankMatchScore();
    ASSERT_TRUE(Await([] { return Accounts::rankMatchScoreFailed(); }));
    // Changed during the outage to a value unlike the 0 of a new account, so reading 1000 later
    // proves that a fresh read took place.
    _server->SetStatistic(client().playfabId, "RANKMATCH", 1000);
    _server->Start();
    // No refresh is called after the restart; the client has to repeat the read itself, within a
    // limit of 40. The failure flag must clear with it.
    EXPECT_TRUE(Await([] { return Accounts::rankMatchScore() == 1000; }, 40)) << "read again by itself";
    EXPECT_FALSE(Accounts::rankMatchScoreFailed());
    Errors();
}

TEST_F(RankMatchTest, CountersAreFetchedOnceAndUploadedWithTheirIncrements) {
    Start(_server->url());
    std::vector<int> answers;
    // Before a login there is nothing to fetch, yet the callback still runs, with -1 for a value
    // that is not known.
    Accounts::GetAccountValue(eAccountValue::VersusCount, [&answers](int value) { answers.push_back(value); });
    EXPECT_THAT(answers, testing::ElementsAre(-1)) << "answered even before a login";

    ASSERT_TRUE(LogIn());
    Accounts::IncremantAccountValue(eAccountValue::WinAll);
    Accounts::IncremantAccountValue(eAccountValue::WinAll);
    Accounts::FlushAccountValues();
    // Lets the fetch and the upload of the first two increments finish, so the next request is
    // answered with 2.
    Settle();
    Accounts::GetAccountValue(eAccountValue::WinAll, [&answers](int value) { answers.push_back(value); });
    Accounts::IncremantAccountValue(eAccountValue::WinAll);
    Accounts::FlushAccountValues();
    Settle();

    std::optional<int> stored;
    client().service().GetStatistics(
        {.names = {"WinCount"}},
        [&stored](const services::StatisticsResult& result) { stored = result.statistics.at(0).value; },
        [](const services::ServiceError&) {});
    ASSERT_TRUE(Await([&] { return stored.has_value(); }));
    // Two increments before the first flush and one before the second give 3 on the service, while
    // the answer taken between them stays 2.
    EXPECT_EQ(*stored, 3);
    EXPECT_THAT(answers, testing::ElementsAre(-1, 2));
    TakeErrors();
}

}  // namespace
}  // namespace zentrox
