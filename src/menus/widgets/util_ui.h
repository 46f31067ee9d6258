#pragma once

#include <limits>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/core/ref.h"

namespace zentrox {

class Button;
class Canvas;
class Text;

namespace UtilUI {

inline constexpr Vector2 defaultResolution{1920, 1080};

/// 1 on a 16:9 screen, and more on a wider one.
float Aspect16_9_WidthScale();
/// From 0 at 16:9 or wider to 1 at 4:3 or narrower.
float Aspect4_3Ratio();
/// Canvas units for each pixel, on a canvas that keeps its height.
float ResolutionScale();

/// Where a viewport point lies on the canvas of that view, from its middle. Returns whether the point is in front of
/// the camera. With `clamp` the position stays inside the edges, and on the bottom one for a point behind.
bool CalcLocalPos(Vector3 viewport, const Canvas& canvas, bool clamp, Vector3& position, bool& clamped);
bool CalcLocalPos(Vector3 viewport, const Canvas& canvas, bool clamp, Vector3& position);

/// Keeps an animated button lit even without the focus.
void SetButtonHighlights(Button& button, bool highlight);

/// A number on screen that is written only when it changes.
class IntText {
public:
    IntText() = default;
    explicit IntText(Ref<Text> text, std::string postFix = {}) : _text(text), postFix(std::move(postFix)) {}

    /// Returns by how much the number has changed.
    int64_t SetInt(int value);
    const Ref<Text>& text() const { return _text; }

private:
    Ref<Text> _text;
    std::string postFix;
    int intCache = std::numeric_limits<int>::min();
};

}  // namespace UtilUI

}  // namespace zentrox
