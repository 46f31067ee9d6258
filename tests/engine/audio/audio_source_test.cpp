/*
 * Plays test tones through the audio engine and judges them by the samples that come out. Most
 * tests start recording first, run the engine for a set time while changing sources, and then
 * compare stretches of the recording by their times in seconds. Those times count from the start
 * of the capture, so it has to begin before the sounds do. The last test runs an engine of its own
 * and checks the file it writes.
 */
#include "engine/audio/audio_source.h"

#include <cstring>

#include "engine/audio/audio_listener.h"
#include "engine/audio/output/audio_device.h"
#include "engine/core/files.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

constexpr int kRate = AudioDevice::kLoopbackSampleRate;

AssetRef<AudioClip> Tone(const std::string& name) { return Assets::Load<AudioClip>("testing/tones/" + name); }

class AudioTest : public EngineTest {
protected:
    // The values index the recording, in the order in which the two channels alternate.
    enum Side { kLeft, kRight };

    void Record() {
        Audio::Capture([this](std::span<const int16_t> samples) {
            // Left and right samples alternate, and the count starts again with each block, so a
            // block has to begin with a left one. Dividing by 32768 brings them into the range
            // from -1 to just under 1.
            for (size_t index = 0; index < samples.size(); ++index) {
                _heard[index % 2].push_back(samples[index] / 32768.0f);
            }
        });
    }

    Ref<AudioSource> Source(const std::string& tone, bool loop = false) {
        const Ref<AudioSource> source = Make<AudioSource>();
        source->SetClip(Tone(tone));
        source->SetLoop(loop);
        return source;
    }

    std::span<const float> Heard(double from, double to, Side side = kLeft) const {
        // The span is not checked against what has been recorded, so run the engine past the end
        // time first.
        return std::span(_heard[side]).subspan(std::lround(from * kRate), std::lround((to - from) * kRate));
    }

    float Peak(double from, double to, Side side = kLeft) const { return std::ranges::max(Heard(from, to, side)); }

    /// The mean difference between two tenths of a second, as a share of the peak. For the test tones, being one
    /// sample out of step gives 3.6%.
    float Mismatch(double first, double second) const {
        const std::span<const float> one = Heard(first, first + 0.1);
        const std::span<const float> other = Heard(second, second + 0.1);
        float sum = 0;
        for (size_t index = 0; index < one.size(); ++index) {
            sum += std::abs(one[index] - other[index]);
        }
        return sum / one.size() / Peak(first, first + 0.1);
    }

    int FramesUntilSilent(Ref<AudioSource> source) {
        const int start = Time::frameCount();
        // If the wait gives up, the expectation fails here, and the count returned is only the
        // time waited.
        EXPECT_TRUE(RunUntil([&] { return !source->isPlaying(); }));
        return Time::frameCount() - start;
    }

private:
    std::array<std::vector<float>, 2> _heard;
};

TEST_F(AudioTest, ASoundEndsOnTheSameFrameWithAndWithoutADevice) {
    struct Case {
        float pitch;
        float start;
        double delay;
        int frames;
    };
    // The clip lasts 0.26 s, and the counts fit 60 frames a second, rounded up: 15.6 gives 16, and
    // half the pitch 31.2 gives 32. Starting at 0.2 leaves 0.06 s, so 4. The delay is not
    // shortened by the pitch: 0.5 + 0.13 s give 38.
    const Case cases[] = {{1, 0, 0, 16}, {0.5f, 0, 0, 32}, {1, 0.2f, 0, 4}, {2, 0, 0.5, 38}};

    Time::SetScale(0);
    // The run without a device goes first, as the capture, once started, stays on for the rest of
    // the test.
    for (const bool hasDevice : {false, true}) {
        if (hasDevice) {
            Record();
        }
        for (const Case& test : cases) {
            const Ref<AudioSource> source = Source("short");
            source->SetPitch(test.pitch);
            source->SetTime(test.start);
            source->PlayDelayed(test.delay);
            EXPECT_EQ(FramesUntilSilent(source), test.frames) << "device " << hasDevice << ", pitch " << test.pitch;
        }
    }
}

TEST_F(AudioTest, AnIntroHandsOverToItsLoopWithoutAGap) {
    Record();
    const Ref<AudioSource> intro = Source("short");
    intro->Play();
    // Scheduled on the audio clock right after Play, with no frame between, so that the loop
    // begins exactly where the intro ends.
    Source("second", true)->PlayScheduled(Audio::clock() + intro->clip()->length());
    RunSeconds(3.5f);

    // The tone stays in step across the handover at 0.26 s, and across each turn of the loop.
    for (const double time : {0.2, 0.5, 1.2, 3.3}) {
        // The limit is less than half of what one sample out of step would give, so even the
        // smallest gap fails.
        EXPECT_LT(Mismatch(0.1, time), 0.015f) << time;
    }
}

TEST_F(AudioTest, AStreamSeeksLoopsAndEndsWhenItsLoopIsTurnedOff) {
    Record();
    const Ref<AudioSource> source = Source("streamed", true);
    source->Play();
    // Half a second before the end of the clip: after one second of play it has wrapped round to
    // 0.5.
    source->SetTime(10.5f);
    RunSeconds(1);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    EXPECT_GT(Peak(0.8, 0.9), 0.05f);

    source->SetTime(10.5f);
    // Lets the stream get going with its loop on, so that turning it off has to work in the middle
    // of playing. The end then falls at about 1.5 s of the recording.
    RunFrames(1);
    source->SetLoop(false);
    RunSeconds(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_GT(Peak(1.3, 1.4), 0.05f);
    EXPECT_LT(Peak(1.6, 1.9), 0.001f);
}

TEST_F(AudioTest, APositionalSourceIsLouderOnItsSideAndFadesWithDistance) {
    Record();
    const Ref<AudioListener> listener = Make<AudioListener>();
    const Ref<AudioSource> source = Source("second", true);
    source->SetSpatialBlend(1);
    source->SetMinDistance(3);
    source->transform().SetPosition({-3, 0, 0});
    source->Play();
    RunSeconds(0.5f);
    listener->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    RunSeconds(0.5f);
    source->transform().SetPosition({-12, 0, 0});
    RunSeconds(0.5f);
    source->SetSpatialBlend(0);
    RunSeconds(0.5f);

    EXPECT_GT(Peak(0.2, 0.4, kLeft), 3 * Peak(0.2, 0.4, kRight));
    EXPECT_GT(Peak(0.7, 0.9, kRight), 3 * Peak(0.7, 0.9, kLeft));
    // Moved from 3, the minimum distance, to 12, the source drops to 3 / 12 = 0.25 of its level.
    // The windows keep clear of the half-second marks at which things change.
    EXPECT_NEAR(Peak(1.2, 1.4, kRight) / Peak(0.7, 0.9, kRight), 0.25f, 0.02f);
    EXPECT_NEAR(Peak(1.7, 1.9, kLeft) / Peak(1.7, 1.9, kRight), 1, 0.02f);
}

TEST_F(AudioTest, AMixerSetsTheLevelOfItsOwnSourcesOnly) {
    Record();
    Source("second", true)->Play();
    Audio::SetMixerVolume(AudioMixer::Music, -96);
    RunSeconds(0.5f);
    // 6.02 decibels double the amplitude. The music level set before must leave this source alone,
    // as it plays through the effects mixer.
    Audio::SetMixerVolume(AudioMixer::Effects, 6.02f);
    RunSeconds(0.5f);
    Audio::SetMixerVolume(AudioMixer::Effects, -96);
    RunSeconds(0.5f);

    EXPECT_NEAR(Peak(0.7, 0.9) / Peak(0.2, 0.4), 2, 0.05f);
    EXPECT_LT(Peak(1.2, 1.4), 0.001f);
}

TEST_F(AudioTest, AOneShotOutlastsAChangeOfClipButNotItsObject) {
    Record();
    const Ref<AudioSource> source = Source("short");
    source->PlayOneShot(Tone("second"));
    source->SetClip(nullptr);
    RunSeconds(0.5f);
    EXPECT_TRUE(source->isPlaying());
    // The one-shot still has about half a second to go, so silence afterwards can only come from
    // the object's end.
    DestroyNow(source->object());
    RunSeconds(0.5f);

    EXPECT_GT(Peak(0.3, 0.4), 0.05f);
    EXPECT_LT(Peak(0.6, 0.9), 0.001f);
}

TEST(AudioRecordingTest, ARunIsWrittenAsAWavFile) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "run.wav";
    Engine engine({.dataFolder = folder.path(), .headless = true, .soundFile = file});
    for (int frame = 0; frame < Time::kFramesPerSecond; ++frame) {
        engine.RunFrame();
    }

    constexpr size_t kHeaderBytes = 44;
    // Read while the engine is still alive, so the sizes in the header must be kept up to date as
    // frames are written, not just on closing.
    const std::string bytes = ReadFile(file).value();
    uint32_t dataBytes = 0;
    // The size of the data is the last field of the header. One second holds two channels of
    // two-byte samples at the device's rate.
    std::memcpy(&dataBytes, bytes.data() + kHeaderBytes - sizeof dataBytes, sizeof dataBytes);
    EXPECT_EQ(dataBytes, kRate * 2 * sizeof(int16_t));
    EXPECT_EQ(bytes.size(), kHeaderBytes + dataBytes);
}

}  // namespace
}  // namespace zentrox
