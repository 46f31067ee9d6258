/*
 * Renders a layer as a series of strikes, each with its own tuning and start, mixed into one sound
 * and brought to a peak of 1. A strike sums its partials, then runs filters, envelope,
 * normalization and distortion over the same buffer in that order. One Dice, seeded once, serves
 * the tuning, the timing and the noise of all strikes, so an added or removed roll changes
 * everything random after it.
 */
#include "bake/sound/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace zentrox::bake {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;
constexpr float kSixtyDecibels = 6.908f;  ///< as a natural logarithm

/// Random numbers that come out the same with every standard library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : _generator(seed) {}

    /// From -1 to 1.
    float Roll() { return static_cast<float>(_generator() / (std::mt19937::max() / 2.0) - 1); }

private:
    // The standard fixes the numbers of this engine but not those of its distributions, so Roll
    // scales the raw number itself.
    std::mt19937 _generator;
};

float RatioOfSemitones(float semitones) { return std::exp2(semitones / 12); }

float SecondsAt(std::size_t frame) { return static_cast<float>(frame) / kSampleRate; }

/// The correction that keeps the jump of a saw or square wave from aliasing.
float SmoothedJump(float phase, float step) {
    // A jump is spread over the frame before and the frame after it. With a step of 0.1 and a
    // phase of 0.05, the correction is -0.25, which lifts a saw from -0.9 to -0.65.
    if (phase < step) {
        const float after = 1 - phase / step;
        return -after * after;
    }
    if (phase > 1 - step) {
        const float before = 1 - (1 - phase) / step;
        return before * before;
    }
    return 0;
}

void Normalize(Samples& samples) {
    // The tiny floor keeps silence from being divided by zero.
    float peak = 1e-9f;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    for (float& sample : samples) {
        sample /= peak;
    }
}

/// One sounding of a layer.
class Strike {
public:
    // The layer and the dice are held by reference and must outlive the strike.
    Strike(const SynthLayer& layer, float semitones, Dice& dice)
        : _layer(layer),
          _dice(dice),
          _tuning(RatioOfSemitones(semitones)),
          _seconds(layer.attack + layer.hold + layer.decay),
          _samples(FramesIn(_seconds)) {}

    // Can only be called on a temporary, because it moves the samples out. Normalizing before the
    // drive makes the distortion depend on `drive` alone, not on how many partials there are or
    // how much the filters took away.
    Samples Render() && {
        for (const float partial : _layer.partials) {
            AddPartial(partial);
        }
        ApplyFilter(Filter::Kind::LowPass, _layer.lowpass);
        ApplyFilter(Filter::Kind::BandPass, _layer.bandpass);
        ApplyFilter(Filter::Kind::HighPass, _layer.highpass);
        ApplyEnvelope();
        Normalize(_samples);
        ApplyDrive();
        return std::move(_samples);
    }

private:
    /// Sweeps move by equal musical intervals, which is how the ear hears an even slide.
    float HertzAt(const Sweep& sweep, float time) const {
        // The sweep must not be empty. For {400, 100} halfway through the glide, the place is 0.5
        // and the result 400 * 0.25^0.5 = 200 Hz. Once the glide is over, both indices rest on the
        // last value.
        const float glide = _layer.glide > 0 ? _layer.glide : _seconds;
        const float place = std::min(time / glide, 1.0f) * (sweep.size() - 1);
        const auto from = static_cast<std::size_t>(place);
        const std::size_t to = std::min(from + 1, sweep.size() - 1);
        return _tuning * sweep[from] * std::pow(sweep[to] / sweep[from], place - from);
    }

    /// The wave at a phase from 0 to 1, which moves on by `step` each frame.
    float Oscillate(float phase, float step) {
        switch (_layer.wave) {
            case Wave::Sine:
                return std::sin(kTurn * phase);
            case Wave::Triangle:
                // The quarter turn makes the wave start at 0 and peak at a phase of 0.25, as the
                // sine does.
                return 1 - 4 * std::abs(std::fmod(phase + 0.25f, 1.0f) - 0.5f);
            case Wave::Saw:
                return 2 * phase - 1 - SmoothedJump(phase, step);
            case Wave::Square:
                // A square jumps up at 0 and down at 0.5, so it needs a second correction, half a
                // turn away and with the opposite sign.
                return (phase < 0.5f ? 1 : -1) + SmoothedJump(phase, step) -
                       SmoothedJump(std::fmod(phase + 0.5f, 1.0f), step);
            case Wave::Noise:
                return _dice.Roll();
            case Wave::Crackle:
                // The size of a roll is below `step` with a chance of `step`: 441 Hz gives 0.01 a
                // frame, or about 441 ticks a second.
                return std::abs(_dice.Roll()) < step ? _dice.Roll() : 0;
        }
        return 0;
    }

    void AddPartial(float ratio) {
        const float level = 1 / std::sqrt(ratio);
        // With a damping of 1 and no attack or hold, partial 3 dies three times as fast as partial
        // 1: this adds two decays to the one in the envelope.
        const float extraDecay = _layer.damping * std::max(ratio - 1, 0.0f) * kSixtyDecibels / _layer.decay;

        // Phase is summed frame by frame, so a gliding pitch stays free of clicks; a double keeps
        // the small steps from drifting.
        double cycles = 0;
        for (std::size_t i = 0; i < _samples.size(); ++i) {
            const float time = SecondsAt(i);
            const float vibrato = _layer.vibrato.depth * std::sin(kTurn * _layer.vibrato.rate * time);
            const float step = HertzAt(_layer.pitch, time) * ratio * RatioOfSemitones(vibrato) / kSampleRate;
            // The modulator runs on the partial's own cycles, so its ratio to the pitch holds
            // through glides and vibrato.
            const double bent = cycles + _layer.fm.depth / kTurn * std::sin(kTurn * _layer.fm.rate * cycles);
            cycles += step;

            // At half the sample rate and above, a frame is left out, but the phase still moves
            // on, so a falling glide can bring the partial in later.
            const bool wouldAlias = step >= 0.5f;
            if (!wouldAlias) {
                const auto phase = static_cast<float>(bent - std::floor(bent));
                _samples[i] += Oscillate(phase, step) * level * std::exp(-extraDecay * time);
            }
        }
    }

    void ApplyFilter(Filter::Kind kind, const Sweep& sweep) {
        if (sweep.empty()) {
            return;
        }
        Filter filter(kind, sweep.front(), _layer.resonance);
        for (std::size_t i = 0; i < _samples.size(); ++i) {
            filter.Tune(HertzAt(sweep, SecondsAt(i)));
            _samples[i] = filter.Process(_samples[i]);
        }
    }

    void ApplyEnvelope() {
        for (std::size_t i = 0; i < _samples.size(); ++i) {
            const float time = SecondsAt(i);
            const float rise = time < _layer.attack ? time / _layer.attack : 1;
            // A full decay gives a fall of 1, and exp(-6.908) is about 0.001, which is -60 dB.
            const float fall = std::max(time - _layer.attack - _layer.hold, 0.0f) / _layer.decay;
            // The dip runs from 0 to `depth`, so tremolo only ever lowers the level.
            const float dip = _layer.tremolo.depth * (1 - std::cos(kTurn * _layer.tremolo.rate * time)) / 2;
            _samples[i] *= rise * rise * std::exp(-kSixtyDecibels * fall) * (1 - dip);
        }
    }

    void ApplyDrive() {
        if (_layer.drive <= 0) {
            return;
        }
        for (float& sample : _samples) {
            sample = std::tanh(sample * _layer.drive);
        }
    }

    const SynthLayer& _layer;
    Dice& _dice;
    float _tuning;
    float _seconds;
    Samples _samples;
};

}  // namespace

Waveform Synthesize(const SynthLayer& layer, float transpose, std::uint32_t seed) {
    const Repeat& repeat = layer.repeat;
    Dice dice(seed);

    Waveform sound;
    for (int i = 0; i < repeat.count; ++i) {
        const float step = repeat.steps.empty() ? 0 : repeat.steps[i % repeat.steps.size()];
        // The spread is rolled even when it is 0, so setting it leaves the other random numbers as
        // they were.
        const float semitones = transpose + step + repeat.spread * dice.Roll();
        // The first strike is never late. With `every` at 0.1 and `jitter` at 0.5, strike 2 starts
        // between 0.15 and 0.25 seconds.
        const float start = i == 0 ? 0 : repeat.every * (i + repeat.jitter * dice.Roll());

        const Samples strike = Strike(layer, semitones, dice).Render();
        sound.Add({strike, strike}, FramesIn(start), GainOfDecibels(-repeat.fade * i));
    }

    // Both channels hold the same samples, so one is normalized and copied.
    Normalize(sound.left);
    sound.right = sound.left;
    return sound;
}

}  // namespace zentrox::bake
