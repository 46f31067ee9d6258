/*
 * Drives a versus match for the battle tests. Enter writes the rules into the player records and
 * match settings and then loads the ring, AwaitFight waits for the fight to begin, and AwaitScene
 * follows the match into its next scene. Fighters and HUDs are looked up by slot at each call, so
 * a test can go on using them after a new round has reloaded the scene.
 */
#include "tests/battle/battle_fixture.h"

#include "battle/cameras/camera_manager.h"
#include "creatures/body/body_controller.h"
#include "engine/ui/text.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "framework/settings/vosk_game_system.h"
#include "screens/battle/ui_player_hud.h"

namespace zentrox {

void BattleTest::Enter(const Rules& rules) {
    constexpr std::array kKinds{eCreatureType::Zwi, eCreatureType::Lobster};
    PlayerInfos::SetPlayerCount(rules.fighters, eGameMode::Versus);
    for (int slot = 0; slot < rules.fighters; ++slot) {
        PlayerInfo& info = *PlayerInfos::GetPlayerInfo(slot, eGameMode::Versus);
        info.ClearParam(true);
        // Even slots are Zwi on team P0 and odd ones Lobster on P1, so four fighters make the
        // teams 0 and 2 against 1 and 3.
        info.creatureType = kKinds[slot % 2];
        info.gadGet = {rules.leftGadget, rules.gadget};
        info.inputType = slot < rules.players ? eInputType::Local : eInputType::Cpu;
        info.inputIndex = slot;
        info._aiLevel = rules.aiLevel;
        info.SetTeamId(slot % 2 == 0 ? eTEAM_ID::P0 : eTEAM_ID::P1);
        info.SetSpawnPos(slot);
        info.SetSkillFlags(eSkillFlags::All);
    }
    Configure::SetVersusMatchCount(rules.wins);
    MatchInfos::SetMatchTime(rules.seconds);
    MatchInfos::ClearWinCount();
    VoskGameSystem::selectorSceneName = kSelector;

    SceneManager::LoadWithFade(kStage);
    RunFrames(1);
    ASSERT_TRUE(RunUntil([] { return BattleManager::isExists() && !SceneManager::isWaitingFade(); }));
}

void BattleTest::AwaitFight() { ASSERT_TRUE(RunUntil(VoskGameSystem::isFighting)); }

void BattleTest::Begin(const Rules& rules) {
    Enter(rules);
    AwaitFight();
}

std::string BattleTest::AwaitScene() {
    // An expectation rather than an assertion, since this method returns a value. After a timeout
    // it still returns the name of the current level, and the caller's comparison shows where the
    // match was stuck.
    EXPECT_TRUE(RunUntil(SceneManager::IsSceneChanging, 10));
    FinishSceneChange();
    return SceneManager::LevelName();
}

void BattleTest::TurnOver(CreatureBody& body) {
    // Lifted by 2 and rolled half a turn about its own long axis, the creature has room to fall
    // onto its back.
    body.transform().SetPose(body.cachedPos() + Vector3::up * 2, body.cachedRot() * Quaternion::Euler(0, 0, 180));
    // It would right itself in mid-air.
    body.bodyController()->SetControlRatio(0);
    ASSERT_TRUE(RunUntil([&] { return body.isLoserCounting(); }, 3));
}

CreatureBody& BattleTest::fighter(int slot) {
    // The spawner ends a creature's name with its slot.
    for (const Ref<CreatureBody>& member : battle().allMembers()) {
        // The last digit decides, which is enough for slots 0 to 9.
        if (member->name().ends_with(std::to_string(slot))) {
            return *member;
        }
    }
    throw std::out_of_range("nobody fights in that slot");
}

UIPlayerHud& BattleTest::hud(int slot) { return *CameraManager::Instance()->GetHud(slot); }

std::vector<std::string> BattleTest::TextsOf(int slot) {
    std::vector<std::string> texts;
    for (const Ref<Text>& text : hud(slot).object().GetComponentsInChildren<Text>()) {
        if (text->enabled()) {
            texts.push_back(text->text());
        }
    }
    return texts;
}

}  // namespace zentrox
