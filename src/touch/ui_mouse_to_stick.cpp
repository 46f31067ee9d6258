/*
 * Draws the mouse as a stick and decides whether the system's cursor or the drawn one is seen.
 * Each late frame either places the cursor by the captured stick's push or eases it back to the
 * real mouse. Positions are kept in units of the default resolution's height and become pixels
 * only when drawn. _virtualPos and _virtualLerp carry the last stick place over into the easing.
 */
#include "touch/ui_mouse_to_stick.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "input/control_manager.h"
#include "menus/widgets/util_ui.h"

namespace zentrox {
namespace {

// Counted per frame and not by time, so the way back takes about ten frames at any frame rate.
constexpr float kEasePerFrame = 0.1f;

float PixelsPerUnit() { return static_cast<float>(Screen::height()) / UtilUI::defaultResolution.y; }

}  // namespace

REGISTER_COMPONENT(UIMouseToStick);

void UIMouseToStick::ListFields(FieldList& fields) {
    fields.Add("_cursor", _cursor);
    fields.Add("_areaRoot", _areaRoot);
    fields.Add("_circle", _circle);
    fields.Add("_direction", _direction);
    fields.Add("_LR", _LR);
    fields.Add("_limits", _limits);
}

void UIMouseToStick::OnStart() {
    // A copy of its own, so that setting _Direction does not turn other images that share the
    // material.
    _material = _direction->material()->Clone();
    _direction->SetMaterial(_material);
    SetLR(2);
}

void UIMouseToStick::SetLR(int side) {
    for (int i = 0; i < std::ssize(_LR); ++i) {
        _LR[i]->SetActive(i == side);
    }
}

// The height is fixed and the width follows the screen's shape: for a default height of 1080, a
// 2400 by 1080 screen gives (1200, 540).
Vector2 UIMouseToStick::center() {
    const float height = UtilUI::defaultResolution.y;
    const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 16.0f / 9;
    return {aspect * height / 2, height / 2};
}

Vector2 UIMouseToStick::cursorPos() const {
    const Vector3 pixels = _cursor->position();
    return Vector2{pixels.x, pixels.y} / PixelsPerUnit();
}

Vector2 UIMouseToStick::MousePos() { return Input::mousePosition() / PixelsPerUnit(); }

// The stick is the mouse's own, which the controls read: this only draws it.
bool UIMouseToStick::isStickMode() { return ControlManager::Instance()->mouseStick().isCaptured(); }

void UIMouseToStick::OnLateFrame() {
    const bool isMouse = ControlManager::isExists() && ControlManager::mouseAndKeyboad();
    _areaRoot->SetActive(isMouse);
    // A height of 0 must stop here, since MousePos divides by a scale taken from it.
    if (!isMouse || Screen::height() <= 0) {
        _inputVector = {};
        ShowSystemCursor(true);
        return;
    }
    const Vector2 mouse = MousePos();
    const bool isStick = isStickMode();
    _circle->SetActive(isStick);
    if (isStick) {
        ShowStick(ControlManager::Instance()->mouseStick().value());
    } else {
        EaseToMouse(mouse);
    }
}

void UIMouseToStick::ShowStick(Vector2 push) {
    // With limits of 200 and a centre of (960, 540), a push of (0.5, 0) puts the cursor at (1060,
    // 540).
    _virtualPos = center() + Scale(_limits, push);
    _inputVector = push;
    _direction->transform().SetLocalScale(Vector3::one * std::min(push.magnitude(), 1.0f));
    // With x as the first argument the angle runs clockwise from up, in radians: 0 for up, a
    // quarter turn for right.
    _material->SetFloat("_Direction", std::atan2(push.x, push.y));
    DrawCursor(_virtualPos);
    // Makes the easing start from this place once the stick is released.
    _virtualLerp = 0;
}

void UIMouseToStick::EaseToMouse(Vector2 mouse) {
    _inputVector = {};
    _virtualLerp = std::min(_virtualLerp + kEasePerFrame, 1.0f);
    if (_virtualLerp >= 1) {
        // Until the easing is done, _virtualPos stays at the release point, so the blend runs from
        // there to wherever the mouse is now.
        _virtualPos = mouse;
    }
    DrawCursor(Lerp(_virtualPos, mouse, _virtualLerp));
}

// The drawn cursor stands in for the system's, which shows only where the drawn one cannot.
void UIMouseToStick::DrawCursor(Vector2 position) {
    const Vector2 pixels = position * PixelsPerUnit();
    _cursor->SetPosition({pixels.x, pixels.y, 0});
    const Vector2 screen{center().x * 2, UtilUI::defaultResolution.y};
    const bool isOnScreen = position.x >= 0 && position.y >= 0 && position.x <= screen.x && position.y <= screen.y;
    ShowSystemCursor(!isOnScreen);
}

void UIMouseToStick::ShowSystemCursor(bool shown) {
    // Calls the input layer only on a change, going by its own flag and not by the system's actual
    // state.
    if (shown != _isSystemCursorShown) {
        _isSystemCursorShown = shown;
        Input::SetCursorVisible(shown);
    }
}

}  // namespace zentrox
