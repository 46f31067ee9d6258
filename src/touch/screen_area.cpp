/*
 * Scales reference units and canvas positions to pixels, and tests touches against circles and
 * squares whose size follows the screen.
 */
#include "touch/screen_area.h"

#include "engine/platform/screen.h"

namespace zentrox {

Vector2 ScreenArea::GetScaledPos(Vector2 pos) { return Scale(GetRatio(pos), Screen::size()); }

Vector2 ScreenArea::CanvasPosToScreenPos(Vector2 pos, Vector2 canvasSize) {
    const Vector2 size = Screen::size();
    // Whole pixels, so a width of 1125 has its middle at 562.
    const Vector2 middle{std::floor(size.x / 2), std::floor(size.y / 2)};
    return Scale({pos.x / canvasSize.x, pos.y / canvasSize.y}, size) + middle;
}

float ScreenAreaCircle::radiusScale() { return GetRatio(Screen::size()).y; }

// At 2400 by 1080 the ratios are 1.25 and 1, so a radius of 100 becomes 125 pixels. Both fields
// are worked out once, so a later change of screen size needs a new object.
ScreenAreaCircle::ScreenAreaCircle(float x, float y, float radius)
    : _center(GetScaledPos({x, y})), _radius(radius * std::max(GetRatio(Screen::size()).x, radiusScale())) {}

bool WorldPositionTochCheckCircle(Vector2 position, Vector3 center, float radius) {
    const Vector2 offset = position - ScreenArea::WorldPosToScreenPos(center);
    return offset.sqrMagnitude() < Square(radius * ScreenAreaCircle::radiusScale());
}

bool WorldPositionTochCheckSquareBottom(Vector2 position, Vector3 center, float radius) {
    const float reach = radius * ScreenAreaCircle::radiusScale();
    const Vector2 offset = position - ScreenArea::WorldPosToScreenPos(center);
    // At a height of 720, a radius of 60 reaches 40 pixels to each side and 80 up.
    return std::abs(offset.x) < reach && offset.y > 0 && offset.y < 2 * reach;
}

// Both corners are read as well as written, so the caller must set them first.
void GetWorldPositionTochCheckSquareBottomRect(Vector2& min, Vector2& max, Vector3 center, float radius) {
    const float reach = radius * ScreenAreaCircle::radiusScale();
    min = {std::min(min.x, center.x - reach), std::min(min.y, center.y)};
    max = {std::max(max.x, center.x + reach), std::max(max.y, center.y + 2 * reach)};
}

}  // namespace zentrox
