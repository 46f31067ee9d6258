#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

/// Converts between reference units, in which the touch layouts are measured, and pixels from the bottom left.
class ScreenArea {
public:
    static constexpr Vector2 referenceResolution{1920, 1080};

    static Vector2 GetRatio(Vector2 pos) { return {pos.x / referenceResolution.x, pos.y / referenceResolution.y}; }
    static Vector2 GetScaledPos(Vector2 pos);
    /// `pos` is measured from the middle of a canvas of that size, which is stretched over the screen.
    static Vector2 CanvasPosToScreenPos(Vector2 pos, Vector2 canvasSize);
    /// On a canvas that covers the screen, world space is pixels already.
    static Vector2 WorldPosToScreenPos(Vector3 pos) { return {pos.x, pos.y}; }
};

/// A round area, whose radius grows with the longer side of the screen.
class ScreenAreaCircle : public ScreenArea {
public:
    /// Pixels for each reference unit, by the screen's height.
    static float radiusScale();

    /// In reference units.
    ScreenAreaCircle(float x, float y, float radius);

    bool Contains(Vector2 pos, float ratio = 1) const { return Distance(pos, _center) < _radius * ratio; }

private:
    Vector2 _center;
    float _radius;
};

// These test a touch, in pixels, against a widget's world position and a radius in reference units. Edges are outside.

bool WorldPositionTochCheckCircle(Vector2 position, Vector3 center, float radius);
/// The square stands on the widget's position, and its sides are two radii long.
bool WorldPositionTochCheckSquareBottom(Vector2 position, Vector3 center, float radius);
/// Widens a rectangle to take in that square.
void GetWorldPositionTochCheckSquareBottomRect(Vector2& min, Vector2& max, Vector3 center, float radius);

}  // namespace zentrox
