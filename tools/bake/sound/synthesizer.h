#pragma once

#include <cstdint>
#include <vector>

#include "bake/sound/filter.h"
#include "bake/sound/waveform.h"

namespace zentrox::bake {

enum class Wave {
    Sine,
    Triangle,
    Saw,
    Square,
    Noise,
    Crackle,  ///< ticks at random moments; the pitch is how many come in a second
};

/// Frequencies in hertz, spread evenly over a layer's glide time. One value holds still.
using Sweep = std::vector<float>;

struct Modulation {
    float rate = 0;
    float depth = 0;
};

/// How a layer is struck more than once.
struct Repeat {
    int count = 1;
    float every = 0.1f;        ///< seconds
    float jitter = 0;          ///< share of that interval by which a later strike may be early or late
    float spread = 0;          ///< semitones by which a strike may be off, either way
    float fade = 0;            ///< decibels lost with each strike
    std::vector<float> steps;  ///< semitones added to each strike in turn
};

/// One ingredient of a sound: a wave, filtered, shaped by an envelope and driven into distortion.
struct SynthLayer {
    Wave wave = Wave::Sine;
    Sweep pitch{440};
    float glide = 0;  ///< seconds that the sweeps take; 0 is the layer's whole length

    std::vector<float> partials{1};  ///< multiples of the pitch that sound together
    float damping = 0;               ///< how much sooner high partials die: 0 rings like metal, 1 is dull as wood
    Modulation fm;                   ///< a multiple of the pitch, and the phase swing in radians
    Modulation vibrato;              ///< hertz, semitones
    Modulation tremolo;              ///< hertz, share of the level

    Sweep lowpass;
    Sweep bandpass;
    Sweep highpass;
    float resonance = Filter::kFlat;

    float attack = 0.001f;  ///< seconds
    float hold = 0;         ///< seconds
    float decay = 0.2f;     ///< seconds to fall by 60 dB
    float drive = 0;        ///< 0 is clean, 2 warm, 10 torn

    Repeat repeat;
};

/// Renders a layer with a peak of 1, so that the gains in a recipe compare directly.
/// `transpose` shifts the pitch and the filters, in semitones. The seed decides all that is random.
Waveform Synthesize(const SynthLayer& layer, float transpose, std::uint32_t seed);

}  // namespace zentrox::bake
