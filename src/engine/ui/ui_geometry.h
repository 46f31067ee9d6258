#pragma once

#include "engine/core/fields.h"

namespace zentrox {

/// A place in a rectangle, from (0, 0) at its bottom left to (1, 1) at its top right. Content writes `[x, y]` or one of
/// TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom and BottomRight.
struct Anchor : Vector2 {
    constexpr Anchor(Vector2 place = {0.5f, 0.5f}) : Vector2(place) {}
};

/// Distances in from the four sides. Content writes one number, `[sides, topAndBottom]` or `[left, top, right,
/// bottom]`.
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    Vector2 total() const { return {left + right, top + bottom}; }
    Rect Shrink(Rect rect) const;

    bool operator==(const Insets&) const = default;
};

DECLARE_FIELD_CODEC(Anchor);
DECLARE_FIELD_CODEC(Insets);

constexpr Rect RectAt(Vector2 min, Vector2 size) { return {min.x, min.y, size.x, size.y}; }

/// The point at `share` of the way across a rectangle.
constexpr Vector2 PointIn(Rect rect, Vector2 share) { return rect.min() + Scale(rect.size(), share); }

/// Of no width or height when the two do not meet.
Rect Overlap(Rect a, Rect b);
/// Whether the two share some of their area; rectangles that only touch do not.
bool Meet(Rect a, Rect b);

}  // namespace zentrox
