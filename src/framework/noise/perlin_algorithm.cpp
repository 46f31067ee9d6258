/*
 * Gradient noise over a cubic lattice, with gradients drawn once from the given random stream. A
 * sample finds its unit cell, asks Lattice for the slope at each of the eight corners and blends
 * them along x, then y, then z. The permutation table is fixed, so the seed acts through the
 * gradients alone.
 */
#include "framework/noise/perlin_algorithm.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace zentrox::Noise {
namespace {

constexpr std::array<uint8_t, 256> kPermutation = {
    225, 155, 210, 108, 175, 199, 221, 144, 203, 116, 70,  213, 69,  158, 33,  252, 5,   82,  173, 133, 222, 139,
    174, 27,  9,   71,  90,  246, 75,  130, 91,  191, 169, 138, 2,   151, 194, 235, 81,  7,   25,  113, 228, 159,
    205, 253, 134, 142, 248, 65,  224, 217, 22,  121, 229, 63,  89,  103, 96,  104, 156, 17,  201, 129, 36,  8,
    165, 110, 237, 117, 231, 56,  132, 211, 152, 20,  181, 111, 239, 218, 170, 163, 51,  172, 157, 47,  80,  212,
    176, 250, 87,  49,  99,  242, 136, 189, 162, 115, 44,  43,  124, 94,  150, 16,  141, 247, 32,  10,  198, 223,
    255, 72,  53,  131, 84,  57,  220, 197, 58,  50,  208, 11,  241, 28,  3,   192, 62,  202, 18,  215, 153, 24,
    76,  41,  15,  179, 39,  46,  55,  6,   128, 167, 23,  188, 106, 34,  187, 140, 164, 73,  112, 182, 244, 195,
    227, 13,  35,  77,  196, 185, 26,  200, 226, 119, 31,  123, 168, 125, 249, 68,  183, 230, 177, 135, 160, 180,
    12,  1,   243, 148, 102, 166, 38,  238, 251, 37,  240, 126, 64,  74,  161, 40,  184, 149, 171, 178, 101, 66,
    29,  59,  146, 61,  254, 107, 42,  86,  154, 4,   236, 232, 120, 21,  233, 209, 45,  98,  193, 114, 78,  19,
    206, 14,  118, 127, 48,  79,  147, 85,  30,  207, 219, 54,  88,  234, 190, 122, 95,  67,  143, 109, 137, 214,
    145, 93,  92,  100, 245, 0,   216, 186, 60,  83,  105, 97,  204, 52};

// The mask keeps negative coordinates in the table, as -1 becomes 255, and makes the noise repeat
// every 256 lattice units.
int Permute(int index) { return kPermutation[index & 255]; }

// The slope is zero at 0 and 1, so neighbouring cells join without a crease. 0.25 eases to
// 0.15625.
float Ease(float x) { return x * x * (3 - 2 * x); }

}  // namespace

PerlinAlgorithm::PerlinAlgorithm(RandomStream& random) {
    for (Vector3& gradient : _gradients) {
        // A uniform height with a uniform angle spreads unit vectors evenly over the sphere: z =
        // 0.6 leaves a radius of 0.8.
        const float z = 1 - 2 * random.Value();
        const float radius = std::sqrt(1 - z * z);
        const float angle = 2 * std::numbers::pi_v<float> * random.Value();
        gradient = {radius * std::cos(angle), radius * std::sin(angle), z};
    }
}

float PerlinAlgorithm::noise3D(Vector3 point) const {
    // Floor, unlike a plain cast, puts -0.3 in cell -1 with a fraction of 0.7, so cells stay even
    // across zero.
    const int x = static_cast<int>(std::floor(point.x));
    const int y = static_cast<int>(std::floor(point.y));
    const int z = static_cast<int>(std::floor(point.z));

    const auto alongX = [&](int row, int plane) {
        return std::lerp(Lattice(x, row, plane, point), Lattice(x + 1, row, plane, point), Ease(point.x - x));
    };
    const auto alongY = [&](int plane) { return std::lerp(alongX(y, plane), alongX(y + 1, plane), Ease(point.y - y)); };
    return std::lerp(alongY(z), alongY(z + 1), Ease(point.z - z)) + 0.5f;
}

float PerlinAlgorithm::Lattice(int x, int y, int z, Vector3 point) const {
    // Nesting the lookups makes the order of the coordinates matter, so swapped coordinates do not
    // share a gradient by rule. The result stays within 0 to 255, which fits the gradient table.
    const Vector3& gradient = _gradients[Permute(x + Permute(y + Permute(z)))];
    return gradient.x * (point.x - x) + gradient.y * (point.y - y) + gradient.z * (point.z - z);
}

}  // namespace zentrox::Noise
