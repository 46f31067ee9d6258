#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/noise/perlin_algorithm.h"
#include "framework/noise/simplex_algorithm.h"

namespace zentrox::Noise {

enum class Algorithm { Perlin3d, Simplex2d, Simplex3d, Marble3d, Turbulence3d, Wood3d };

/// The power to which a channel raises its samples.
enum class NoiseStyle { Linear, Second, Third, Fourth };

/// A sharp channel answers only its maximum or 0.
enum class Edge { Smooth, Sharp };

struct FractalSettings {
    int layers = 1;
    float lacunarity = 1;  ///< frequency of a layer over that of the one before
    float gain = 1;        ///< amplitude of a layer over that of the one before
};

/// One named field of noise and how its samples are shaped.
struct Channel {
    Channel(std::string name, Algorithm algorithm);
    Channel(std::string name, Algorithm algorithm, float scale, NoiseStyle style, float min, float max, Edge edge);
    Channel(std::string name, Algorithm algorithm, float scale, NoiseStyle style, float min, float max, Edge edge,
            float threshold);

    Channel& setFractal(int layers, float lacunarity, float gain);

    std::string name;
    Algorithm algorithm;
    float scale;  ///< the size of a feature, in world units
    NoiseStyle style;
    float min;
    float max;
    Edge edge;
    float edge_threshold;
    bool fractalEnabled = false;
    FractalSettings fractalsettings;
};

/// A set of coherent-noise channels that share one seed.
class Noise {
public:
    /// Takes its seed from the game's random numbers.
    Noise();
    explicit Noise(int seed);

    void addChannel(Channel added);

    /// The value of the last channel of that name; logs an error and answers 0 when there is none.
    float getNoise(Vector3 point, std::string_view name) const;

    /// The value of a channel before its edge is applied.
    float getRawNoise(Vector3 point, int index) const;

private:
    float Sample(Algorithm algorithm, Vector3 point) const;

    RandomStream _random;
    PerlinAlgorithm perlin{_random};
    SimplexAlgorithm simplex{_random};
    std::vector<Channel> channel;
};

}  // namespace zentrox::Noise
