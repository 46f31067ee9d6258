/*
 * Renders a list of notes through FluidSynth into one stereo recording. The notes become strikes
 * and releases sorted by frame; the recording is extended up to each event before that event
 * reaches the synthesizer, so changes take effect at their own frame. A fresh synthesizer serves
 * each performance, and its state carries over from one rendered stretch to the next.
 */
#include "bake/sound/music/sampler.h"

#include <fluidsynth.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

namespace zentrox::bake {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int kDrumBank = 128;
constexpr int kChannel = 0;
constexpr double kRingSeconds = 2.5;  ///< allowed after the last note for it to die away

struct KeyEvent {
    // The defaulted comparison goes by the order of these fields, so moving them changes the order
    // of play. A release sorted after a strike of the same key would silence the new note.
    std::size_t frame;
    int velocity;  ///< 0 releases the key, and so sorts before a strike on the same frame
    int key;

    auto operator<=>(const KeyEvent&) const = default;
};

class Sampler {
public:
    explicit Sampler(const Instrument& instrument) {
        // FluidSynth's first start fills shared tables without a lock of its own.
        static std::mutex startMutex;
        const std::scoped_lock lock(startMutex);

        // The settings come before the synthesizer, which reads them when it is created. The lock
        // lasts until the constructor ends, so starts are serialised but rendering is not.
        _settings.reset(new_fluid_settings());
        fluid_settings_setnum(_settings.get(), "synth.sample-rate", kSampleRate);
        fluid_settings_setint(_settings.get(), "synth.reverb.active", 0);
        fluid_settings_setint(_settings.get(), "synth.chorus.active", 0);
        fluid_settings_setint(_settings.get(), "synth.lock-memory", 0);
        fluid_settings_setint(_settings.get(), "synth.dynamic-sample-loading", 1);
        _synth.reset(new_fluid_synth(_settings.get()));

        const int font = fluid_synth_sfload(_synth.get(), kSoundFont, 0);
        if (font == FLUID_FAILED) {
            throw std::runtime_error(fmt::format("cannot read {}: install fluid-soundfont-gm", kSoundFont));
        }
        const int bank = instrument.isDrumKit ? kDrumBank : 0;
        if (fluid_synth_program_select(_synth.get(), kChannel, font, bank, instrument.program) == FLUID_FAILED) {
            throw std::invalid_argument(fmt::format("there is no instrument {}", instrument.program));
        }
    }

    /// Lets what is sounding ring on until the recording is that long.
    void RecordUntil(Waveform& recording, std::size_t frame) {
        // `frame` must not lie before the recording's end, or the unsigned difference wraps;
        // sorted events ensure this. Events on the same frame render 0 frames.
        const std::size_t start = recording.frames();
        recording.Resize(frame);
        fluid_synth_write_float(_synth.get(), static_cast<int>(frame - start), recording.left.data() + start, 0, 1,
                                recording.right.data() + start, 0, 1);
    }

    /// Answers false for a key that the instrument has no sample of.
    bool Play(const KeyEvent& event) {
        const int voices = fluid_synth_get_active_voice_count(_synth.get());
        // FluidSynth takes a strike at velocity 0 as a release.
        fluid_synth_noteon(_synth.get(), kChannel, event.key, event.velocity);
        return event.velocity == 0 || fluid_synth_get_active_voice_count(_synth.get()) > voices;
    }

private:
    // Declared before the synthesizer so that it is destroyed after it.
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> _settings{nullptr, delete_fluid_settings};
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> _synth{nullptr, delete_fluid_synth};
};

}  // namespace

Waveform Perform(const Instrument& instrument, const std::vector<Note>& notes, double secondsPerStep) {
    std::vector<KeyEvent> events;
    for (const Note& note : notes) {
        events.push_back({FramesIn(note.start * secondsPerStep), note.velocity, note.key});
        // Drums get no release and ring for as long as their samples last.
        if (!instrument.isDrumKit) {
            // A note at step 4 of length 2 with a gate of 0.92 ends at step 5.84.
            const double end = note.start + note.length * instrument.gate;
            events.push_back({FramesIn(end * secondsPerStep), 0, note.key});
        }
    }
    std::ranges::sort(events);

    Sampler sampler(instrument);
    Waveform recording;
    for (const KeyEvent& event : events) {
        sampler.RecordUntil(recording, event.frame);
        if (!sampler.Play(event)) {
            throw std::invalid_argument(
                fmt::format("instrument {} cannot reach key {}", instrument.program, event.key));
        }
    }
    sampler.RecordUntil(recording, recording.frames() + FramesIn(kRingSeconds));
    return recording;
}

}  // namespace zentrox::bake
