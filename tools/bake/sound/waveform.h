#pragma once

#include <cstddef>
#include <vector>

namespace zentrox::bake {

constexpr int kSampleRate = 44100;  ///< frames a second, for everything that is baked

/// The samples of one channel; full scale is 1.
using Samples = std::vector<float>;

std::size_t FramesIn(double seconds);
float GainOfDecibels(float decibels);
float DecibelsOfGain(float gain);

/// A stretch of stereo sound.
struct Waveform {
    Samples left;
    Samples right;

    std::size_t frames() const { return left.size(); }
    float peak() const;

    /// Cuts the end off, or pads it with silence.
    void Resize(std::size_t frames);
    void Amplify(float gain);

    /// Mixes another sound in from a frame on, growing to hold it. `pan` runs from -1 (left) to 1 (right).
    void Add(const Waveform& other, std::size_t start = 0, float gain = 1, float pan = 0);

    Waveform Slice(std::size_t start, std::size_t frames) const;
    void MixDownToMono();
};

}  // namespace zentrox::bake
