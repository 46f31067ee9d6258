#include "touch/layouts/sign_layout_plain.h"

#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_text_key.h"
#include "framework/localization/text_localizer.h"
#include "gadgets/gadget.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"
#include "menus/widgets/util_ui.h"
#include "screens/battle/hud/ui_player_stamina.h"
#include "screens/battle/ui_player_hud.h"
#include "touch/screen_area.h"
#include "touch/touch_helpers.h"
#include "touch/ui_move_direction.h"
#include "touch/widgets/touch_directional.h"
#include "touch/widgets/touch_skill.h"
#include "touch/widgets/touch_stick.h"

namespace zentrox {
namespace {

constexpr float kSearchRange = 10;
constexpr float kStickKeptPerStep = 0.95f;

/// The margin keeps a sum of frame times from falling short of the threshold that it should equal.
bool IsTap(float duration) { return duration < UITouchToStickScreenEasy2::TapTThresound - 1e-4f; }

}  // namespace

REGISTER_COMPONENT(UITouchToStickScreenEasy2);

bool UITouchToStickScreenEasy2::GetPunching(int right) {
    if (!_mainPlayer) {
        return false;
    }
    return FlailPunch(right) || _arms.at(right).punching > 0;
}

// A lit `Throw` throws with every punch of its arm, for as long as the punch lasts.
bool UITouchToStickScreenEasy2::GetThrowing(int right) {
    return _mainPlayer && _mainPlayer->armController() && GetButtonSign(right) == eSwipeSign::Throw &&
           _mainPlayer->armController()->IsPunchingState(right);
}

bool UITouchToStickScreenEasy2::GetGuard(int right) const {
    return GetButtonSign(right) == eSwipeSign::Guard || _arms.at(right)._guarding;
}

bool UITouchToStickScreenEasy2::CrawCloseAuto(int right) const {
    return _arms.at(right)._streaching || IsDown(TouchOfArm(right));
}

bool UITouchToStickScreenEasy2::GetArmStreaching(int right) const {
    const Arm& arm = _arms.at(right);
    if (isStrugging()) {
        return arm._struggleStreaching > 0;
    }
    return GetButtonSign(right) == eSwipeSign::Streach || arm._streaching;
}

// The counters run with or without a creature, so that a request cannot outlive the one who made it.
void UITouchToStickScreenEasy2::OnStep() {
    CountDown(_skill);
    for (int right = 0; right < kArmCount; ++right) {
        Arm& arm = _arms[right];
        CountDown(arm.punching);
        CountDown(arm.pickup);
        StepHoming(right);
        if (!_mainPlayer) {
            continue;
        }
        const bool isAtRest = _mainPlayer->armController()->GetArmState(right) == ArmController::eArmState::Default;
        if (isAtRest && !IsDown(TouchOfArm(right))) {
            ArmStick(right)->SetStickValue(ArmStick(right)->stickValue() * kStickKeptPerStep);
        }
        ShowGadgetSigns(right);
    }
}

// A lit sign whose button has gone stays lit, so that a `Throw` also throws the next gadget taken into that hand. A
// button that shows again begins unlit, and is told at once whether its order stands.
void UITouchToStickScreenEasy2::ShowGadgetSigns(int right) {
    const ArmController& arms = *_mainPlayer->armController();
    const bool isHolding = static_cast<bool>(arms.GetGadget(right));
    const Ref<Gadget> offered = isHolding ? nullptr : GetPickupTarget(right);
    const auto show = [&](eSwipeSign sign, bool shows) {
        const bool appears = shows && !IsButtonActive(sign, right);
        SetButtonActive(sign, right, shows);
        return appears;
    };
    const bool throwAppears = show(eSwipeSign::Throw, isHolding);
    if (show(eSwipeSign::Pickup, offered && arms.CanPickup(offered, right)) || throwAppears) {
        SetButtonSign(GetButtonSign(right), right);
    }
}

// Only the small sticks go to the HUD's gadget pictures; the gadget buttons keep their places.
void UITouchToStickScreenEasy2::FollowHud() {
    const Vector3 view = HudOffset();
    _moveStickPos = _playerHud->direction()->transform().position() + view;
    for (int right = 0; right < kArmCount; ++right) {
        _gurdStickBasic[right]->transform().SetPosition(_playerHud->stamina()->equipment(right)->position() + view);
    }
}

/// The HUD's canvas covers only its own view of a split screen.
Vector3 UITouchToStickScreenEasy2::HudOffset() const {
    const Rect view = _playerHud->GetComponentInParent<Canvas>()->view();
    return {view.x, view.y, 0};
}

bool UITouchToStickScreenEasy2::ConsumeTouch(Vector2 position) {
    return CheckPickup(position) >= 0 || CheckTutorialDecide(position) || CheckTutorialSkip(position);
}

void UITouchToStickScreenEasy2::BeginStruggleTouch(int fingerId, Vector2 position) {
    ScreenTouch touch{eTouchType::Struggle, position};
    touch.beginPosition = ScreenArea::WorldPosToScreenPos(transform().position());
    Punch(0, false, false);
    Punch(1, false, false);
    AddTouch(fingerId, touch);
}

void UITouchToStickScreenEasy2::BeginWalkTouch(int fingerId, Vector2 position) {
    AddTouch(fingerId, {eTouchType::Center, position});
    UITouchDirectional& pad = *touchDirectional();
    pad.SetActive(false);
    pad.SetActive(true);
    pad.SetBeginPosition(position);
}

void UITouchToStickScreenEasy2::BeginArmTouch(int fingerId, Vector2 position) {
    const eTouchType half = HalfAt(position);
    const int right = ToInt(half);
    Arm& arm = _arms[right];
    prevSign[right] = arm.currentSign;
    arm.buttonCheking = CheckButton(position, right);
    ChooseEnemyAt(position);
    ArmStick(right)->SetBeginPosition(position);
    AddTouch(fingerId, {half, position});
}

// Touching an enemy chooses it, whatever else the finger does.
void UITouchToStickScreenEasy2::ChooseEnemyAt(Vector2 position) {
    if (const Ref<CreatureBody> enemy = EnemyUnder(position)) {
        _tapTarget = enemy;
    }
}

void UITouchToStickScreenEasy2::PressSign(eSwipeSign sign, int right) {
    Arm& arm = _arms[right];
    if (sign == arm.currentSign) {
        SetButtonSign(eSwipeSign::None, right);
        arm._streaching |= sign == eSwipeSign::Streach;
        arm._guarding |= sign == eSwipeSign::Guard;
        return;
    }
    SetButtonSign(sign, right);
    switch (sign) {
        case eSwipeSign::Pickup:
            SetPickup(right, GetPickupTarget(right));
            break;
        case eSwipeSign::Guard:
            arm._guarding = true;
            break;
        case eSwipeSign::Streach:
            Punch(right, true, false);
            arm._streaching = true;
            break;
        default:
            break;
    }
}

void UITouchToStickScreenEasy2::EndArmTouch(int right, float duration) {
    Arm& arm = _arms[right];
    if (std::exchange(arm.buttonCheking, false)) {
        if (IsTap(duration) && arm.currentSign == eSwipeSign::Throw) {
            Punch(right, true, false);
        }
    } else if (IsTap(duration)) {
        Punch(right, true, false);
        if (prevSign[right] == eSwipeSign::Streach) {
            SetButtonSign(eSwipeSign::None, right);
        }
    }

    if (_mainPlayer && _mainPlayer->isDead()) {
        ArmStick(right)->SetStickValue({});
    }
    arm._guarding = arm._streaching = false;
}

void UITouchToStickScreenEasy2::EndSkillTouch() {
    if (!UITouchSkill::skillReady()) {
        _selectedSkill = _touchSkill->selectedSkills();
        _touchSkill->SetState(UITouchSkill::eState::Selected);
    }
}

void UITouchToStickScreenEasy2::Punch(int right, bool effect, bool /*cancelsign*/) {
    _arms[right].punching = kRequestSteps;
    _arms[right]._streaching = false;
    if (effect) {
        ArmStick(right)->Tap();
    }
}

// The claw's own catch first, and then what the creature's fighting sense would go for.
Ref<Gadget> UITouchToStickScreenEasy2::GetPickupTarget(int right) const {
    if (const std::optional<Ref<Gadget>> first = PickupBeforeSearch(right)) {
        return *first;
    }
    const Ref<ArmController> arms = _mainPlayer->armController();
    const Ref<VoskAi> sense = _mainPlayer->voskAi();
    const Ref<Gadget> near = sense ? sense->PuickupTarget(right, kSearchRange, true) : nullptr;
    return near && arms->CanPickup(near, right) ? near : nullptr;
}

// The arrow turns towards the gadget and keeps its length; the right one is mirrored.
void UITouchToStickScreenEasy2::PointAt(int right, const Gadget& gadget) const {
    const Ref<IBattleCamera> camera = _mainPlayer ? _mainPlayer->Input()->battleCamera() : nullptr;
    if (!camera) {
        return;
    }
    Transform& arrow = *_arms[right]._pickupDirections;
    Vector3 place;
    UtilUI::CalcLocalPos(camera->WorldToViewportPoint(gadget.position()), *_canvas, true, place);
    const Vector3 way = _canvas->transform().PointToWorld(place) - arrow.position();
    const float mirror = right ? -1.0f : 1.0f;
    arrow.SetLocalEulerAngles({0, 0, std::atan2(way.y, mirror * way.x) * kRadToDeg});
}

// There is no trigger to pull here: only the label follows the gadgets in hand.
void UITouchToStickScreenEasy2::UpdateGadgetButton(int right) {
    bool hasTrigger = false;
    for (int holder = 0; holder < kArmCount; ++holder) {
        const Ref<Gadget> gadget = _mainPlayer->armController()->GetGadget(holder);
        hasTrigger |= gadget && gadget->GetTriggerType(right) != eGadgetTriggerType::None;
    }
    _arms[right]._guardSign->SetText(
        Localization::Get(hasTrigger ? LocalizedTextKey::TOUCH_TRIGGER : LocalizedTextKey::TOUCH_GUARD));
}

}  // namespace zentrox
