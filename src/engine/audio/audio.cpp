/*
 * Owns the program's one sound device and the mixers' volumes, and moves sound on once a frame.
 * `Start` chooses between recording to a file, the speakers and no device at all. `EndFrame`
 * advances the sources even without a device, and hands rendered samples to the listener when
 * there is one.
 */
#include "engine/audio/audio.h"

#include <cmath>
#include <map>

#include "engine/audio/audio_source.h"
#include "engine/audio/output/audio_device.h"
#include "engine/audio/output/wav_writer.h"
#include "engine/platform/application.h"

namespace zentrox {
namespace {

constexpr float kSilentDecibels = -80;
// `EndFrame` renders this quotient each frame; a remainder would let the recording drift from the
// game's time. At 60 frames a second it would be 735.
static_assert(AudioDevice::kLoopbackSampleRate % Time::kFramesPerSecond == 0);

struct AudioState {
    std::map<AudioMixer, float> mixerVolumes;
    std::unique_ptr<AudioDevice> device;
    Callback<std::span<const std::int16_t>> captureListener;
};

AudioState state;

void RecordTo(const std::filesystem::path& file) {
    const auto writer =
        std::make_shared<WavWriter>(file, AudioDevice::kLoopbackChannels, AudioDevice::kLoopbackSampleRate);
    // The listener shares the writer, which therefore lives until the listener is replaced or
    // `Stop` drops it.
    Audio::Capture([writer, file](std::span<const std::int16_t> samples) {
        writer->Append(samples);
        if (!writer->isGood()) {
            throw std::runtime_error(Format("cannot write the sound to {0}", file.string()));
        }
    });
}

}  // namespace

double Audio::clock() { return Time::exactUnscaledNow(); }

// A mixer that was never set is inserted at 0 decibels, a gain of 1.
float Audio::MixerVolume(AudioMixer mixer) { return state.mixerVolumes[mixer]; }

void Audio::SetMixerVolume(AudioMixer mixer, float decibels) { state.mixerVolumes[mixer] = decibels; }

float Audio::MixerGain(AudioMixer mixer) {
    const float decibels = MixerVolume(mixer);
    // Every 20 decibels are a factor of ten: -20 gives 0.1. At -80 the result is cut to exactly 0.
    return decibels > kSilentDecibels ? std::pow(10.0f, decibels / 20) : 0;
}

void Audio::Capture(Callback<std::span<const std::int16_t>> listener) {
    // OpenAL has one current context, so the old device must be gone before the new one opens.
    state.device.reset();
    state.device = AudioDevice::OpenLoopback();
    if (!state.device) {
        throw std::runtime_error("sound cannot be recorded: OpenAL has no loopback device");
    }
    state.captureListener = std::move(listener);
}

void Audio::Start() {
    if (!Application::options().soundFile.empty()) {
        RecordTo(Application::options().soundFile);
    } else if (!Application::isHeadless()) {
        state.device = AudioDevice::OpenSpeakers();
        if (!state.device) {
            Log::Warning("No sound device could be opened, so the game runs silently");
        }
    }
}

void Audio::Stop() { state = {}; }

void Audio::EndFrame() {
    AudioSource::AdvanceAll(1.0 / Time::kFramesPerSecond, state.device.get());
    if (state.device) {
        // Sources come first, so voices they start this frame are already sounding when the
        // samples are rendered.
        state.device->Update();
    }
    if (state.device && state.captureListener) {
        state.captureListener(state.device->Render(AudioDevice::kLoopbackSampleRate / Time::kFramesPerSecond));
    }
}

}  // namespace zentrox
