#include "battle/battle_manager_replay.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/cameras/photo_camera.h"
#include "battle/stage/stage_dictionary.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "net/records/replay_player.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_time_count.h"
#include "tests/battle/battle_fixture.h"

namespace zentrox {
namespace {

/// A fight of two computer players with a clock, recorded and then played back in the replay scene.
class ReplayTest : public BattleTest {
protected:
    static constexpr float kRecordedSeconds = 6;

    /// Records a fight, and runs until its replay is under way. Gives where each creature was at the recording's end.
    std::vector<Vector3> RecordAndReplay() {
        Begin({.players = 0, .seconds = 8, .aiLevel = 2});
        std::vector<Ref<ReplayRecorder>> recorders;
        for (int slot = 0; slot < 2; ++slot) {
            recorders.push_back(fighter(slot).object().AddComponent<ReplayRecorder>());
            recorders.back()->Initialize(*PlayerInfos::GetPlayerInfo(slot, eGameMode::Versus));
        }
        RunSeconds(kRecordedSeconds);
        ReplayData replay{.stage = static_cast<std::uint8_t>(StageIndexOf(kStage))};
        std::vector<Vector3> ends;
        for (int slot = 0; slot < 2; ++slot) {
            replay._replayStreams.push_back(recorders[slot]->SaveStream());
            ends.push_back(fighter(slot).cachedPos());
        }
        EXPECT_TRUE(ReplayManager::Load(replay.Write()));

        SceneManager::LoadWithFade("replay");
        RunFrames(1);
        EXPECT_TRUE(RunUntil([] {
            return BattleManager::InstanceIfExist().As<BattleManagerReplay>() && battle().allMembers().size() == 2;
        }));
        return ends;
    }

    static int StageIndexOf(std::string_view scene) {
        const StageDictionary& stages = *StageDictionary::Instance();
        for (int index = 0; index < stages.stageCount(); ++index) {
            if (stages.GetStageInfo(index).sceneNameRaw() == scene) {
                return index;
            }
        }
        return -1;
    }

    /// The slots whose battle camera is drawn, each of which fills the screen, and -1 for the spectator camera.
    static std::vector<int> Shown() {
        std::vector<int> shown;
        if (UIPause::Instance()->photoCamera()->object().activeInHierarchy()) {
            shown.push_back(-1);
        }
        for (int slot = 0; slot < 2; ++slot) {
            const Ref<IBattleCamera> camera = CameraManager::Instance()->GetCamera(slot);
            if (camera && camera->isActive() && camera->realCamera()->isActiveAndEnabled()) {
                shown.push_back(slot);
                EXPECT_EQ(camera->realCamera()->viewport().size(), Vector2(1, 1)) << slot;
                // The player's view is also where the fight is heard from.
                const Ref<AudioListener> ears = AudioListener::current();
                EXPECT_TRUE(ears && &ears->object() == &camera->realCamera()->object()) << slot;
            }
        }
        return shown;
    }

    void PressKeys(std::initializer_list<Key> keys) {
        for (const Key key : keys) {
            QueueInput(input_events::KeyChanged{key, true});
        }
        RunFrames(1);
        for (const Key key : keys) {
            QueueInput(input_events::KeyChanged{key, false});
        }
        RunFrames(1);
    }
};

TEST_F(ReplayTest, ARecordedFightPlaysBackAsItWasFought) {
    const std::vector<Vector3> ends = RecordAndReplay();
    ASSERT_TRUE(BattleManager::Instance().As<BattleManagerReplay>());
    const auto isWatched = [] {
        const Ref<PhotoCamera> spectator = Scenes::Find<PhotoCamera>();
        return spectator && spectator->isWatching() &&
               UIPause::Instance()->pauseState() == UIPause::ePauseState::PhotoMode;
    };
    EXPECT_TRUE(RunUntil(isWatched, 5)) << "nobody plays, so the spectator camera frames the fight";

    // Watching is no pause: the ready sign goes, and the fight plays back to its end by itself.
    EXPECT_FALSE(UIPause::IsPaused());
    const float start = Time::now();
    ASSERT_TRUE(RunUntil([] { return fighter(0).GetComponent<ReplayPlayer>()->isFinished(); }, 15));
    EXPECT_GT(Time::now() - start, kRecordedSeconds - 2);
    EXPECT_TRUE(VoskGameSystem::isFighting());
    EXPECT_EQ(battle().timeScaleMode(), BattleManager::eTimeScaleMode::Battle);
    RunSeconds(1);
    // The recording began with the fight, the playback's clock with the spawn: its first records pass under the
    // ready sign, which holds the creatures, and they catch up once the fight starts.
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_LT(Distance(fighter(slot).cachedPos(), ends[slot]), 2) << slot;
    }
}

TEST_F(ReplayTest, TheDigitKeysChooseWhoseViewShowsAndTheClockCallsNoTimeUp) {
    RecordAndReplay();
    ASSERT_TRUE(RunUntil(VoskGameSystem::isFighting, 10));
    EXPECT_EQ(Shown(), std::vector<int>{-1}) << "the spectator camera alone frames the fight";
    const std::vector<std::pair<std::initializer_list<Key>, std::vector<int>>> presses{
        {{Key::Digit2}, {0}}, {{Key::Digit3}, {1}}, {{Key::Digit2, Key::Digit1}, {-1}}, {{Key::Digit3}, {1}}};
    for (const auto& [keys, shown] : presses) {
        PressKeys(keys);
        EXPECT_EQ(Shown(), shown);
    }

    // The clock may run out; the replay goes on regardless.
    ASSERT_TRUE(UITimeCount::isExists());
    UITimeCount::Instance()->ForceTimeup();
    RunSeconds(3);
    EXPECT_FALSE(battle().isFinished());
    EXPECT_NE(battle().timeScaleMode(), BattleManager::eTimeScaleMode::Slow);
}

TEST_F(ReplayTest, TheViewersMenuStopsThePlaybackAndLeadsBackToWatching) {
    RecordAndReplay();
    ASSERT_TRUE(RunUntil(VoskGameSystem::isFighting, 10));
    using Mode = BattleManager::eTimeScaleMode;
    const std::vector<std::pair<UIPause::ePauseState, Mode>> steps{{UIPause::ePauseState::Root, Mode::Paused},
                                                                   {UIPause::ePauseState::PhotoMode, Mode::Battle}};
    for (const auto& [state, mode] : steps) {
        PressKeys({Key::Escape});
        EXPECT_EQ(UIPause::Instance()->pauseState(), state);
        EXPECT_EQ(battle().timeScaleMode(), mode);
    }
    EXPECT_EQ(Shown(), std::vector<int>{-1}) << "the spectator camera shows again";
}

}  // namespace
}  // namespace zentrox
