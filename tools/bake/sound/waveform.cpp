/*
 * Converts between seconds, frames, decibels and gains, and edits stereo sound in place. The loops
 * take their length from the left channel, so both channels must stay equally long, which Resize
 * sees to.
 */
#include "bake/sound/waveform.h"

#include <algorithm>
#include <cmath>

namespace zentrox::bake {

std::size_t FramesIn(double seconds) {
    // Rounds to the nearest frame, and a negative time counts as 0: 0.2 seconds are 8820 frames.
    return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * kSampleRate));
}

float GainOfDecibels(float decibels) { return std::pow(10.0f, decibels / 20); }

float DecibelsOfGain(float gain) {
    // The floor keeps the logarithm finite; silence reads as -120 dB.
    constexpr float kSilence = 1e-6f;
    return 20 * std::log10(std::max(gain, kSilence));
}

float Waveform::peak() const {
    float highest = 0;
    for (std::size_t i = 0; i < frames(); ++i) {
        highest = std::max({highest, std::abs(left[i]), std::abs(right[i])});
    }
    return highest;
}

void Waveform::Resize(std::size_t frames) {
    left.resize(frames);
    right.resize(frames);
}

void Waveform::Amplify(float gain) {
    for (std::size_t i = 0; i < frames(); ++i) {
        left[i] *= gain;
        right[i] *= gain;
    }
}

void Waveform::Add(const Waveform& other, std::size_t start, float gain, float pan) {
    Resize(std::max(frames(), start + other.frames()));

    // The squares of both gains always sum to the same, so panning keeps the power. In the middle
    // both equal `gain`; at 1 the left is silent and the right is 1.41 times `gain`.
    const float leftGain = gain * std::sqrt(1 - pan);
    const float rightGain = gain * std::sqrt(1 + pan);
    for (std::size_t i = 0; i < other.frames(); ++i) {
        left[start + i] += other.left[i] * leftGain;
        right[start + i] += other.right[i] * rightGain;
    }
}

Waveform Waveform::Slice(std::size_t start, std::size_t length) const {
    Waveform slice;
    slice.Resize(length);
    // What lies past the end stays silent, so the slice always has the length asked for.
    for (std::size_t i = 0; i < length && start + i < frames(); ++i) {
        slice.left[i] = left[start + i];
        slice.right[i] = right[start + i];
    }
    return slice;
}

void Waveform::MixDownToMono() {
    for (std::size_t i = 0; i < frames(); ++i) {
        left[i] = (left[i] + right[i]) / 2;
    }
    right = left;
}

}  // namespace zentrox::bake
