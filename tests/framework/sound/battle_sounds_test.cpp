/*
 * Runs the sound helpers in a live engine and checks the volume, the clip and the callbacks after
 * a counted number of frames. Each test spawns or makes an AudioSource, hands it to the helper and
 * reads the result from that source. The helpers move on with the frames, so the frame counts are
 * part of what is tested.
 */
#include "battle/battle_manager.h"
#include "engine/audio/audio_source.h"
#include "framework/sound/audio_in_loop_out.h"
#include "framework/sound/audio_source_wrapper.h"
#include "framework/sound/collision_sound.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

using BattleSoundsTest = EngineTest;

TEST_F(BattleSoundsTest, AWrappedSourceFadesOutOnceUnlessItIsPlayedAgain) {
    const auto source = Spawn(R"({"components": {"AudioSource": {"clip": "testing/tones/second", "loop": true}}})")
                            ->GetComponent<AudioSource>();
    AudioSourceWrapper wrapper(source, source);
    int finished = 0;
    wrapper.SetVolume(0.8f);
    wrapper.Play();
    wrapper.Fadeout(0.5f, [&] { ++finished; });
    // Half a second is about 30 frames at 60 a second, so after 14 the volume has fallen from 0.8
    // to roughly half.
    RunFrames(14);
    EXPECT_NEAR(source->volume(), 0.4f, 0.03f);

    // Playing again must cancel the fade: a second later the volume is back at 0.8 and the
    // callback has not been called.
    wrapper.Play();
    RunSeconds(1);
    EXPECT_EQ(source->volume(), 0.8f);
    EXPECT_EQ(finished, 0);

    wrapper.Fadeout(0.5f, [&] { ++finished; });
    // A fade already running wins over a later, shorter one. 0.1 seconds would be over after about
    // 6 frames, but the sound still plays after 29 and has stopped after 32, with one callback in
    // all.
    wrapper.Fadeout(0.1f, [&] { ++finished; });
    RunFrames(29);
    EXPECT_TRUE(wrapper.isPlaying());
    RunFrames(3);
    EXPECT_FALSE(wrapper.isPlaying());
    EXPECT_EQ(finished, 1);
}

TEST_F(BattleSoundsTest, ASequenceWindsUpLoopsAndWindsDownOnce) {
    AudioInLoopOut sequence;
    FieldList::Of(sequence).Read(Json::Parse(R"({"_intro": "sounds/claws/charge", "_loop": "testing/tones/short",
                                                 "_finish": "sounds/hits/dull"})"),
                                 {});
    const Ref<AudioSource> source = Make<AudioSource>();
    sequence.Play(source);

    std::vector<std::string> heard;
    // Two seconds on, two off and two on again. The last stretch shows that a sequence that has
    // wound down starts over with its intro.
    for (const bool on : {true, false, true}) {
        for (int frame = 0; frame < 120; ++frame) {
            sequence.Update(on);
            const std::string now = sequence.isPlaying() ? source->clip()->id() : "silence";
            // Notes changes only, so a clip that lasts or loops over many frames is listed once,
            // and a finish played twice with silence between would show.
            if (heard.empty() || heard.back() != now) {
                heard.push_back(now);
            }
            RunFrames(1);
        }
    }
    EXPECT_THAT(heard, ElementsAre("sounds/claws/charge", "testing/tones/short", "sounds/hits/dull", "silence",
                                   "sounds/claws/charge", "testing/tones/short"));
}

TEST_F(BattleSoundsTest, BlowsInABattlePlayTheClipsInTurnAndStayOnTheLast) {
    const Ref<SceneObject> gong = Spawn(R"({"components": {"AudioSource": {}, "CollisionSound": {
        "_mode": "Serial", "_volumeSpeed": 10, "_sounds": ["sounds/hits/dull", "sounds/hits/ground"]}}})");
    const Ref<AudioSource> source = gong->GetComponent<AudioSource>();
    const auto strike = [&](int layer) {
        Collision blow{.otherObject = SceneObject::Create("Striker"), .relativeVelocity = {0, 4, 0}};
        blow.otherObject->SetLayer(layer);
        // Silences the blow before, so that isPlaying() below tells whether this one started a
        // sound.
        source->Stop();
        gong->GetComponent<CollisionSound>()->OnContactBegin(blow);
        return source->isPlaying() ? source->clip()->id() : "";
    };

    const Ref<BattleManager> battle = Make<BattleManager>();
    EXPECT_EQ(strike(10), "");
    battle->SetTimeScaleMode(BattleManager::eTimeScaleMode::Battle);
    RunFrames(2);
    // A braced list is evaluated from left to right, so the blows fall in the order written.
    // Layers 0 and 8 stay silent and do not use up a clip: the first blow on layer 10 still gets
    // the first one.
    EXPECT_THAT((std::vector{strike(0), strike(8), strike(10), strike(10), strike(10)}),
                ElementsAre("", "", "sounds/hits/dull", "sounds/hits/ground", "sounds/hits/ground"));
    // Speed 4 against a _volumeSpeed of 10 gives 4 / 10 = 0.4.
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
}

TEST_F(BattleSoundsTest, AnUnderWaterSoundFollowsMovementAndRestsInAPause) {
    const Ref<SceneObject> swimmer =
        Spawn(R"({"position": [50, 0, 0], "components": {"AudioSource": {}, "UnderWaterSound": {}}})");
    // Moves first and then runs a single frame, so the volume read belongs to that one step.
    const auto volumeAfterMoving = [&](float distance) {
        swimmer->transform().SetPosition(swimmer->transform().position() + Vector3::up * distance);
        RunFrames(1);
        return swimmer->GetComponent<AudioSource>()->volume();
    };
    EXPECT_EQ(volumeAfterMoving(0), 0);
    EXPECT_NEAR(volumeAfterMoving(0.2f), 0.24f, 1e-3f);
    // With time stopped, the same step that gave 0.24 before must give silence within one frame.
    Time::SetScale(0);
    EXPECT_EQ(volumeAfterMoving(0.2f), 0);
}

}  // namespace
}  // namespace zentrox
