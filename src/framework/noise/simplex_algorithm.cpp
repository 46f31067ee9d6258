/*
 * Simplex noise in two and three dimensions, over gradients whose order is shuffled from the given
 * random stream. Both samplers skew the point to find its cell, then walk from the cell's base
 * corner to the opposite one, a step along one axis at a time, and add up each corner's
 * Contribution. That visits three corners in 2D and four in 3D, against the eight of a cube.
 */
#include "framework/noise/simplex_algorithm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zentrox::Noise {
namespace {

constexpr std::array<uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Permute(int index) { return kPermutation[index & 255]; }

// Rounds down for negative values too, where a cast alone would round towards zero.
int Floor(float value) { return static_cast<int>(std::floor(value)); }

/// What one corner adds to a sample: its gradient's slope, fading to nothing at the squared distance `reach`.
float Contribution(Vector3 gradient, Vector3 offset, float reach) {
    // Without the floor at zero, the even power below would make distant corners count again. An
    // offset of 0.5 along x with reach 0.5 leaves 0.25, whose fourth power is about 0.0039.
    const float weight = std::max(reach - Dot(offset, offset), 0.0f);
    return weight * weight * weight * weight * Dot(gradient, offset);
}

}  // namespace

SimplexAlgorithm::SimplexAlgorithm(RandomStream& random) {
    // Swapping changes the order of the gradients and never the set; drawing the same position
    // twice does no harm.
    for (int swaps = 0; swaps < kGradientCount; ++swaps) {
        const int first = random.Range(0, kGradientCount);
        std::swap(grad3[first], grad3[random.Range(0, kGradientCount)]);
    }
}

float SimplexAlgorithm::noise2D(Vector3 point) const {
    constexpr float kSkew = (std::numbers::sqrt3_v<float> - 1) / 2;
    constexpr float kUnskew = (3 - std::numbers::sqrt3_v<float>) / 6;

    // Skewing turns the triangular grid into squares cut along a diagonal, so that flooring finds
    // the cell. The point x = 1, z = 0.5 has a skew of about 0.549 and lands in cell 1, 1.
    const float skew = (point.x + point.z) * kSkew;
    std::array cell = {Floor(point.x + skew), Floor(point.z + skew)};
    // Both lambdas hold the cell by reference, so each call answers for the corner the walk has
    // reached. The unskew term brings the corner back to real space before it is subtracted.
    const auto offset = [&] {
        const float unskew = static_cast<float>(cell[0] + cell[1]) * kUnskew;
        return Vector3(point.x - cell[0] + unskew, point.z - cell[1] + unskew, 0);
    };
    const auto corner = [&] {
        return Contribution(grad3[Permute(cell[0] + Permute(cell[1])) % kGradientCount], offset(), 0.5f);
    };

    // The triangle's corners are reached by stepping along the longer offset first.
    const int longer = offset().x > offset().y ? 0 : 1;
    float sum = corner();
    for (int axis : {longer, 1 - longer}) {
        ++cell[axis];
        sum += corner();
    }
    // Adding 0.5 centres the result where Perlin noise has its centre, so channels can treat both
    // alike.
    return 35 * sum + 0.5f;
}

float SimplexAlgorithm::noise3D(Vector3 point) const {
    constexpr float kSkew = 1.0f / 3;
    constexpr float kUnskew = 1.0f / 6;

    const float skew = (point.x + point.y + point.z) * kSkew;
    std::array cell = {Floor(point.x + skew), Floor(point.y + skew), Floor(point.z + skew)};
    const auto offset = [&] {
        const float unskew = static_cast<float>(cell[0] + cell[1] + cell[2]) * kUnskew;
        return Vector3(point.x - cell[0] + unskew, point.y - cell[1] + unskew, point.z - cell[2] + unskew);
    };
    const auto corner = [&] {
        return Contribution(grad3[Permute(cell[0] + Permute(cell[1] + Permute(cell[2]))) % kGradientCount], offset(),
                            0.6f);
    };

    // The tetrahedron's corners are reached by stepping along the axes from the longest offset to the shortest.
    const std::array lengths = {offset().x, offset().y, offset().z};
    std::array axes = {0, 1, 2};
    // Offsets 0.1, 0.5, 0.3 sort the axes to y, z, x, so the walk visits 0,0,0, then 0,1,0, then
    // 0,1,1, then 1,1,1 relative to the cell.
    std::ranges::sort(axes, std::greater(), [&](int axis) { return lengths[axis]; });

    float sum = corner();
    for (int axis : axes) {
        ++cell[axis];
        sum += corner();
    }
    return 32 * sum + 0.5f;
}

}  // namespace zentrox::Noise
