/*
 * Turns lists of recipe points into smooth curves, plane outlines and ringed surfaces. Points
 * become knots, a Hermite curve is run through them, and the plane readers then drop depth and
 * repeated points. Closed outlines leave here anticlockwise and without a repeated end, which
 * insetting and triangulating rely on. Rings of 3D points are skinned into a grid that also
 * records unrolled lengths.
 */
#include "bake/model/shapes/curve.h"

#include <algorithm>
#include <numbers>

namespace zentrox::bake {
namespace {

template <typename Vector>
Vector Hermite(Vector from, Vector fromSlope, Vector to, Vector toSlope, float share) {
    // Both slopes are per unit of `share`, not of distance, so callers scale them by the span's
    // length. Share 0 gives `from` and share 1 gives `to`.
    const float rest = 1 - share;
    return (from * (1 + 2 * share) + fromSlope * share) * (rest * rest) +
           (to * (1 + 2 * rest) - toSlope * rest) * (share * share);
}

/// The change from one knot to another per unit of distance.
Knot Slope(const Knot& from, const Knot& to) {
    const float distance = std::max(glm::distance(from.position, to.position), 1e-6f);
    return {(to.position - from.position) / distance, (to.radius - from.radius) / distance};
}

/// The slope at a knot between two spans. The harmonic mean is what keeps radii within their neighbours.
Knot Between(const Knot& before, const Knot& after) {
    Knot slope{(before.position + after.position) / 2.0f};
    // Slopes 1 and 3 give 1.5, below their plain mean of 2. Slopes of opposite sign, or a zero
    // one, give 0, so a widest or narrowest knot stays the extreme.
    for (int axis = 0; axis < 2; ++axis) {
        const float product = before.radius[axis] * after.radius[axis];
        slope.radius[axis] = product > 0 ? 2 * product / (before.radius[axis] + after.radius[axis]) : 0;
    }
    return slope;
}

std::vector<Knot> ReadFlatKnots(const Recipe& points, size_t least) {
    points.At(least - 1);
    std::vector<Knot> knots;
    for (const Recipe& point : points.Items()) {
        const bool isSharp = point.Items().size() > 2 && point.At(2).Choice({"smooth", "sharp"}) == 1;
        knots.push_back({.position = {point.At(0).Float(), point.At(1).Float(), 0}, .isSharp = isSharp});
    }
    return knots;
}

std::vector<glm::vec2> Flatten(const std::vector<Knot>& knots) {
    std::vector<glm::vec2> points;
    for (const Knot& knot : knots) {
        points.emplace_back(knot.position);
    }
    // Only neighbouring repeats go, as they would make edges without a direction. The last point
    // may still equal the first, which ReadOutline handles.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

}  // namespace

std::vector<Knot> Interpolate(const std::vector<Knot>& knots, int steps, bool isClosed) {
    const size_t count = knots.size();
    std::vector<Knot> curve;
    // An open curve has one span fewer than knots and needs at least one knot, or `count - 1`
    // wraps. Three smooth knots at 4 steps give 9 points open and 12 closed.
    for (size_t index = 0; index < (isClosed ? count : count - 1); ++index) {
        const Knot& from = knots[index];
        const Knot& to = knots[(index + 1) % count];
        const Knot chord = Slope(from, to);
        const bool easesIn = !from.isSharp && (isClosed || index > 0);
        const bool easesOut = !to.isSharp && (isClosed || index + 2 < count);
        const Knot start = easesIn ? Between(Slope(knots[(index + count - 1) % count], from), chord) : chord;
        const Knot end = easesOut ? Between(chord, Slope(to, knots[(index + 2) % count])) : chord;

        const float length = glm::distance(from.position, to.position);
        // Between two sharp knots both slopes equal the chord, which makes the span straight, so
        // one piece is enough.
        const int pieces = from.isSharp && to.isSharp ? 1 : steps;
        for (int piece = 0; piece < pieces; ++piece) {
            const float share = static_cast<float>(piece) / static_cast<float>(pieces);
            curve.push_back({Hermite(from.position, start.position * length, to.position, end.position * length, share),
                             Hermite(from.radius, start.radius * length, to.radius, end.radius * length, share)});
        }
    }
    if (!isClosed) {
        curve.push_back(knots.back());
    }
    return curve;
}

std::vector<glm::vec2> ReadProfile(const Recipe& points, int steps) {
    return Flatten(Interpolate(ReadFlatKnots(points, 2), steps, false));
}

std::vector<glm::vec2> ReadOutline(const Recipe& points, int steps, bool isSymmetric) {
    std::vector<Knot> knots = ReadFlatKnots(points, isSymmetric ? 2 : 3);
    // Walks back from the last point so that the mirrored half leads round to the start. Points on
    // the axis are their own image and are not doubled: (0, 1), (1, 0), (0, -1) gain only (-1, 0).
    for (size_t index = isSymmetric ? knots.size() : 0; index-- > 0;) {
        Knot image = knots[index];
        image.position.x = -image.position.x;
        if (image.position.x != 0) {
            knots.push_back(image);
        }
    }
    std::vector<glm::vec2> outline = Flatten(Interpolate(knots, steps, true));
    if (outline.front() == outline.back()) {
        outline.pop_back();
    }

    // Sums to twice the signed area, positive for an anticlockwise outline; a unit square gives 2
    // or -2.
    float area = 0;
    for (size_t index = 0; index < outline.size(); ++index) {
        area += Cross(outline[index], outline[(index + 1) % outline.size()]);
    }
    if (area == 0) {
        points.Fail("the outline encloses nothing");
    }
    if (area < 0) {
        // Reversing after the first point keeps the outline's start, and so the seam, in place.
        std::reverse(outline.begin() + 1, outline.end());
    }
    return outline;
}

glm::vec2 Superellipse(float turn, float squareness) {
    const double angle = 2 * std::numbers::pi * turn;
    const glm::vec2 circle(std::cos(angle), std::sin(angle));
    // Scales the circle's point until |x|^n + |y|^n is 1, keeping its direction. At turn 0.125
    // both coordinates are 0.71 for n = 2, 0.84 for 4 and 0.5 for 1.
    const glm::vec2 powers = glm::pow(glm::abs(circle), glm::vec2(squareness));
    return circle / std::pow(powers.x + powers.y, 1 / squareness);
}

int ReadCount(const Recipe& recipe, int fallback, int least) {
    constexpr int kMostPieces = 1024;
    const int count = recipe.Int(fallback);
    if (count < least || count > kMostPieces) {
        recipe.Fail("expected " + std::to_string(least) + " to " + std::to_string(kMostPieces));
    }
    return count;
}

Geometry SkinRings(const std::vector<std::vector<glm::vec3>>& rings, std::span<const float> alongs) {
    std::vector<std::vector<Vertex>> rows;
    float travelled = 0;
    for (size_t row = 0; row < rings.size(); ++row) {
        const std::vector<glm::vec3>& ring = rings[row];
        const auto sides = static_cast<float>(ring.size() - 1);
        std::vector<float> arcs = {0};
        for (size_t index = 1; index < ring.size(); ++index) {
            arcs.push_back(arcs.back() + glm::distance(ring[index], ring[index - 1]));
            // Adds the mean gap between this ring and the one before, matched by index, so rings
            // need equal point counts. Index 0 is left out because the last point repeats it.
            travelled += row == 0 ? 0 : glm::distance(ring[index], rings[row - 1][index]) / sides;
        }
        std::vector<Vertex>& vertices = rows.emplace_back();
        for (size_t index = 0; index < ring.size(); ++index) {
            vertices.push_back({.position = ring[index],
                                .shapeUv = {static_cast<float>(index) / sides, alongs[row]},
                                .flat = {arcs[index] - arcs.back() / 2, travelled}});
        }
    }
    Geometry geometry;
    geometry.AddGrid(rows);
    return geometry;
}

}  // namespace zentrox::bake
