/*
 * Sums mouse movement into a stick position within the unit circle, starting again from the centre
 * whenever capture begins or ends.
 */
#include "input/devices/mouse_stick.h"

#include "engine/input/input.h"
#include "framework/settings/configure.h"

namespace zentrox {
namespace {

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
    // Clamping the sum rather than the movement lets a move back take effect at once, with no
    // overshoot to undo.
    _value = ClampMagnitude(_value + Scale(Input::mouseDelta(), gain), 1);
}

}  // namespace zentrox
