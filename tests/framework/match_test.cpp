/*
 * Checks the shared match state: the list of player slots, the win counts and the settings, and
 * how rules, stored preferences and an online session change them. PlayerInfos, MatchInfos and
 * Configure are used through static members, so each step of a test starts from what the step
 * before left. Where a session is needed, the fixture hosts a room over a scripted transport,
 * after which the same getters and save calls answer as they do online.
 */
#include "battle/battle_initializer.h"
#include "engine/platform/screen.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/settings/configure.h"
#include "net/network_manager_for_objects.h"
#include "tests/support/game_fixture.h"
#include "tests/support/scripted_transport.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

// The space at the end belongs to the key. Without it the tests would write another entry and Load
// would not see their list.
constexpr std::string_view kStoredListKey = "playerInfosVersus ";

class MatchTest : public GameTest {
protected:
    // Returns the live list by reference, so edits made through it are what Save and
    // CalcFromNetwork work on.
    static PlayerInfoList& players() { return PlayerInfos::playerInfosVersus(); }

    // Gathers one value per slot in list order. std::invoke accepts a field as well as a member
    // function, and decay strips the reference from the result, as a vector cannot hold
    // references.
    template <class Member>
    static auto Each(Member member) {
        std::vector<std::decay_t<std::invoke_result_t<Member, PlayerInfo&>>> values;
        for (PlayerInfo& slot : players()) {
            values.push_back(std::invoke(member, slot));
        }
        return values;
    }

    // The transport has to be in place before StartHost uses it. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void HostRoom() {
        if (!NetworkManager::isExists()) {
            Make<NetworkManagerForObjects>();
        }
        NetworkManager::Instance()->UseTransport(std::make_unique<ScriptedTransport>());
        NetworkManager::Instance()->StartHost("room", {}, eGameMode::Versus, false, true, "");
        ASSERT_TRUE(NetworkManager::isOnline());
    }
};

TEST_F(MatchTest, RulesSetTheSidesAndSpawnPositions) {
    using enum eTEAM_ID;
    PlayerInfos::SetRule(eMatchRule::Vs_Tag, eGameMode::Versus);
    EXPECT_THAT(Each(&PlayerInfo::teamId), ElementsAre(P0, P0, P1, P1));
    // Positions alternate between the teams: the slots of P0 take 0 and 2, those of P1 take 1 and
    // 3.
    EXPECT_THAT(Each(&PlayerInfo::spawnPos), ElementsAre(0, 2, 1, 3));
    // The second entry of the clone has position 1 where the live list has 2, so an index into one
    // does not fit the other.
    EXPECT_EQ(PlayerInfos::playerInfoClone(eGameMode::Versus)[1].spawnPos(), 1);

    PlayerInfos::SetRule(eMatchRule::Vs_Solo, eGameMode::Versus);
    players()[1]._aiLevel = 2;
    EXPECT_THAT(Each(&PlayerInfo::teamId), ElementsAre(P0, P1));
    EXPECT_THAT(Each(&PlayerInfo::spawnPos), ElementsAre(0, 1));
    EXPECT_THAT(Each(&PlayerInfo::GetInputDesc), ElementsAre("1P", "CPU (Easy)"));
}

TEST_F(MatchTest, AStoredListIsMadeFitForLocalPlayOrPassedOver) {
    using enum eInputType;
    // The same stored input type ends as Local in the first slot and as Cpu in the third, so a
    // slot's place matters. The second names none and becomes Local.
    PlayerPrefsWrapper::SetString(kStoredListKey,
                                  R"({"playerInfos": [{"inputType": 2}, {"teamId": 1}, {"inputType": 2}]})");
    PlayerInfos::Load();
    EXPECT_THAT(Each(&PlayerInfo::inputType), ElementsAre(Local, Local, Cpu));
    EXPECT_EQ(players()[1].teamId(), eTEAM_ID::P1);

    // One text is cut short, the other holds a creature type out of range. Either way the three
    // slots of the last good load stay.
    for (const std::string damaged : {"{", R"({"playerInfos": [{"creatureType": 77}]})"}) {
        PlayerPrefsWrapper::SetString(kStoredListKey, damaged);
        PlayerInfos::Load();
        EXPECT_EQ(players().size(), 3) << damaged;
    }

    PlayerPrefsWrapper::SetString(kStoredListKey, R"({"playerInfos": [{}]})");
    PlayerInfos::Load();
    // A list with one slot is filled up to two.
    EXPECT_THAT(Each(&PlayerInfo::playerIndex), ElementsAre(0, 1));
}

TEST_F(MatchTest, AnOnlineOpponentNeverReplacesTheStoredOne) {
    players()[1].creatureType = eCreatureType::Blue;
    PlayerInfos::Save();

    HostRoom();
    players()[0].creatureType = eCreatureType::Mud;
    players()[1].creatureType = eCreatureType::Hair;
    // Puts both slots on one team, so the P1 expected below can only come from CalcFromNetwork.
    players()[1].SetTeamId(eTEAM_ID::P0);
    players()[1].SetNetworkId(2);
    PlayerInfos::CalcFromNetwork();
    EXPECT_EQ(players()[1].teamId(), eTEAM_ID::P1);

    PlayerInfos::Save();
    PlayerInfos::LoadElseLocal();
    // Saving online stores the player's own slot, now Mud, but keeps the earlier Blue for the
    // opponent instead of the session's Hair.
    EXPECT_THAT(Each(&PlayerInfo::creatureType), ElementsAre(eCreatureType::Mud, eCreatureType::Blue));
    EXPECT_EQ(PlayerInfos::loadedVersus()->front().creatureType, eCreatureType::Mud);
}

TEST_F(MatchTest, TheMatchEndsWithEnoughWinsAndNeverWithADraw) {
    Configure::SetVersusMatchCount(2);
    MatchInfos::AddVersusWinCount(eTEAM_ID::P0);
    MatchInfos::AddVersusWinCount(eTEAM_ID::UNDEF);
    MatchInfos::AddVersusWinCount(eTEAM_ID::NUM);
    // UNDEF and NUM both land in the third count, which holds the draws.
    EXPECT_THAT(MatchInfos::teamWinCount, ElementsAre(1, 0, 2));
    // Asks whether one more win would end the match: P0 has 1 + 1 = 2 of 2, P1 only 0 + 1. UNDEF
    // gives false even though two draws are counted.
    EXPECT_TRUE(MatchInfos::CheckFinalDecisionNext(eTEAM_ID::P0));
    EXPECT_FALSE(MatchInfos::CheckFinalDecisionNext(eTEAM_ID::P1));
    EXPECT_FALSE(MatchInfos::CheckFinalDecisionNext(eTEAM_ID::UNDEF));
    EXPECT_FALSE(MatchInfos::CheckFinalDecision());

    MatchInfos::SetDummyWin(eTEAM_ID::P1);
    EXPECT_TRUE(MatchInfos::CheckFinalDecision());

    MatchInfos::ClearWinCount();
    BattleInitializer::battleMode = BattleInitializer::BattleMode::LEVEL;
    // In LEVEL mode a single win decides, although the counts are cleared and the versus count is
    // still 2.
    EXPECT_TRUE(MatchInfos::CheckFinalDecisionNext(eTEAM_ID::P1));
}

TEST_F(MatchTest, ARankedMatchOverridesThePlayersRules) {
    Configure::SetVersusHyperMode(false);
    MatchInfos::SetMatchTime(60);
    // A lambda, so that each call reads the four getters afresh.
    const auto rules = [] {
        return std::tuple(Configure::versusHyperMode(), Configure::versusZone(), MatchInfos::matchCount(),
                          MatchInfos::matchTime());
    };

    HostRoom();
    // Hosting alone leaves the player's own values in force; only the ranked session type replaces
    // them.
    EXPECT_EQ(rules(), std::tuple(false, false, 1, 60));
    NetworkManager::Instance()->SetSessionType(eSessionType::RankMatch);
    EXPECT_EQ(rules(), std::tuple(true, true, 2, 300));
}

using SettingsTest = GameTest;

TEST_F(SettingsTest, HidingTheHudMasksTheOtherSwitchesWithoutChangingThem) {
    Configure::SetHideHud(true);
    EXPECT_TRUE(Configure::hideName());
    Configure::SetHideHud(false);
    EXPECT_FALSE(Configure::hideName());
    // The stored switch is still off, so hiding the HUD was not written through to it.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("prefsHideName"), "0");
}

TEST_F(SettingsTest, ResolutionsKeepTheShapeOfTheDevicesScreen) {
    Screen::SetResolution(2400, 1080);
    Configure::SetResolution(7);
    // The height becomes 720 and the width follows the screen: 2400 * 720 / 1080 = 1600.
    EXPECT_EQ(Screen::resolution(), (Resolution{1600, 720}));
    EXPECT_EQ(Configure::resolutionMobileIndex(), 2);
    // Going back to full size needs the device's own resolution, which can no longer be read from
    // the reduced one.
    Configure::SetResolution(0);
    EXPECT_EQ(Screen::resolution(), (Resolution{2400, 1080}));
}

}  // namespace

}  // namespace zentrox
