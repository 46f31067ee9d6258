#pragma once

#include <span>

#include "bake/model/geometry.h"

namespace zentrox::bake {

/// A point that a curve passes through.
struct Knot {
    glm::vec3 position{0.0f};
    glm::vec2 radius{0.0f};
    bool isSharp = false;
};

/// A smooth curve through the knots, with `steps` pieces from each to the next. Radii never overshoot.
std::vector<Knot> Interpolate(const std::vector<Knot>& knots, int steps, bool isClosed);

/// A list of `[x, y]` or `[x, y, sharp]` as a curve in the plane.
std::vector<glm::vec2> ReadProfile(const Recipe& points, int steps);

/// The same, closed and anticlockwise. If `isSymmetric`, the points are its right half, and are mirrored in x.
std::vector<glm::vec2> ReadOutline(const Recipe& points, int steps, bool isSymmetric);

/// A point of a circle pushed towards a square (`squareness` above 2) or a diamond (below 2). `turn` 1 is a full lap.
glm::vec2 Superellipse(float turn, float squareness);

/// A count of pieces, which must be at least `least`.
int ReadCount(const Recipe& recipe, int fallback, int least);

/// Closed rings, each with its first point repeated last, as a surface whose u runs round them and whose v is given.
Geometry SkinRings(const std::vector<std::vector<glm::vec3>>& rings, std::span<const float> alongs);

}  // namespace zentrox::bake
