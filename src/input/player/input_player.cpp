/*
 * Runs a local player's input once a step and passes hits on to the vibration motors. `OnStep`
 * first works out the arm turns, then the camera, lock-on and automatic walk, and last the dash,
 * which depends on whether the creature is moving. The button and stick readers here serve the
 * player's other methods.
 */
#include "input/player/input_player.h"

#include "battle/cameras/battle_camera.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/contact.h"
#include "input/control_manager.h"
#include "input/devices/vibration_manager.h"

namespace zentrox {

REGISTER_COMPONENT(InputPlayer);

void InputPlayer::OnStart() {
    _autoDirection = eDIRECTION::NONE;
    LockOn();
    _bodyController = GetComponent<BodyController>();
    _camera = GetComponentInChildren<IBattleCamera>(true);
    InputAi::OnStart();
    _myBody->onDown.Subscribe(this, &InputPlayer::OnDown);
}

void InputPlayer::OnStep() {
    SetArmRotX(CalcArmRotX());
    _armRot = CalcArmRot();
    // Cleared before the early return, so a dash does not outlive the controller manager.
    _dash = false;
    if (!ControlManager::isExists()) {
        return;
    }

    UpdateCameraReset();
    UpdateLockOn();
    UpdateAutoWalk();

    for (Arm& arm : _arms) {
        // `IsPunching` marks a requested punch as given, and the request ends here, one step
        // later. Ending it at once would give a second question in the same step a different
        // answer.
        if (std::exchange(arm.accelerationPunchingDone, false)) {
            arm.accelerationPunching = false;
        }
    }

    const bool isMoving = _joyconDir != Vector3::zero || _autoDirection != eDIRECTION::NONE;
    if (isMoving && ControlManager::IsEasyControl(_playerId) && ControlManager::Instance()->GetDash(_playerId)) {
        _dash = true;
    }
}

bool InputPlayer::IsHeld(eBUTTONS button) const {
    return ControlManager::isExists() && ControlManager::Instance()->GetButtonBool(_playerId, button);
}

bool InputPlayer::IsPressed(eBUTTONS button) const {
    return ControlManager::isExists() && ControlManager::Instance()->GetButtonDown(_playerId, button);
}

Vector2 InputPlayer::Stick(int stick) const {
    return ControlManager::isExists() ? ControlManager::Instance()->GetStick(_playerId, stick) : Vector2::zero;
}

void InputPlayer::OnCollideArm(int right, const Collision* collision, eVibEvent vibEvent) {
    constexpr float kFullRumbleSpeed = 10;
    if (!VibrationManager::isExists()) {
        return;
    }
    const float speed = collision ? collision->relativeVelocity.magnitude() : 0;
    // Rumble grows with the speed of the impact up to 10: a hit at 5 gives 0.5, one at 20 gives 1.
    // Without a collision it is 0, except for damage, which is always full.
    const float magnitude = vibEvent == eVibEvent::TakeDamage ? 1 : Clamp01(speed / kFullRumbleSpeed);
    VibrationManager::Instance()->VibEvent(vibEvent, _playerId, right, magnitude);
}

void InputPlayer::OnDamage(const Vector3& damage, eVibEvent vibEvent) {
    InputAi::OnDamage(damage, vibEvent);
    if (VibrationManager::isExists()) {
        VibrationManager::Instance()->VibEvent(eVibEvent::RecvPunch, _playerId, VibrationManager::kBothMotors, 1);
    }
}

}  // namespace zentrox
