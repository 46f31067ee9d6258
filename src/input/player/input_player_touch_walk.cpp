/*
 * Moves the creature under touch control: it walks to keep a fighting range to its target, unless
 * a dash, a set point or the center stick takes over. `OnStep` first refreshes lock-on, requested
 * direction, range and dash direction; `forceRatio` then turns these into a force. The two share
 * `_forceRatioAcc`, which `OnStep` raises and `forceRatio` and its helper reset, so the automatic
 * walk sets in gently after an interruption. Outside the automatic layout the walk is left to
 * `InputPlayer`.
 */
#include "battle/cameras/battle_camera.h"
#include "battle/tutorial/tutorial_basic.h"
#include "creatures/body/creature_body.h"
#include "gadgets/skills/skill_interface.h"
#include "input/ai/vosk_ai.h"
#include "input/player/input_player_touch.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

// From 0 to full strength takes about three seconds (1 / 0.33).
constexpr float kForceRampPerSecond = 0.33f;
// Caps the automatic walk: with the ramp at 1 the direction is still halved.
constexpr float kAutoWalkStrength = 0.5f;
constexpr float kHyperDashPush = 0.5f;
constexpr Vector3 kIdleStruggleTorque{0.5f, 0, 0};

/// By `eDirection`, as far as that names a way.
constexpr std::array kWalkOfRequest{eDIRECTION::NONE, eDIRECTION::UP_MASK, eDIRECTION::RIGHT_MASK,
                                    eDIRECTION::LEFT_MASK, eDIRECTION::DOWN_MASK};

// Takes the length separately because projecting a slanted vector shortens it.
Vector3 Flattened(Vector3 direction, float length) {
    return ProjectOnPlane(direction, Vector3::up).normalized() * length;
}

}  // namespace

// The order matters: the requested direction is set before `autoLocalDirection()` reads it, so a
// dash that starts in this step goes the way just asked for. While the body dashes,
// `_dashDirection` is left alone here to keep the dash on course.
void InputPlayerTouch::OnStep() {
    InputPlayer::OnStep();

    if (isAutoLayout()) {
        LockOn();
        const eDirection request = activeTouch()->changeFightingRange();
        // A request outside the table keeps the direction set before, whereas entry 0 clears it.
        if (ToInt(request) < std::ssize(kWalkOfRequest)) {
            SetAutoDirection(kWalkOfRequest[ToInt(request)]);
        }
        UpdateFightingRange(request);

        // The automatic walk never asks for the stick's move, but a dash has to know its way.
        if (!_myBody->isDash()) {
            _dashDirection = CameraToLocal(autoLocalDirection());
        }
    }
    _forceRatioAcc = Clamp01(_forceRatioAcc + Time::kStepSeconds * kForceRampPerSecond);
}

// Takes over the present distance as the range to keep. With a range of 4 and a `DOWN` request, a
// distance of 4.5 widens it to 4.5, but 3.8 leaves it at 4 unless the body is in a move; `UP`
// works the other way round. Without a request, a range once set lasts until the target changes.
void InputPlayerTouch::UpdateFightingRange(eDirection request) {
    const Ref<CreatureBody> target = currentTarget();
    // Stores the target before the early return, so that losing it is recorded too and the same
    // enemy counts as new when it comes back.
    const bool isNewTarget = std::exchange(_currentTarget, target) != target;
    if (!target || (_fightingRange > 0 && request == eDirection::NONE && !isNewTarget)) {
        return;
    }

    const float distance = Distance(_myBody->groundPoint(), target->groundPoint());
    const bool widens = request == eDirection::DOWN && distance > _fightingRange;
    const bool narrows = request == eDirection::UP && distance < _fightingRange;
    if (isNewTarget || request == eDirection::INVARID || widens || narrows || _myBody->AnyMove()) {
        _fightingRange = distance;
    }
}

// Goes through the sources by rank and returns the first that applies. Dashing returns the stored
// direction directly, without a charging skill's adjustment.
Vector3 InputPlayerTouch::forceRatio() {
    if (!isAutoLayout() || Tutorial::HasProhibitWalk(ePROHIBIT_WALK::AUTO)) {
        return AdjustedBySkill(InputPlayer::forceRatio());
    }
    if (isDash() || _myBody->isDash()) {
        _forceRatioAcc = 0;
        return _dashDirection;
    }

    const UITouchToStick& touch = *activeTouch();
    if (Vector3 point; touch.CustomTargetPosition(point)) {
        return AdjustedBySkill(m_VoskAi->SetMoveTargetPosition(point, _myBody->groundPoint()));
    }
    if (const Vector2 stick = touch.GetStick(ToInt(eTouchType::Center)); stick != Vector2::zero) {
        // Restarts the ramp, so that the creature does not jump to full automatic speed when the
        // stick is let go.
        _forceRatioAcc = 0;
        return AdjustedBySkill(CameraToLocal({stick.x, 0, stick.y}));
    }
    return AutoWalkForce(touch);
}

Vector3 InputPlayerTouch::AutoWalkForce(const UITouchToStick& touch) {
    if (touch.changeFightingRange() == eDirection::INVARID || !m_VoskAi->targetBodyExist()) {
        return {};
    }
    // The stick is at zero here, so a touch on the center means a resting finger: it holds the
    // creature still and restarts the ramp. The return above leaves the ramp running.
    if (touch.IsTouchActive(eTouchType::Center) || !TutorialBasic::canMove()) {
        _forceRatioAcc = 0;
        return {};
    }
    // Stays true for a few steps after a reset: the ramp gains 0.33 of a step's length each time,
    // so it is at 0.99 after three steps and past the limit after four.
    const bool hasJustBegun = _forceRatioAcc < Time::kStepSeconds;
    const Vector3 direction = m_VoskAi->CalcDirection(_fightingRange, false, hasJustBegun);
    return AdjustedBySkill(direction * (_forceRatioAcc * kAutoWalkStrength));
}

Vector3 InputPlayerTouch::AdjustedBySkill(Vector3 force) const {
    if (const Ref<ISkill> skill = chargingSkill()) {
        skill->AiForceRatio(force);
    }
    return force;
}

bool InputPlayerTouch::GetJoyconMoveDirection(Vector3& direction) {
    if (!isAutoLayout()) {
        return InputPlayer::GetJoyconMoveDirection(direction);
    }
    // Records the way for a dash but returns false, so `moveLocalInput` does not take it for a
    // stick move and clear `_autoDirection`.
    direction = _dashDirection = CameraToLocal(autoLocalDirection());
    return false;
}

// Goes through world space: out by the camera's rotation, in by the body's inverse. With an
// upright body and a camera looking 60 degrees down, a forward push of 1 would keep just 0.5 along
// the ground, so its length is restored. Without a camera the vector passes unchanged.
Vector3 InputPlayerTouch::CameraToLocal(Vector3 vector) const {
    if (!battleCamera()) {
        return vector;
    }
    return Flattened(_myBody->cachedInvRot() * (battleCamera()->transform().rotation() * vector), vector.magnitude());
}

bool InputPlayerTouch::isDash() {
    const Ref<UITouchToStick> touch = activeTouch();
    if (!touch) {
        return InputPlayer::isDash();
    }
    const Ref<ISkill> skill = chargingSkill();
    // A charging skill may force or forbid the dash; its wish to jump is not used here.
    if (bool dash = false, jump = false; skill && skill->AiDash(dash, jump)) {
        return dash;
    }
    // In hyper mode a firm push is enough: 0.6 on the center stick dashes, exactly 0.5 does not.
    return touch->isDash() || (_myBody->isHyper() && touch->IsTouchActive(eTouchType::Center) &&
                               touch->GetStickValue(eTouchType::Center).magnitude() > kHyperDashPush);
}

bool InputPlayerTouch::isJumping() { return (activeTouch() && activeTouch()->isJump()) || InputPlayer::isJumping(); }

// Under touch control the caller's value stays as it is; the dash takes its way from
// `_dashDirection`.
void InputPlayerTouch::GetDashDirection(Vector3& direction) {
    if (!activeTouch()) {
        InputPlayer::GetDashDirection(direction);
    }
}

bool InputPlayerTouch::wallChange() { return activeTouch() ? activeTouch()->wallChange() : InputPlayer::wallChange(); }

bool InputPlayerTouch::doResurrect() { return activeTouch() || InputPlayer::doResurrect(); }

Vector3 InputPlayerTouch::riseupDirection() const {
    if (!activeTouch() || !battleCamera()) {
        return {};
    }
    // The drag lies in the screen's plane, so an upward one gets its way along the ground from the
    // camera's tilt. The result is as long as the drag is fast.
    const Vector2 drag = activeTouch()->GetStickVelocity(0);
    return Flattened(battleCamera()->realCameraRotation() * Vector3{drag.x, drag.y, 0}, drag.magnitude());
}

void InputPlayerTouch::GetStruggleTorque(Vector3& torque) {
    if (!activeTouch()) {
        InputPlayer::GetStruggleTorque(torque);
        return;
    }
    // The axis is level and at right angles to the drag, so the torque tips the body's top the way
    // the finger moves: a drag of (0, 0, 2) gives (2, 0, 0).
    torque = Cross(Vector3::up, riseupDirection());
    // Without a drag the creature still rocks about its own x axis at half strength. A slow drag
    // of 0.3 is raised to 1, and faster ones keep their size.
    if (torque == Vector3::zero) {
        torque = transform().rotation() * kIdleStruggleTorque;
    } else if (torque.magnitude() < 1) {
        torque = torque.normalized();
    }
}

}  // namespace zentrox
