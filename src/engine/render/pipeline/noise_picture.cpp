#include "engine/render/pipeline/noise_picture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace zentrox {
namespace {

constexpr int kSize = 256;

float Hash(int x, int y, int period) {
    uint32_t bits = (x & (period - 1)) * 0x9e3779b1u ^ (y & (period - 1)) * 0x85ebca77u ^ period * 0xc2b2ae3du;
    bits = (bits ^ bits >> 15) * 0x2c1b3c6du;
    bits = (bits ^ bits >> 12) * 0x297a2d39u;
    return static_cast<float>((bits ^ bits >> 15) & 0xffff) / 0xffff;
}

/// Gradient noise from about -0.7 to 0.7 with `cells` cells (a power of two) across the picture, which repeats after
/// them. Each lattice point's gradient is worked out once, not once for every pixel around it.
class Lattice {
public:
    explicit Lattice(int cells) : _cells(cells) {
        for (int y = 0; y < cells; ++y) {
            for (int x = 0; x < cells; ++x) {
                const float angle = Hash(x, y, cells) * 6.2831853f;
                _gradients.push_back({std::cos(angle), std::sin(angle)});
            }
        }
    }

    float Noise(int x, int y) const {
        const int cellSize = kSize / _cells;
        const float u = (static_cast<float>(x % cellSize) + 0.5f) / static_cast<float>(cellSize);
        const float v = (static_cast<float>(y % cellSize) + 0.5f) / static_cast<float>(cellSize);
        const auto corner = [&](int right, int up) {
            const Gradient& gradient =
                _gradients[((y / cellSize + up) & (_cells - 1)) * _cells + ((x / cellSize + right) & (_cells - 1))];
            return gradient.x * (u - static_cast<float>(right)) + gradient.y * (v - static_cast<float>(up));
        };
        const auto ease = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
        return std::lerp(std::lerp(corner(0, 0), corner(1, 0), ease(u)), std::lerp(corner(0, 1), corner(1, 1), ease(u)),
                         ease(v));
    }

private:
    struct Gradient {
        float x;
        float y;
    };

    int _cells;
    std::vector<Gradient> _gradients;
};

/// The noise of every octave, from 4 cells across to 128, at every texel. Each octave repeats across the picture, and
/// the two layers read each at eleven shifted places, so working each texel out once halves the work.
class Octaves {
public:
    Octaves() {
        for (int cells = 4; cells <= kSize / 2; cells *= 2) {
            const Lattice lattice(cells);
            std::vector<float>& octave = _octaves.emplace_back(kSize * kSize);
            for (int index = 0; index < kSize * kSize; ++index) {
                octave[index] = lattice.Noise(index % kSize, index / kSize);
            }
        }
    }

    float Noise(int x, int y, int cells) const {
        return _octaves[std::countr_zero(static_cast<unsigned>(cells)) - 2]
                       [(y & (kSize - 1)) * kSize + (x & (kSize - 1))];
    }

    float Fractal(int x, int y) const {
        float sum = 0;
        float weight = 0.38f;
        for (int cells = 4; cells <= kSize / 2; cells *= 2) {
            // Shifting each octave keeps their lattices, where the noise is zero, from lining up.
            sum += Noise(x + cells * 5 + 7, y + cells * 3 + 13, cells) * weight;
            weight *= 0.76f;
        }
        return sum;
    }

    float Billows(int x, int y) const {
        float sum = Noise(x + 91, y + 37, 4) * 0.62f - 0.14f;
        float weight = 0.4f;
        for (int cells = 8; cells <= kSize / 4; cells *= 2) {
            sum += std::abs(Noise(x + cells * 7 + 5, y + cells * 11 + 3, cells)) * weight;
            weight *= 0.5f;
        }
        return sum;
    }

private:
    std::vector<std::vector<float>> _octaves;
};

uint8_t AroundGrey(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value + 0.5f, 0.0f, 1.0f) * 255));
}

}  // namespace

Picture MakeNoisePicture() {
    constexpr float kSlopeGain = 2.2f;

    const Octaves octaves;
    std::vector<float> heights;
    for (int index = 0; index < kSize * kSize; ++index) {
        heights.push_back(octaves.Fractal(index % kSize, index / kSize));
    }
    const auto height = [&](int x, int y) { return heights[(y & (kSize - 1)) * kSize + (x & (kSize - 1))]; };

    Picture picture(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            picture.at(x, y) = {
                AroundGrey(height(x, y)), AroundGrey((height(x + 1, y) - height(x - 1, y)) * kSlopeGain),
                AroundGrey((height(x, y - 1) - height(x, y + 1)) * kSlopeGain), AroundGrey(octaves.Billows(x, y))};
        }
    }
    return picture;
}

}  // namespace zentrox
