/*
 * Drives two HUD marks: an arrow for the way a creature walks and a circle that spins as it turns.
 * The setters choose visibility, angle and mirroring when they are called, and OnFrame then swaps
 * the sprite and animation and advances the spin. OnFrame also hides both marks while the HUD is
 * hidden, and showing them again takes another call to a setter.
 */
#include "touch/ui_move_direction.h"

#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "framework/settings/configure.h"
#include "input/control_manager.h"
#include "touch/ui_mouse_to_stick.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(UIMoveDirection);

void UIMoveDirection::ListFields(FieldList& fields) {
    fields.Add("_image", _image);
    fields.Add("_sprites", _sprites);
    fields.Add("_animator", _animator);
    fields.Add("_rotYCircle", _rotYCircle);
}

void UIMoveDirection::SetDirectionAnalog(Vector3 direction) {
    const bool isManual = UITouchToStick::battleScreenMode() == UITouchToStick::ScreenMode::Vosk;
    _image->SetEnabled(isManual && direction != Vector3::zero && !Configure::hideHud());
    // The ground's x and z become the screen's right and up: (1, 0, 1) gives 45 degrees. A zero
    // direction hides the arrow above.
    SetDirectionAngle(std::atan2(direction.z, direction.x) * kRadToDeg);
}

void UIMoveDirection::SetJumpingDirection(eDIRECTION direction) {
    const bool isSideways = HasFlag(direction, eDIRECTION::RIGHT_MASK | eDIRECTION::LEFT_MASK);
    // Straight directions fall through and keep the present angle. Up-right gives 45, up-left 135,
    // down-right -45 and down-left -135.
    if (isSideways && HasFlag(direction, eDIRECTION::UP_MASK | eDIRECTION::DOWN_MASK)) {
        const float tilt = HasFlag(direction, eDIRECTION::RIGHT_MASK) ? 45 : 135;
        SetDirectionAngle(HasFlag(direction, eDIRECTION::UP_MASK) ? tilt : -tilt);
    }
}

void UIMoveDirection::SetDirectionAngle(float degrees) const {
    _image->transform().SetLocalEulerAngles({0, 0, degrees});
}

// The mouse's turn is shown by the mouse stick's marks, and not by the circle.
void UIMoveDirection::SetRotY(float rotY) {
    constexpr float kFastestSpin = 4;
    const eControlDevice device = ControlManager::controlDevice();
    const bool isShown = device == eControlDevice::Pad || device == eControlDevice::Touch;
    if (!isShown) {
        if (const Ref<UIMouseToStick> stick = UIMouseToStick::Instance()) {
            stick->SetLR(rotY > 0 ? 1 : (rotY < 0 ? 0 : 2));
        }
    }
    _rotYCircle->object().SetActive(isShown && rotY != 0 && !Configure::hideHud());
    // At 0 the last spin is kept, so rotY() still returns it, but the circle is off and does not
    // move. A turn of 10 is held to 4, and one of -0.5 stays and mirrors the circle.
    if (rotY != 0) {
        _rotYCircle->SetLocalScale({Sign(rotY), 1, 1});
        _rotY = Clamp(rotY, -kFastestSpin, kFastestSpin);
    }
}

void UIMoveDirection::SetDirection(eBUTTONS button, float rotY, bool side) {
    Transform& arrow = _image->transform();
    // Returns before the button is stored, so currentAutoDirection() keeps the last one shown.
    if (button == eBUTTONS::Num) {
        _image->SetEnabled(false);
        return;
    }
    _image->SetEnabled(!Configure::hideHud());
    _currentAutoDirection = button;
    Vector3 scale = Vector3::one;
    switch (button) {
        case eBUTTONS::DirecLeft:
            arrow.SetLocalRotation(Quaternion::identity);
            // Mirrored and not turned by 180 degrees, which would also put the picture upside
            // down.
            scale.x = -1;
            scale.y = side && rotY < 0 ? -1 : 1;
            break;
        case eBUTTONS::DirecRight:
            arrow.SetLocalRotation(Quaternion::identity);
            scale.y = side && rotY > 0 ? -1 : 1;
            break;
        case eBUTTONS::DirecDown:
        case eBUTTONS::DirecUp:
            SetDirectionAngle(button == eBUTTONS::DirecUp ? 90 : -90);
            // Turned by 90 degrees for up, the picture's upper side faces left on the screen; a
            // flip for a positive turn makes it face right.
            scale.y = !side && rotY > 0 ? -1 : 1;
            break;
        default:
            break;
    }
    if (arrow.localScale() != scale) {
        arrow.SetLocalScale(scale);
    }
}

void UIMoveDirection::OnFrame() {
    if (Configure::hideHud()) {
        _image->SetEnabled(false);
        _rotYCircle->object().SetActive(false);
        return;
    }
    if (_image->enabled() && creatureBody) {
        _image->SetSprite(_sprites[creatureBody->isOnGround() ? 0 : 1]);
        // A dash plays its leap once, and its end the walk again.
        if (const bool dashes = creatureBody->isDash(); dashes != _jumping && _animator) {
            _jumping = dashes;
            _animator->Play(dashes ? "jumping" : "moving");
        }
    } else {
        // Forgets the dash while the arrow is hidden, so one still under way starts "jumping"
        // again when the arrow returns.
        _jumping = false;
    }
    if (_rotYCircle->object().activeSelf()) {
        // The minus makes a positive turn run clockwise. The step is per frame: 4 degrees at 60
        // frames a second is 240 degrees a second.
        _rotYCircle->SetLocalRotation(_rotYCircle->localRotation() * Quaternion::Euler(0, 0, -_rotY));
    }
}

}  // namespace zentrox
