/*
 * Decides what each arm is ordered to do from its lit sign, its running counters and the flags
 * held while a finger stays down. PressSign and UpdateSigns settle which sign is lit, and the Get
 * functions combine that sign with the flags and the arm controller's state. Both arms live in
 * _arms, where index 0 is the left and 1 the right. For a downed player, UpdateStruggle smooths
 * the stick into one direction, which GetStruggleArmInput hands to both arms.
 */
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "touch/layouts/sign_layout.h"
#include "touch/screen_area.h"
#include "touch/touch_helpers.h"
#include "touch/widgets/touch_stick.h"

namespace zentrox {
namespace {

using eSwipeSign = UITouchToStickScreenEasy1::eSwipeSign;

constexpr std::array kSigns{eSwipeSign::Streach, eSwipeSign::Guard, eSwipeSign::Pickup, eSwipeSign::Throw};
constexpr float kSignRadius = 100;  ///< reference units
constexpr float kThrowWaitSeconds = 1;
constexpr float kDropHoldSeconds = 0.5f;  ///< holding the `Throw` sign this long lets go without a punch
constexpr float kStruggleReachSeconds = 0.5f;
constexpr float kStruggleTurnPerSecond = 10;

}  // namespace

Vector3 UITouchToStickScreenEasy1::SignPosition(eSwipeSign sign, int right) const {
    return _arms.at(right)._swipeSign[ToInt(sign)]->transform().position();
}

bool UITouchToStickScreenEasy1::IsButtonActive(eSwipeSign sign, int right) const {
    return _arms.at(right)._swipeSign.at(ToInt(sign))->object().activeSelf();
}

void UITouchToStickScreenEasy1::SetButtonActive(eSwipeSign sign, int right, bool active) const {
    _arms[right]._swipeSign[ToInt(sign)]->object().SetActive(active);
}

// None equals no entry of kSigns, so passing it puts every shown sign out. A button that is not
// active is skipped, and then only currentSign records the change.
void UITouchToStickScreenEasy1::SetButtonSign(eSwipeSign sign, int right) {
    Arm& arm = _arms.at(right);
    arm.currentSign = sign;
    for (const eSwipeSign each : kSigns) {
        if (Animator& button = *arm._swipeSign[ToInt(each)]; button.isActiveAndEnabled()) {
            button.Play(each == sign ? "loop" : "inactive");
        }
    }
}

bool UITouchToStickScreenEasy1::CheckButton(Vector2 position, int right) {
    // Where two circles overlap, the sign that comes first in kSigns wins. Hidden signs are
    // skipped, so they cannot be pressed by accident.
    const auto hit = std::ranges::find_if(kSigns, [&](eSwipeSign sign) {
        return IsButtonActive(sign, right) &&
               WorldPositionTochCheckCircle(position, SignPosition(sign, right), kSignRadius);
    });
    if (hit == kSigns.end()) {
        return false;
    }
    AcknowledgeTouch(position);
    PressSign(*hit, right);
    return true;
}

void UITouchToStickScreenEasy1::PressSign(eSwipeSign sign, int right) {
    Arm& arm = _arms[right];
    // Pressing the lit sign puts it out. With Guard lit, a second press gives None, yet _guarding
    // is set below, so GetGuard stays true until EndArmTouch clears the flag.
    SetButtonSign(sign == arm.currentSign ? eSwipeSign::None : sign, right);
    // This has to follow SetButtonSign, because GetPickupTarget falls back on the gadget last
    // offered only while Pickup is already lit.
    if (arm.currentSign == eSwipeSign::Pickup) {
        SetPickup(right, GetPickupTarget(right));
    }

    // Lit or put out, the order holds for as long as the finger stays.
    arm._streaching |= sign == eSwipeSign::Streach;
    arm._guarding |= sign == eSwipeSign::Guard;
    arm._purging |= sign == eSwipeSign::Throw;
}

void UITouchToStickScreenEasy1::UpdateSigns(int right) {
    const ArmController& arms = *_mainPlayer->armController();
    const bool isHolding = static_cast<bool>(arms.GetGadget(right));
    const Ref<Gadget> offered = isHolding ? nullptr : GetPickupTarget(right);
    const bool canPickUp = offered && arms.CanPickup(offered, right);

    SetButtonActive(eSwipeSign::Throw, right, isHolding);
    SetButtonActive(eSwipeSign::Pickup, right, canPickUp);
    // SetPickupImage reads the gadget's icon, so it must not be reached with a null offer, as
    // happens while the hand is full.
    if (canPickUp) {
        SetPickupImage(offered, right);
    }
    // This check comes after both buttons are shown or hidden: a lit Throw goes out as soon as the
    // hand is empty, and a lit Pickup once there is nothing to take.
    if (const eSwipeSign lit = GetButtonSign(right); lit != eSwipeSign::None && !IsButtonActive(lit, right)) {
        SetButtonSign(eSwipeSign::None, right);
    }
}

void UITouchToStickScreenEasy1::ClearState() {
    for (int right = 0; right < kArmCount; ++right) {
        _arms[right]._streaching = _arms[right]._guarding = false;
        SetButtonSign(eSwipeSign::None, right);
    }
}

void UITouchToStickScreenEasy1::Punch(int right, bool effect, bool cancelsign) {
    // The request lasts a number of steps so that GetPunching can still see it when polled later.
    // A second punch restarts the count and does not add to it.
    _arms[right].punching = kRequestSteps;
    _arms[right]._streaching = false;
    if (effect) {
        ArmStick(right)->Tap();
    }
    if (cancelsign) {
        SetButtonSign(eSwipeSign::None, right);
    }
}

void UITouchToStickScreenEasy1::Throw(int right) {
    Punch(right, true, false);
    // The throw stays armed until GetThrowing finds the arm punching, because the punch requested
    // above has yet to begin.
    _arms[right]._throwing = true;
    _arms[right]._throwWaitTime = kThrowWaitSeconds;
}

bool UITouchToStickScreenEasy1::FlailPunch(int right) {
    ArmController& arms = *_mainPlayer->armController();
    const bool isFlailing =
        isStrugging() && (IsDown(eTouchType::Left) || IsDown(eTouchType::Right) || IsDown(eTouchType::Struggle));
    if (isFlailing && !arms.IsPunchingState(right) && arms.armSettings(right).canPunch()) {
        // Refills the reach that UpdateStruggle drains, so asking for a punch here also changes
        // the arm's state.
        _arms.at(right)._struggleStreaching = 1;
        return true;
    }
    return false;
}

bool UITouchToStickScreenEasy1::GetPunching(int right) {
    if (!_mainPlayer) {
        return false;
    }
    if (FlailPunch(right)) {
        return true;
    }
    const Arm& arm = _arms.at(right);
    ArmController& arms = *_mainPlayer->armController();
    // A lit Throw punches without a further tap as soon as the arm can, but waits while the finger
    // that pressed the sign is still down.
    const bool wantsToThrow = arm.currentSign == eSwipeSign::Throw && !arm._purging;
    return (wantsToThrow && arms.armSettings(right).canPunch()) || arm.punching > 0;
}

bool UITouchToStickScreenEasy1::GetThrowing(int right) {
    Arm& arm = _arms.at(right);
    if (arm._purgStayTime > kDropHoldSeconds) {
        return true;
    }
    const bool isArmed = arm._throwing || arm.currentSign == eSwipeSign::Throw;
    const bool throws =
        isArmed && _mainPlayer && (_mainPlayer->armController()->IsPunchingState(right) || isPlayerDown());
    // An armed throw is spent by the call that reports it: asked again in the same punch, the
    // answer is false unless the Throw sign is lit.
    arm._throwing &= !throws;
    return throws;
}

bool UITouchToStickScreenEasy1::GetGuard(int right) const {
    const Arm& arm = _arms.at(right);
    // With the trigger pulled, a finger held on this arm's half for longer than FlickTThresound
    // also guards.
    const auto isLongHold = [right](const auto& entry) {
        return entry.second.touchType == TouchOfArm(right) && entry.second.duration > FlickTThresound;
    };
    return arm._guarding || arm.currentSign == eSwipeSign::Guard ||
           (arm._trigger && std::ranges::any_of(_touches, isLongHold));
}

bool UITouchToStickScreenEasy1::GetArmStreaching(int right) const {
    return isStrugging() ? _arms.at(right)._struggleStreaching > 0 : GetButtonSign(right) == eSwipeSign::Streach;
}

bool UITouchToStickScreenEasy1::CrawCloseAuto(int right) const {
    return _arms.at(right)._streaching || GetButtonSign(right) == eSwipeSign::Streach || IsDown(TouchOfArm(right));
}

void UITouchToStickScreenEasy1::UpdateStruggle() {
    for (Arm& arm : _arms) {
        // A full reach of 1 drains in half a second: a frame of 0.05 s takes off 0.1, so ten such
        // frames empty it.
        arm._struggleStreaching = std::max(0.0f, arm._struggleStreaching - Time::delta() / kStruggleReachSeconds);
    }
    _struggle->SetActive(isPlayerDown());

    UITouchStickBase& stick = *Widget(eTouchType::Struggle);
    const Vector2 push = stick.stickValue();
    if (!isPlayerDown()) {
        _struggleValue = {};
        stick.SetStickValue({});
        return;
    }

    if (push != Vector2::zero) {
        stick.SetActive(true);
    }
    // The first frame down only picks a start, straight up if the stick is idle, so that the blend
    // below has a direction to turn from.
    if (_struggleValue == Vector2::zero) {
        _struggleValue = push == Vector2::zero ? Vector2{0, 1} : push;
        return;
    }
    // It turns after the finger, but never weakens.
    const Vector2 turned = Lerp(_struggleValue, push, kStruggleTurnPerSecond * Time::delta());
    // From (0, 1) with a push of (1, 0) and a blend of 0.2, turned is (0.2, 0.8), about 0.82 long,
    // and is stretched back to length 1. With no push the direction therefore stays as it was.
    _struggleValue = turned.normalized() * std::max(turned.magnitude(), _struggleValue.magnitude());
}

void UITouchToStickScreenEasy1::GetStruggleArmInput(Vector3& armL, Vector3& armR) const {
    const Vector2 left = GetStickValue(eTouchType::Left);
    const Vector2 right = GetStickValue(eTouchType::Right);
    // Adds the directions but not the strengths: (1, 0) and (0, 1) give about (0.71, 0.71), no
    // stronger than either stick. The struggle direction wins a tie below.
    const Vector2 together = (left + right).normalized() * std::max(left.magnitude(), right.magnitude());
    const Vector2 way = together.magnitude() > _struggleValue.magnitude() ? together : _struggleValue;
    armL = {way.x, way.y, armL.z};
    armR = {way.x, way.y, armR.z};
}

}  // namespace zentrox
