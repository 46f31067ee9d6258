/*
 * Provides small value types for a rectangle, a box and a ray. They differ at the edges: `Rect`
 * leaves out its upper ones, while `Bounds` includes all its faces.
 */
#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

/// A rectangle by its lower left corner and size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }

    // Half open, so neighbours never both claim a point on their shared edge: with x 0 and width
    // 10, 0 is inside and 10 is not. A rectangle of zero width or height contains nothing.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }

    constexpr bool operator==(const Rect&) const = default;
};

/// An axis-aligned box.
struct Bounds {
    Vector3 min;
    Vector3 max;

    static constexpr Bounds Around(Vector3 center, Vector3 size) { return {center - size / 2, center + size / 2}; }

    constexpr Vector3 center() const { return (min + max) / 2; }
    constexpr Vector3 size() const { return max - min; }
    constexpr Vector3 extents() const { return size() / 2; }
    constexpr Vector3 ClosestPoint(Vector3 point) const { return Max(min, Min(point, max)); }
    // Clamping leaves a point inside or on a face unchanged, and moves one outside.
    constexpr bool Contains(Vector3 point) const { return ClosestPoint(point) == point; }

    // Only ever grows the box, so to fit a set of points start from a box at the first of them,
    // not from a default one.
    constexpr void Enclose(Vector3 point) {
        min = Min(min, point);
        max = Max(max, point);
    }
};

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;

    // Normalizes first, so `distance` is a length whatever the size of `direction`: with (0, 0,
    // 5), a distance of 2 moves 2 along z.
    Vector3 PointAt(float distance) const { return origin + direction.normalized() * distance; }
};

}  // namespace zentrox
