/*
 * Helpers for fitting UI to the screen's shape, placing markers over points in the world, and
 * updating buttons and numbers. The scale functions read the current screen size on each call, so
 * their results should not be kept across a resize.
 */
#include "menus/widgets/util_ui.h"

#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/text.h"

namespace zentrox::UtilUI {
namespace {

constexpr float kWideAspect = 16.0f / 9;
constexpr float kNarrowAspect = 4.0f / 3;
constexpr float kEdgeMargin = 50;  ///< canvas units

float Aspect() { return Screen::size().x / Screen::size().y; }

}  // namespace

float Aspect16_9_WidthScale() { return Aspect() / kWideAspect; }

// The range runs downwards, from the wide aspect to the narrow one: 16:10 is 1.6 and gives 0.4.
float Aspect4_3Ratio() { return InverseLerp(kWideAspect, kNarrowAspect, Aspect()); }

float ResolutionScale() { return defaultResolution.y / Screen::size().y; }

bool CalcLocalPos(Vector3 viewport, const Canvas& canvas, bool clamp, Vector3& position, bool& clamped) {
    // Dividing by the scale factor turns the view's pixels into canvas units.
    const Vector2 size = canvas.view().size() / canvas.scaleFactor();
    const bool isInFront = viewport.z >= 0;
    position = {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, 0};
    clamped = false;
    if (!clamp) {
        return isInFront;
    }

    const Vector2 reach = size / 2 - Vector2{kEdgeMargin, kEdgeMargin};
    if (!isInFront) {
        // A point behind the camera projects mirrored, so x is negated and y goes to the bottom
        // edge. If y lay beyond the reach, x shrinks in proportion to keep the direction: with a
        // reach of 490, (400, 980) becomes (-200, -490).
        const float shrink = position.y > reach.y ? reach.y / position.y : 1;
        position = {-position.x * shrink, -reach.y, 0};
    }
    clamped = !isInFront || std::abs(position.x) > reach.x || std::abs(position.y) > reach.y;
    position = {Clamp(position.x, -reach.x, reach.x), Clamp(position.y, -reach.y, reach.y), 0};
    return isInFront;
}

bool CalcLocalPos(Vector3 viewport, const Canvas& canvas, bool clamp, Vector3& position) {
    bool clamped = false;
    return CalcLocalPos(viewport, canvas, clamp, position, clamped);
}

void SetButtonHighlights(Button& button, bool highlight) {
    Control::Triggers triggers = button.triggers();
    triggers.normal = highlight ? "Highlighted" : "Normal";
    button.SetTriggers(std::move(triggers));
    // Replays the current state, so that the new trigger shows at once and not at the next change
    // of state.
    button.Animate(button.state());
}

int64_t IntText::SetInt(int value) {
    // The cache starts at the lowest int, so a first value of 0 is written and returns 2147483648.
    // That does not fit an int, hence the 64-bit subtraction.
    const int64_t change = int64_t{value} - std::exchange(intCache, value);
    if (change != 0) {
        _text->SetText(std::to_string(value) + postFix);
    }
    return change;
}

}  // namespace zentrox::UtilUI
