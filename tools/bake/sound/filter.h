#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bake/sound/waveform.h"

namespace zentrox::bake {

/// A two-pole state-variable filter, which stays stable while its frequency is swept.
class Filter {
public:
    enum class Kind { LowPass, BandPass, HighPass };

    static constexpr float kFlat = 0.707f;  ///< the resonance that leaves no peak at the cut-off

    explicit Filter(Kind kind, float hertz = 1000, float resonance = kFlat) : _kind(kind), _damping(1 / resonance) {
        Tune(hertz);
    }

    void Tune(float hertz) {
        constexpr float kHighest = 0.45f * kSampleRate;
        _step = std::tan(std::numbers::pi_v<float> * std::min(hertz, kHighest) / kSampleRate);
    }

    float Process(float input) {
        const float band = (_bandState + _step * (input - _lowState)) / (1 + _step * (_step + _damping));
        const float low = _lowState + _step * band;
        _bandState = 2 * band - _bandState;
        _lowState = 2 * low - _lowState;

        if (_kind == Kind::LowPass) {
            return low;
        }
        return _kind == Kind::BandPass ? band * _damping : input - band * _damping - low;
    }

    /// Runs a fresh copy of this filter over each channel.
    void Apply(Waveform& sound) const {
        Filter left = *this;
        Filter right = *this;
        for (std::size_t i = 0; i < sound.frames(); ++i) {
            sound.left[i] = left.Process(sound.left[i]);
            sound.right[i] = right.Process(sound.right[i]);
        }
    }

private:
    Kind _kind;
    float _damping;
    float _step = 0;
    float _bandState = 0;
    float _lowState = 0;
};

}  // namespace zentrox::bake
