/*
 * Judges the sound and music managers by what can be observed: the clips on playing sources, the
 * mixer volumes and a saved preference. EnterScene spawns the object that Playing searches, so a
 * test enters a scene before it asks what is heard. Level names and the time scale are global, and
 * the tests set them to steer the managers. Several tests stop the time scale to show which sounds
 * keep to real time.
 */
#include "engine/audio/audio_source.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/scenes/scene_manager.h"
#include "framework/sound/bgm_manager.h"
#include "framework/sound/sound_manager.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using eSystemSound = SoundManager::eSystemSound;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class SceneSoundTest : public EngineTest {
protected:
    /// Stands for a change to a scene that has the usual sound object.
    void EnterScene() {
        // The old object goes before its successor is spawned, so the two sets of sources are not
        // alive together and Playing sees only the new one.
        DestroyNow(_object);
        _object = Spawn(Assets::ReadBytes(Assets::PathOf("testing/scene_sound", ".template.json")));
        RunFrames(1);
    }

    /// The ids of the clips on a mixer's playing sources.
    std::vector<std::string> Playing(AudioMixer mixer) const {
        // The ids come in the order in which the sources are found, not in which they started;
        // ElementsAre below relies on that order.
        std::vector<std::string> ids;
        for (const Ref<AudioSource>& source : _object->GetComponentsInChildren<AudioSource>()) {
            if (source->isPlaying() && source->mixer() == mixer) {
                ids.push_back(source->clip()->id());
            }
        }
        return ids;
    }

    static SoundManager& sounds() { return *SoundManager::Instance(); }
    static BgmManager& music() { return *BgmManager::Instance(); }

private:
    Ref<SceneObject> _object;
};

TEST_F(SceneSoundTest, MenuSoundsCutEachOtherWhileCallsOverlap) {
    // Asked before this test has entered a scene. The empty list below shows that the request is
    // not kept for the scene's arrival, and that neither Invalid nor round 99 picks a clip.
    SoundManager::PlaySystemSound(eSystemSound::Ok);
    EnterScene();
    sounds().Play(eSystemSound::Invalid);
    sounds().PlayRound(99);
    EXPECT_THAT(Playing(AudioMixer::Interface), IsEmpty());

    sounds().Play(eSystemSound::Cursor);
    sounds().Play(eSystemSound::Decide);
    EXPECT_THAT(Playing(AudioMixer::Interface), ElementsAre("sounds/system/decide"));

    // The ring-out cuts the menu sound, but a round call leaves the ring-out playing. Rounds count
    // from zero, so 1 plays round_2.
    sounds().Play(eSystemSound::RingOut);
    sounds().PlayRound(1);
    EXPECT_THAT(Playing(AudioMixer::Interface), ElementsAre("sounds/system/ring_out", "sounds/system/round_2"));
}

TEST_F(SceneSoundTest, ASceneAsksForItsMusicOnlyOnceItHasArrived) {
    SceneManager::SetLevelName("title");
    SceneManager::SetLastLevel("selector_vs");
    EnterScene();
    RunSeconds(0.5f);
    EXPECT_THAT(Playing(AudioMixer::Music), IsEmpty());

    // Only the level name changes here. The scene object was already in place, and stayed silent
    // while the name was still that of another level.
    SceneManager::SetLevelName("selector_vs");
    RunSeconds(0.5f);
    EXPECT_THAT(Playing(AudioMixer::Music), testing::Contains("music/result_intro"));
}

TEST_F(SceneSoundTest, VolumesAreSavedAndAPauseSilencesOnlyTheEffects) {
    EnterScene();
    EXPECT_NEAR(music().masterVolumeForDebug(), -15.9f, 0.1f);
    sounds().SetMasterVolume(0.5f);
    SoundManager::SaveVolumes();
    EXPECT_EQ(PlayerPrefsWrapper::GetFloat("seVol"), 0.5f);

    // Half volume is 20 * log10(0.5), about -6 dB, and Interface shows it at both scales. Effects
    // lies 6 dB higher while time runs, even slowed to 0.8, and drops to -96 at a scale of 0.
    for (const auto& [scale, decibels] : {std::pair{0.0f, -96.0f}, {0.8f, 0.0f}}) {
        Time::SetScale(scale);
        sounds().OnTimeScaleChange();
        EXPECT_NEAR(Audio::MixerVolume(AudioMixer::Effects), decibels, 0.1f);
        EXPECT_NEAR(Audio::MixerVolume(AudioMixer::Interface), -6, 0.1f);
    }
}

TEST_F(SceneSoundTest, ASceneDoesNotInheritTheSilenceOfTheLastOne) {
    EnterScene();
    music().SetVolumeMultiplier(0);
    Time::SetScale(0);
    sounds().OnTimeScaleChange();
    ASSERT_EQ(music().masterVolumeForDebug(), -96);

    Time::SetScale(1);
    // OnTimeScaleChange is not called after the scale is set back, so the new scene itself has to
    // restore both volumes.
    EnterScene();
    EXPECT_NEAR(music().masterVolumeForDebug(), -15.9f, 0.1f);
    EXPECT_NEAR(Audio::MixerVolume(AudioMixer::Effects), 6, 0.1f);
}

TEST_F(SceneSoundTest, AScenesMusicStartsByItselfAndFadesOutEvenDuringItsIntro) {
    EnterScene();
    EXPECT_THAT(Playing(AudioMixer::Music), UnorderedElementsAre("music/result_intro", "music/result"));

    // With time stopped, the fade has to count real seconds: halfway through its one second the
    // volume is 0.5, and after 1.1 seconds intro and loop have both stopped.
    Time::SetScale(0);
    music().FadeOut(1);
    RunSeconds(0.5f);
    EXPECT_NEAR(music().m_source2()->volume(), 0.5f, 0.02f);
    RunSeconds(0.6f);
    EXPECT_THAT(Playing(AudioMixer::Music), IsEmpty());
}

TEST_F(SceneSoundTest, TheLoopFollowsAnIntroThatWasStartedPartWay) {
    EnterScene();
    const auto tone = Assets::Load<AudioClip>("testing/tones/second");
    // The intro starts at 0.75 s. Half a second later it would stand at 1.25 s, which for a tone
    // of one second is 0.25 s into the loop.
    music().Play(tone, tone, 0.75f, 0);
    RunSeconds(0.5f);
    EXPECT_NEAR(music().timeInLoop(), 0.25f, 1e-3f);
}

TEST_F(SceneSoundTest, ADelayedLoopStartsOnceTheIntroHasPlayedInRealTime) {
    EnterScene();
    music().Stop();
    Time::SetScale(0);
    const auto intro = Assets::Load<AudioClip>("testing/tones/short");
    music().currentSource()->SetClip(Assets::Load<AudioClip>("testing/tones/second"));

    // The routine gets only the intro, so the loop's clip must already be on the current source.
    // The intro itself is not heard; it only sets the delay.
    music().StartRoutine(music().PlayDerayed(intro));
    RunSeconds(0.2f);
    EXPECT_THAT(Playing(AudioMixer::Music), IsEmpty());
    RunSeconds(0.1f);
    EXPECT_THAT(Playing(AudioMixer::Music), ElementsAre("testing/tones/second"));
}

TEST_F(SceneSoundTest, ANewTrackIsNotClearedByAnEarlierFade) {
    EnterScene();
    const auto first = Assets::Load<AudioClip>("testing/tones/short");
    const auto second = Assets::Load<AudioClip>("testing/tones/second");
    for (const float fade : {0.0f, 0.5f}) {
        music().FadeOut(0.5f);
        RunFrames(5);
        music().Play(first, 0, fade);
        RunFrames(5);
        music().Play(second, 0, fade);
        // With a fade, the old and the new track sound together; without one, the old track stops
        // at once. The second that follows outlasts the fades begun above, so a late ending would
        // show.
        EXPECT_EQ(Playing(AudioMixer::Music).size(), fade > 0 ? 2 : 1);

        RunSeconds(1);
        EXPECT_THAT(Playing(AudioMixer::Music), ElementsAre(second->id()));
        EXPECT_EQ(music().currentSource()->volume(), 1);
    }
}

}  // namespace
}  // namespace zentrox
