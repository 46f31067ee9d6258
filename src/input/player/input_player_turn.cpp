/*
 * Works out how the player's creature and camera turn. Turning comes from arms pushed past their
 * reach, from lock-on and from the camera's heading; `CalcTorque` merges the three, and
 * `torqueRatio` caches the result for its readers. Lock-on links the two halves: `UpdateLockOn`
 * takes it, while a camera reset, a manual camera turn or an arm turn can drop it. `_camResetting`
 * keeps it from being taken again too early.
 */
#include "battle/cameras/battle_camera.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "framework/math/math.h"
#include "input/ai/vosk_ai.h"
#include "input/control_manager.h"
#include "input/player/input_player.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

constexpr float CAMRESET_DURATION = 3;  ///< seconds
constexpr float kFullTurnDegrees = 60;  ///< from this far off, the body turns as hard as it can
constexpr float kHardPush = 0.5f;
constexpr float kFaintPush = 0.1f;

bool MayTurn() { return !Tutorial::HasProhibitWalk(ePROHIBIT_WALK::ROT); }

/// How far, and to which side, two sticks that agree have driven the arms past their reach.
float SideOverreach(const ArmController& arms, float leftStick, float rightStick) {
    const ArmSettings& left = arms.armSettings(0);
    const ArmSettings& right = arms.armSettings(1);
    // The product tests side and strength at once: 0.8 and 0.8 give 0.64 and pass, 0.7 and 0.7
    // give 0.49 and fail, and sticks pushed apart give a negative number. A shoulder trigger on
    // either arm rules the turn out.
    if (left.shoulderTrigger || right.shoulderTrigger || leftStick * rightStick <= kHardPush) {
        return 0;
    }

    const float leftPush = Math::GetMajor(Math::Thresould(leftStick, kHardPush), left.cutoutRatio.x);
    const float rightPush = Math::GetMajor(Math::Thresould(rightStick, kHardPush), right.cutoutRatio.x);
    if (leftPush * rightPush < kFaintPush) {
        return 0;
    }
    const float side = Sign(leftPush);
    // Multiplying by `side` lets one maximum serve both directions: cutouts of -0.3 and -0.6 on
    // the negative side become 0.3 and 0.6, and the result is -0.6. A cutout to the other side
    // counts as 0.
    return side * std::max({0.0f, side * left.cutoutRatio.x, side * right.cutoutRatio.x});
}

}  // namespace

// Holding both buttons keeps the timer full and lock-on off. If one is released first, the timer
// waits at its full value until the other is up too; once it has started to run down, a single
// button no longer stops it.
void InputPlayer::UpdateCameraReset() {
    const bool left = IsHeld(eBUTTONS::LStick);
    const bool right = IsHeld(eBUTTONS::RStick);
    if (left && right) {
        SetLockOn(false);
        _camResetting = CAMRESET_DURATION;
    } else if (left == right || _camResetting < CAMRESET_DURATION) {
        _camResetting = std::max(0.0f, _camResetting - Time::delta());
    }
}

// Locks on if the camera passes the check, or else the body, but the body counts just while the
// player is not turning the camera by hand. Otherwise lock-on would pull against that turn.
void InputPlayer::UpdateLockOn() {
    if (lockOn() || _camResetting > 0) {
        return;
    }
    SetLockOn((_camera && m_VoskAi->CheckLockon(_camera->transform())) ||
              (manualInputRotY() == 0 && m_VoskAi->CheckLockon(transform())));
}

void InputPlayer::DropLockOnIfTurningAway(float turn) {
    if (lockOn() && currentTarget() && !m_VoskAi->CheckLockon(turn, kLockOnAngle)) {
        SetLockOn(false);
    }
}

// Both buttons together cancel to 0, so the chord for the camera reset does not turn the camera.
float InputPlayer::manualInputRotY() {
    return static_cast<float>(IsHeld(eBUTTONS::RStick)) - static_cast<float>(IsHeld(eBUTTONS::LStick));
}

float InputPlayer::inputCamRotY() {
    // With easy control, an arm turn makes the camera follow the body's heading, ahead of manual
    // input and lock-on.
    if (ControlManager::IsEasyControl(_playerId) && armRotY() != 0) {
        return m_VoskAi->CameraTurnToward(ProjectOnPlane(transform().forward(), Vector3::up));
    }

    const float manual = manualInputRotY();
    const Ref<CreatureBody> target = currentTarget();
    if (manual != 0 || !target || !lockOn()) {
        // May run with a `manual` of 0, but then lock-on or the target is absent and the call
        // changes nothing.
        DropLockOnIfTurningAway(manual);
        return manual;
    }
    return m_VoskAi->CameraTurnToward(target->groundPoint() - _myBody->groundPoint());
}

Vector3 InputPlayer::lookDirection() {
    return battleCamera() ? battleCamera()->transform().forward() : InputAi::lookDirection();
}

// Nonzero just when both arms move the same way vertically and both are cut off below. Cutouts of
// -0.5 and -0.8 give -0.4, so the result is never positive.
float InputPlayer::CalcArmRotX() const {
    const float left = _armController->armSettings(0).cutoutRatio.y;
    const float right = _armController->armSettings(1).cutoutRatio.y;
    const bool moveTogether = _arms[0].armInputCache.y * _arms[1].armInputCache.y >= kFaintPush;
    return moveTogether && left < 0 && right < 0 ? -left * right : 0;
}

float InputPlayer::CalcArmRot() {
    // With easy control stick 0 does the walking, so stick 1 stands in for both arms. Its product
    // is then a square: 0.8 passes as 0.64, 0.7 does not.
    const int leftArmStick = ControlManager::IsEasyControl(_playerId) ? 1 : 0;
    const float overreach = SideOverreach(*_armController, Stick(leftArmStick).x, Stick(1).x);

    float sign = Sign(overreach);
    float magnitude = std::abs(overreach);
    if (const Ref<UITouchToStick> touch = UITouchToStick::ActiveFor(_playerId)) {
        // Runs even without overreach and may change both values, so the faint-push and tutorial
        // checks have to follow it.
        touch->CalcArmRotY(sign, magnitude);
    }
    if (magnitude < kFaintPush || !MayTurn()) {
        return 0;
    }
    DropLockOnIfTurningAway(sign * magnitude);
    return sign * magnitude;
}

// `CalcTorque` changes `_armRotRatio` and `_baseAutoRot`, so readers share one cached result
// instead of running it again.
Vector3 InputPlayer::torqueRatio() {
    return torqueCache.Get([&] { return CalcTorque(); });
}

float InputPlayer::legRotY() {
    // Eases an automatic turn as it nears its goal: 30 degrees off gives half of the torque, 60 or
    // more all of it. Turns made with the arms are not scaled.
    const float share = _baseAutoRot ? Clamp01(m_VoskAi->rotAngleDiff() / kFullTurnDegrees) : 1;
    return torqueRatio().y * share;
}

// An arm turn outranks the pull of lock-on and merges with it just when both point the same way.
// The pull acts alone when the arms ask for no turn and none is punching.
Vector3 InputPlayer::CalcTorque() {
    _baseAutoRot = false;
    float turn = 0;
    if (_armRot != 0 && MayTurn()) {
        _armRotRatio = Clamp(_armRot, -1, 1);
        turn = _armRot;
    }

    // The qualified call matters: `torqueRatio()` by itself would lead back through the cache into
    // this method.
    const Vector3 toTarget = lockOn() ? InputAi::torqueRatio() : Vector3::zero;
    if (turn * toTarget.y > 0) {
        turn = Math::GetMajor(turn, toTarget.y);
    } else if (turn == 0 && lockOn() && !_armController->IsAnyArmPunching()) {
        _baseAutoRot = true;
        // After an arm turn, a pull back to the other side returns gradually. With `_armRotRatio`
        // at 0.75, a pull of -0.4 counts as -0.1, and it grows as the ratio fades; a pull to the
        // same side counts in full.
        turn = toTarget.y * _armRotRatio > 0 ? toTarget.y : toTarget.y * (1 - std::abs(_armRotRatio));
    }

    _armRotRatio = Math::Smooth(_armRotRatio, 0, Time::kStepSeconds);
    return {toTarget.x, TurnTowardCamera(turn), toTarget.z};
}

float InputPlayer::TurnTowardCamera(float turn) const {
    if (!_camera || _camera->baseYRot() == -kMaxFloat) {
        return turn;
    }
    const Quaternion relative = _camera->GetMoveRotation(_myBody->cachedUp()).inverse() * _myBody->cachedRot();
    const float yaw = Math::NormalizeAngle(relative.eulerAngles().y);
    // The camera's heading joins in just when it does not oppose the turn. A body 30 degrees off
    // adds a candidate of -0.5 to a turn of 0, but a turn of 0.4 leads further away and stays as
    // it is.
    return turn == 0 || turn * yaw < 0 ? Math::GetMajor(turn, Clamp(-yaw / kFullTurnDegrees, -1, 1)) : turn;
}

}  // namespace zentrox
