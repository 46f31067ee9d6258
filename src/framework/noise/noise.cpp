/*
 * Builds named noise fields on top of the Perlin and simplex generators. getNoise finds a channel
 * by name, getRawNoise sums its layers and shapes the result, and Sample picks the generator for
 * each layer. The channel's position in the list shifts its sampling space, so the order of
 * addChannel calls is part of the result for a given seed.
 */
#include "framework/noise/noise.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/math/random.h"

namespace zentrox::Noise {
namespace {

/// Each channel samples its own stretch of space, so that two channels do not look alike.
constexpr float kChannelSpacing = 10000;

}  // namespace

Channel::Channel(std::string name, Algorithm algorithm)
    : Channel(std::move(name), algorithm, 10, NoiseStyle::Linear, 0, 1, Edge::Smooth) {}

// Puts the threshold halfway between 0 and the maximum, whatever the minimum is.
Channel::Channel(std::string name, Algorithm algorithm, float scale, NoiseStyle style, float min, float max, Edge edge)
    : Channel(std::move(name), algorithm, scale, style, min, max, edge, max / 2) {}

Channel::Channel(std::string name, Algorithm algorithm, float scale, NoiseStyle style, float min, float max, Edge edge,
                 float threshold)
    : name(std::move(name)),
      algorithm(algorithm),
      scale(scale),
      style(style),
      min(min),
      max(max),
      edge(edge),
      edge_threshold(threshold) {}

Channel& Channel::setFractal(int layers, float lacunarity, float gain) {
    fractalEnabled = true;
    fractalsettings = {layers, lacunarity, gain};
    return *this;
}

Noise::Noise() : Noise(Random().Range(0, std::numeric_limits<int>::max())) {}

// The generators are built from _random in member order, Perlin before simplex, so swapping those
// members would change what a seed produces.
Noise::Noise(int seed) : _random(seed) {}

void Noise::addChannel(Channel added) { channel.push_back(std::move(added)); }

float Noise::getNoise(Vector3 point, std::string_view name) const {
    // Searching from the back lets a channel added later override an earlier one of the same name.
    for (int index = static_cast<int>(channel.size()) - 1; index >= 0; --index) {
        const Channel& found = channel[index];
        if (found.name != name) {
            continue;
        }
        const float value = getRawNoise(point, index);
        // The threshold is compared with the value after it has been mapped to min..max, not with
        // the bare sample.
        if (found.edge == Edge::Sharp) {
            return value > found.edge_threshold ? found.max : 0;
        }
        return value;
    }
    Log::Error("Noise channel \"{0}\" could not be found.", name);
    return 0;
}

float Noise::getRawNoise(Vector3 point, int index) const {
    const Channel& sampled = channel.at(index);
    const float shift = static_cast<float>(index) * kChannelSpacing;
    point += Vector3(shift, shift, shift);

    float total = 0;
    float amplitudes = 0;
    float frequency = 1;
    float amplitude = 1;
    // Three layers with lacunarity 2 and gain 0.5 use frequencies 1, 2, 4 and amplitudes 1, 0.5,
    // 0.25, and the sum is divided by 1.75. At least one layer is needed, or this becomes 0 / 0.
    for (int layer = 0; layer < sampled.fractalsettings.layers; ++layer) {
        total += amplitude * Sample(sampled.algorithm, point * (frequency / sampled.scale));
        amplitudes += amplitude;
        frequency *= sampled.fractalsettings.lacunarity;
        amplitude *= sampled.fractalsettings.gain;
    }

    // Linear is 0 and so means power 1; reordering the styles would change the exponents.
    const float value = std::pow(total / amplitudes, static_cast<float>(sampled.style) + 1);
    return sampled.min + value * (sampled.max - sampled.min);
}

// The divisors even out the size of the features between the kinds.
float Noise::Sample(Algorithm algorithm, Vector3 point) const {
    switch (algorithm) {
        case Algorithm::Perlin3d:
            return perlin.noise3D(point);
        case Algorithm::Simplex2d:
            // The 2D noise reads x and z, so height has no effect on it.
            return simplex.noise2D(point / 1.7f);
        case Algorithm::Simplex3d:
            return simplex.noise3D(point / 1.5f);
        case Algorithm::Marble3d:
            return std::sin(2 * point.x / 1.5f + 2 * simplex.noise3D(point / 1.5f)) * 0.5f + 0.5f;
        case Algorithm::Turbulence3d:
            // Folds the noise at its centre: 0.5 gives 0, and both 0.3 and 0.7 give 0.4.
            return std::abs(2 * perlin.noise3D(point / 1.5f) - 1);
        case Algorithm::Wood3d:
            // The remainder is taken from the nearest whole number, so it runs from -0.5 to 0.5:
            // 2.7 gives -0.3.
            return std::remainder(10 * simplex.noise3D(point / 1.4f), 1.0f);
    }
    return 0;
}

}  // namespace zentrox::Noise
