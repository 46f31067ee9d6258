#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace zentrox::bake {

/// A number from 0 to 1 that depends only on its arguments.
float Hash(glm::ivec3 cell, uint32_t seed);

/// Smooth noise from about -1 to 1, with features one unit apart. It repeats along each axis whose `period` is not 0.
float GradientNoise(glm::vec3 position, glm::ivec3 period, uint32_t seed);

/// Where a position lies among points scattered one to a unit cube.
struct CellReading {
    float nearest;  ///< distance to the nearest point
    float second;   ///< distance to the next
    float random;   ///< 0 to 1, the same all over one cell
};

/// With a `period`, the points lie in the plane z = 0 and repeat along x and y. `jitter` 0 gives a regular grid.
CellReading CellNoise(glm::vec3 position, glm::ivec3 period, float jitter, uint32_t seed);

}  // namespace zentrox::bake
