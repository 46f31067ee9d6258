/*
 * Provides repeatable noise computed from integer cells and a seed, with no stored tables or
 * state. Hash, GradientNoise and CellNoise all draw on HashBits, so a change there alters every
 * pattern built on them. The two noises wrap cells before hashing, which is how they repeat.
 */
#include "bake/paint/noise.h"

#include <cmath>

#include <glm/glm.hpp>

namespace zentrox::bake {
namespace {

uint32_t HashBits(glm::ivec3 cell, uint32_t seed) {
    // Arithmetic is unsigned, so negative cells and overflow wrap in a defined way. The final 1
    // keeps cell 0 with seed 0 from hashing to 0.
    uint32_t bits = cell.x * 0x8da6b343u + cell.y * 0xd8163841u + cell.z * 0xcb1ab31fu + seed * 0x9e3779b9u + 1;
    bits = (bits ^ (bits >> 16)) * 0x7feb352du;
    bits = (bits ^ (bits >> 15)) * 0x846ca68bu;
    return bits ^ (bits >> 16);
}

/// Three numbers from -1 to 1.
glm::vec3 HashVector(glm::ivec3 cell, uint32_t seed) {
    const uint32_t bits = HashBits(cell, seed);
    return glm::vec3(bits & 1023, (bits >> 10) & 1023, (bits >> 20) & 1023) / 511.5f - 1.0f;
}

glm::ivec3 Wrap(glm::ivec3 cell, glm::ivec3 period) {
    for (int axis = 0; axis < 3; ++axis) {
        if (period[axis] > 0) {
            // The remainder of a negative number is negative in C++, hence the second step: with
            // period 4, cell -1 gives -1, then 3.
            cell[axis] = (cell[axis] % period[axis] + period[axis]) % period[axis];
        }
    }
    return cell;
}

}  // namespace

// The 24 bits kept fit a float exactly, so the result stays below 1.
float Hash(glm::ivec3 cell, uint32_t seed) { return static_cast<float>(HashBits(cell, seed) >> 8) / (1 << 24); }

float GradientNoise(glm::vec3 position, glm::ivec3 period, uint32_t seed) {
    const glm::vec3 origin = glm::floor(position);
    const glm::vec3 offset = position - origin;
    // This curve has zero slope and curvature at 0 and 1, so neighbouring cells join without
    // creases.
    const glm::vec3 ease = offset * offset * offset * (offset * (offset * 6.0f - 15.0f) + 10.0f);
    const glm::ivec3 cells[] = {Wrap(glm::ivec3(origin), period), Wrap(glm::ivec3(origin) + 1, period)};
    const glm::vec3 weights[] = {1.0f - ease, ease};

    float sum = 0;
    // On a lattice plane in z the four far corners have weight 0, so tiles do half the work.
    const int cornerCount = offset.z == 0 ? 4 : 8;
    for (int corner = 0; corner < cornerCount; ++corner) {
        const int x = corner & 1;
        const int y = (corner >> 1) & 1;
        const int z = corner >> 2;
        const glm::vec3 gradient = HashVector({cells[x].x, cells[y].y, cells[z].z}, seed);
        sum += weights[x].x * weights[y].y * weights[z].z * glm::dot(gradient, offset - glm::vec3(x, y, z));
    }
    constexpr float kToFullRange = 2.0f;
    return sum * kToFullRange;
}

CellReading CellNoise(glm::vec3 position, glm::ivec3 period, float jitter, uint32_t seed) {
    const glm::ivec3 origin(glm::floor(position));
    const int depth = period.x > 0 ? 0 : 1;

    float nearest = INFINITY;
    float second = INFINITY;
    glm::ivec3 owner(0);
    for (int z = -depth; z <= depth; ++z) {
        for (int y = -1; y <= 1; ++y) {
            for (int x = -1; x <= 1; ++x) {
                const glm::ivec3 cell = origin + glm::ivec3(x, y, z);
                const glm::ivec3 wrapped = Wrap(cell, period);
                // The distance uses the unwrapped cell but the wrapped cell's hash, so points past
                // an edge match those on the opposite side. Jitter 0.8 places a point between 0.1
                // and 0.9 of its cell.
                glm::vec3 gap = glm::vec3(cell) + 0.5f + HashVector(wrapped, seed) * (0.5f * jitter) - position;
                gap.z *= static_cast<float>(depth);
                const float distance = glm::dot(gap, gap);
                // Must precede the update of `nearest`, whose old value may become second: with 4
                // and 9 stored, a distance of 1 leaves 1 and 4.
                second = std::min(second, std::max(distance, nearest));
                if (distance < nearest) {
                    nearest = distance;
                    owner = wrapped;
                }
            }
        }
    }
    // Another seed keeps this number independent of the point's offset.
    return {std::sqrt(nearest), std::sqrt(second), Hash(owner, seed + 1)};
}

}  // namespace zentrox::bake
