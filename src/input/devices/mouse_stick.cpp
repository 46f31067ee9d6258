#include "input/devices/mouse_stick.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "framework/settings/configure.h"

namespace zentrox {
namespace {

constexpr float kHoldSeconds = 0.4f;  ///< how long the stick stays put after the mouse stops
constexpr float kReturnPerSecond = 2.5f;

/// At the middle sensitivity, 200 pixels make a full push.
float PushPerPixel(float sensitivity) { return Square(0.8f * sensitivity + 0.1f) / 50; }

}  // namespace

void MouseStick::Update(bool captured) {
    if (captured != _isCaptured) {
        _isCaptured = captured;
        _value = {};
        Input::SetCursorLocked(captured);
    }
    if (!captured) {
        return;
    }

    const Vector2 gain{PushPerPixel(Configure::mouseSensivityX()), PushPerPixel(Configure::mouseSensivityY())};
    const Vector2 push = Scale(Input::mouseDelta(), gain);
    _value = ClampMagnitude(_value + push, 1);

    _restTime = push == Vector2::zero ? _restTime + Time::unscaledDelta() : 0;
    if (_restTime > kHoldSeconds) {
        _value = MoveTowards(_value, Vector2::zero, kReturnPerSecond * Time::unscaledDelta());
    }
}

}  // namespace zentrox
