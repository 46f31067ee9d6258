#include "touch/layouts/gesture_layout.h"

#include "battle/tutorial/tutorial.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_text_key.h"
#include "framework/localization/text_localizer.h"
#include "gadgets/gadget.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "touch/touch_helpers.h"
#include "touch/widgets/touch_stick.h"

namespace zentrox {
namespace {

using eSwipeSign = UITouchToStickScreenEasy::eSwipeSign;

constexpr std::array kGestures{eSwipeSign::Streach, eSwipeSign::Guard, eSwipeSign::Pickup, eSwipeSign::Throw};
constexpr float kTapPush = 0.3f;    ///< a finger that has moved less than this may still be a tap
constexpr float kFlickPush = 0.5f;  ///< a flick moves at least this far
constexpr float kHomingSeconds = 3;
constexpr float kStickKeptPerStep = 0.95f;

/// The margin keeps a sum of frame times from falling short of the threshold that it should equal.
bool IsTap(float duration) { return duration < UITouchToStickScreenEasy::TapTThresound - 1e-4f; }
bool IsArm(eTouchType type) { return type == eTouchType::Left || type == eTouchType::Right; }

}  // namespace

REGISTER_COMPONENT(UITouchToStickScreenEasy);

void UITouchToStickScreenEasy::OnCreate() {
    UITouchToStickScreenEasy1::OnCreate();
    for (int right = 0; right < kArmCount; ++right) {
        ShowGesture(eSwipeSign::None, right);
        _gurdStickBasic[right]->object().SetActive(false);
    }
}

// A throw is asked for once, as the punch that carries it begins.
bool UITouchToStickScreenEasy::GetThrowing(int right) {
    Arm& arm = _arms.at(right);
    const bool throws = arm._throwing && _mainPlayer && _mainPlayer->armController()->IsPunchingState(right);
    arm._throwing &= !throws;
    return throws;
}

// With any other gadget the same finger guards.
bool UITouchToStickScreenEasy::GetTrigger(int right, bool& ret) {
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    return _labelShowsTrigger[right].value_or(false) && UITouchToStickScreenEasy1::GetTrigger(right, ret);
}

bool UITouchToStickScreenEasy::GetArmStreaching(int right) const {
    const Arm& arm = _arms.at(right);
    return isStrugging() ? arm._struggleStreaching > 0 : arm._streaching;
}

void UITouchToStickScreenEasy::ClearState() {
    for (int right = 0; right < kArmCount; ++right) {
        _arms[right]._streaching = _arms[right]._guarding = false;
        ShowGesture(eSwipeSign::None, right);
    }
}

void UITouchToStickScreenEasy::OnStep() {
    ++_fixedUpdateCount;
    CountDown(_skill);
    for (int right = 0; right < kArmCount; ++right) {
        Arm& arm = _arms[right];
        CountDown(arm.punching);
        CountDown(arm.pickup);
        arm._throwWaitTime = std::max(0.0f, arm._throwWaitTime - Time::kStepSeconds);
        arm._throwing &= arm._throwWaitTime > 0;
        StepHoming(right);
        if (_mainPlayer) {
            StepGun(right);
        }

        const bool isAtRest =
            _mainPlayer && _mainPlayer->armController()->GetArmState(right) == ArmController::eArmState::Default;
        if (isAtRest && !IsDown(TouchOfArm(right))) {
            ArmStick(right)->SetStickValue(ArmStick(right)->stickValue() * kStickKeptPerStep);
        }
    }
}

// The homing lasts until the gadget is in a claw, or is gone, or three seconds have passed.
void UITouchToStickScreenEasy::StepHoming(int right) {
    Arm& arm = _arms[right];
    if (arm._pickupTimer <= 0) {
        return;
    }
    arm._pickupTimer = std::max(0.0f, arm._pickupTimer - Time::kStepSeconds);
    const bool goesOn = arm._pickupTimer > 0 && arm._pickupTarget && !arm._pickupTarget->isEquiped();
    arm._pickupDirections->object().SetActive(goesOn);
    if (goesOn) {
        PointAt(right, *arm._pickupTarget);
        return;
    }
    arm._pickupTarget = nullptr;
    arm._pickupTimer = 0;
    SetButtonActive(eSwipeSign::Pickup, right, false);
}

// An arm that holds a gadget has its button, and so has the side whose trigger a gadget in either claw answers to.
void UITouchToStickScreenEasy::UpdateGadgetButton(int right) {
    const ArmController& holder = *_mainPlayer->armController();
    bool hasTrigger = false;
    for (int arm = 0; arm < kArmCount; ++arm) {
        const Ref<Gadget> gadget = holder.GetGadget(arm);
        hasTrigger |= gadget && gadget->GetTriggerType(right) != eGadgetTriggerType::None;
    }
    const bool isNeeded = hasTrigger || holder.GetGadget(right);
    Arm& arm = _arms[right];
    if (arm._gadgetButton->enabled() != isNeeded) {
        arm._gadgetButton->SetEnabled(isNeeded);
        arm._scissorImage->SetEnabled(isNeeded);
        // On a narrow screen it lies just below the enemies' portraits, where a marker pushed off them would go.
        UIDamageOthers::KeepClearOf(arm._gadgetButton->GetComponent<UiRect>(), isNeeded);
    }
    if (std::exchange(_labelShowsTrigger[right], hasTrigger) != hasTrigger) {
        arm._guardSign->SetText(
            Localization::Get(hasTrigger ? LocalizedTextKey::TOUCH_TRIGGER : LocalizedTextKey::TOUCH_GUARD));
    }
    if (!isNeeded) {
        SetPurge(right, false);
    }
}

void UITouchToStickScreenEasy::BeginArmTouch(int fingerId, Vector2 position) {
    if (const int triggered = CheckTrigger(position); triggered >= 0) {
        SetTrigger(triggered, true);
    }
    const eTouchType half = HalfAt(position);
    const int right = ToInt(half);
    ChooseEnemyAt(position);
    _arms[right]._throwing = false;
    ArmStick(right)->SetBeginPosition(position);
    AddTouch(fingerId, {half, position});
    prevStickValue[right] = ArmStick(right)->stickValue();
    _flickCheck[right] = true;
}

// A flick must not move the arm on its way: the stick follows only a hold, or a drag that can no longer be a flick.
void UITouchToStickScreenEasy::UpdateTouch(const ScreenTouch& touch) {
    if (!IsArm(touch.touchType)) {
        UITouchToStickScreenEasy1::UpdateTouch(touch);
        return;
    }
    const int right = ToInt(touch.touchType);
    Arm& arm = _arms[right];
    const Vector2 push = touch.StickValue();
    const bool stays = !IsTap(touch.duration);
    if (touch.duration <= FlickTThresound && std::abs(push.x) > std::abs(push.y) && push.magnitude() > kTapPush) {
        _flickCheck[right] = false;
    }
    if (stays || (push.magnitude() > kTapPush && !_flickCheck[right])) {
        ArmStick(right)->SetStickValue(touch.StickValueUnclamped());
        arm._armStay = stays && !arm._guarding;
    }
    ArmStick(right)->SetState(UITouchStick::eSTATE::NORMAL);
}

void UITouchToStickScreenEasy::EndTouch(const ScreenTouch& touch) {
    if (IsArm(touch.touchType)) {
        EndGesture(touch);
    } else {
        UITouchToStickScreenEasy1::EndTouch(touch);
    }
}

void UITouchToStickScreenEasy::EndGesture(const ScreenTouch& touch) {
    const int right = ToInt(touch.touchType);
    Arm& arm = _arms[right];
    if (!CheckFlick(touch)) {
        if (IsTap(touch.duration) && !arm._trigger && !arm._streaching) {
            Punch(right, true, false);
        }
        // A standing reach or guard ends with the next plain touch.
        if (!arm._trigger) {
            arm._guarding = arm._streaching = false;
            ShowGesture(eSwipeSign::None, right);
        }
    }
    if (ArmStick(right)->State() == UITouchStick::eSTATE::CAMROT || (_mainPlayer && _mainPlayer->isDead())) {
        ArmStick(right)->SetStickValue({});
    }
    SetTrigger(right, false);
}

// Up reaches out and punches, down guards; towards the middle fetches a gadget, and outwards throws while the finger
// began on the gadget's button.
bool UITouchToStickScreenEasy::CheckFlick(const ScreenTouch& touch) {
    const int right = ToInt(touch.touchType);
    const Vector2 push = touch.StickValue();
    if (touch.duration >= FlickTThresound || push.magnitude() <= kFlickPush) {
        return false;
    }

    if (std::abs(push.y) > std::abs(push.x) && _flickCheck[right]) {
        if (push.y > 0) {
            SetStreaching(right);
            if (!Tutorial::IsScissorTut()) {
                Punch(right, true, false);
            }
        } else {
            SetGuarding(right);
        }
    } else if (std::abs(push.x) > std::abs(push.y)) {
        const bool isInwards = right ? push.x < 0 : push.x > 0;
        if (!isInwards && _arms[right]._trigger) {
            Throw(right);
        } else if (const Ref<Gadget> gadget = isInwards ? GetPickupTarget(right) : nullptr) {
            Arm& arm = _arms[right];
            arm._pickupTarget = gadget;
            arm._pickupTimer = kHomingSeconds;
            SetPickupImage(gadget, right);
            SetButtonActive(eSwipeSign::Pickup, right, true);
        }
    }
    ArmStick(right)->SetStickValue(prevStickValue[right]);
    return true;
}

void UITouchToStickScreenEasy::Punch(int right, bool effect, bool /*cancelsign*/) {
    _arms[right].punching = kRequestSteps;
    if (effect) {
        ArmStick(right)->Tap();
    }
}

void UITouchToStickScreenEasy::SetStreaching(int right) {
    _arms[right]._streaching = true;
    _arms[right]._guarding = false;
    ShowGesture(eSwipeSign::Streach, right);
}

void UITouchToStickScreenEasy::SetGuarding(int right) {
    _arms[right]._streaching = false;
    _arms[right]._guarding = true;
    ShowGesture(eSwipeSign::Guard, right);
}

void UITouchToStickScreenEasy::ShowGesture(eSwipeSign sign, int right) const {
    for (const eSwipeSign each : kGestures) {
        SetButtonActive(each, right, each == sign);
    }
}

}  // namespace zentrox
