/*
 * Runs the sign layout from two clocks. Each frame reads the touches and then redraws the widgets
 * from the result, while each fixed step counts down the requests that those touches left behind.
 * The answers to the game, such as the sticks and the dash, are read from the same state or passed
 * on from the walk pad. The state for the arms lies in `_arms`, indexed 0 and 1. Most of the work
 * needs `_mainPlayer`, which is looked up in the frame, and the HUD work waits for `_playerHud`,
 * which the start routine fetches.
 */
#include "touch/layouts/sign_layout.h"

#include "battle/battle_manager.h"
#include "battle/cameras/camera_manager.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/text_localizer.h"
#include "framework/scenes/scene_manager.h"
#include "input/player/input_player_touch.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/ui_pause.h"
#include "touch/touch_helpers.h"
#include "touch/widgets/touch_directional.h"
#include "touch/widgets/touch_enemy_sel.h"

namespace zentrox {
namespace {

constexpr float kDashSignScale = 1.5f;
constexpr float kStickKeptPerStep = 0.95f;  ///< an arm that is let go eases back

}  // namespace

REGISTER_COMPONENT(UITouchToStickScreenEasy1);

void UITouchToStickScreenEasy1::Arm::ListFields(FieldList& fields) {
    fields.Add("_swipeSign", _swipeSign);
    fields.Add("_pickupImage", _pickupImage);
    fields.Add("_camRotMergin", _camRotMergin);
    fields.Add("_gadgetButton", _gadgetButton);
    fields.Add("_scissorImage", _scissorImage);
    fields.Add("_guardSign", _guardSign);
    fields.Add("_pickupButton", _pickupButton);
    fields.Add("_pickupDirections", _pickupDirections);
    fields.Add("_gadgetMarker", _gadgetMarker);
}

void UITouchToStickScreenEasy1::ListFields(FieldList& fields) {
    UITouchToStickScreenVoskBase::ListFields(fields);
    fields.Add("_arms", _arms);
    fields.Add("_ememySel", _ememySel);
    fields.Add("_walkSign", _walkSign);
    fields.Add("_dashSign", _dashSign);
    fields.Add("_pauseIcon", _pauseIcon);
    fields.Add("_struggle", _struggle);
    fields.Add("_scissorCloseSprite", _scissorCloseSprite);
    fields.Add("_scissorOpenSprite", _scissorOpenSprite);
}

void UITouchToStickScreenEasy1::OnCreate() {
    for (int role = 0; role < std::ssize(_touchSticks); ++role) {
        // The place in the list becomes the touch type, so the sticks must stay in the order of
        // the values of `eTouchType`.
        _touchSticks[role]->SetTouchType(eTouchType{role});
    }
    _moveStickPos = touchDirectional()->transform().position();
    // The markers of the HUD keep clear of the signs that show.
    for (const Arm& arm : _arms) {
        // A sign that is missing, or that has no child called "Face", is passed over.
        for (const Ref<Animator>& sign : arm._swipeSign) {
            if (const Ref<Transform> face = sign ? sign->transform().Find("Face") : nullptr) {
                UIDamageOthers::KeepClearOf(face->object().GetComponent<UiRect>(), true);
            }
        }
    }
}

// Without a scene manager the layout counts as ready at once. Otherwise it becomes ready only when
// the first HUD exists, which is also when `_playerHud` is set.
Routine UITouchToStickScreenEasy1::OnStartRoutine() {
    _isReady = !SceneManager::isExists();
    co_await Until([] { return CameraManager::isExists() && CameraManager::Instance()->GetHud(0); });
    _playerHud = CameraManager::Instance()->GetHud(0);
    _isReady = true;
}

Ref<UITouchDirectional> UITouchToStickScreenEasy1::touchDirectional() const {
    return Widget(eTouchType::Center).As<UITouchDirectional>();
}

Ref<UITouchStick> UITouchToStickScreenEasy1::ArmStick(int right) const {
    return Widget(TouchOfArm(right)).As<UITouchStick>();
}

bool UITouchToStickScreenEasy1::isPlayerDown() const { return _mainPlayer && _mainPlayer->isLoserCounting(); }

void UITouchToStickScreenEasy1::OnFrame() {
    UpdatePauseIcon();
    // The player is kept once found and looked up again only while the reference is empty.
    _mainPlayer = _mainPlayer ? _mainPlayer : TouchPlayer();
    // A choice that outlived its hyper mode would fire by itself in the next one.
    if (_mainPlayer && !_mainPlayer->isHyper()) {
        _selectedSkill = eSkills::None;
    }

    // These flags are cleared before the touches are read, so each holds for one frame unless a
    // touch sets it again.
    _decideTouch = _skipTouch = false;
    for (Arm& arm : _arms) {
        arm._armStay = false;
    }
    ReadTouches();
    TouchUpdate();

    // The calls in this block use `_mainPlayer` without a test of their own.
    if (_mainPlayer) {
        ShowActiveWidgets();
        for (int right = 0; right < kArmCount; ++right) {
            UpdateArmDisplay(right);
            UpdateGadgetButton(right);
        }
        _dashSign->SetLocalScale(Vector3::one * (_mainPlayer->isDash() ? kDashSignScale : 1));
        UpdateStruggle();
    }
    touchDirectional()->object().SetActive(!Tutorial::HasProhibitWalk(ePROHIBIT_WALK::AUTO));

    if (_playerHud) {
        FollowHud();
        UpdatePickup();
    }
}

void UITouchToStickScreenEasy1::UpdatePauseIcon() const {
    // With no battle the icon keeps the state it had.
    if (const Ref<BattleManager> battle = BattleManager::InstanceIfExist()) {
        const eTimeScaleMode mode = battle->timeScaleMode();
        _pauseIcon->SetActive(!UIPause::IsPaused() && mode != eTimeScaleMode::Ready && mode != eTimeScaleMode::Paused &&
                              !battle->isInterval());
    }
}

void UITouchToStickScreenEasy1::UpdateArmDisplay(int right) {
    ArmStick(right)->SetSpriteType(_arms[right]._guarding ? 1 : 0);
    UpdateColor(right);
    // A finger that is down moves the stick itself, so the picture is set only for an idle arm.
    if (IsDown(TouchOfArm(right))) {
        return;
    }
    const Ref<InputPlayerTouch> input = _mainPlayer->Input().As<InputPlayerTouch>();
    // Stretches 0..1 to -1..1, the range of a stick: a ratio of 0.5 gives 0, and 0.75 gives 0.5.
    const Vector3 place = _mainPlayer->armController()->GetArmRatio(right) * 2 - Vector3::one;
    const bool isSteeredBySkill = input && input->chargingSkill();
    // While a skill is charging, the stick shows where the arm is instead of what the touch asks
    // for.
    _gurdStickBasic[right]->SetStickValue(isSteeredBySkill ? Vector2{place.x, place.y} : GetStick(right));
}

// A punch takes precedence over a guard, so an arm that does both shows the punching colour. The
// stick hands back the colour it took, and the screen's edge is given the same one.
void UITouchToStickScreenEasy1::UpdateColor(int right) const {
    const Arm& arm = _arms[right];
    const ArmSettings& limb = _mainPlayer->armController()->armSettings(right);
    ArmColorState state = ArmColorState::Normal;
    if (limb.PunchingAttack()) {
        state = ArmColorState::Punching;
    } else if (limb.isGuarding() || arm._guarding || arm._trigger) {
        state = ArmColorState::Guarding;
    }
    arm._camRotMergin->SetColor(ArmStick(right)->SetColor(state));
}

// Without a player nothing counts down, so pending requests stay as they are.
void UITouchToStickScreenEasy1::OnStep() {
    if (!_mainPlayer) {
        return;
    }
    ++_fixedUpdateCount;
    CountDown(_skill);
    for (int right = 0; right < kArmCount; ++right) {
        StepArm(right);
    }
}

void UITouchToStickScreenEasy1::StepArm(int right) {
    Arm& arm = _arms[right];
    CountDown(arm.punching);
    CountDown(arm.pickup);
    // The wait is lowered before the flag is tested, so a throw lapses in the very step in which
    // its time reaches 0.
    arm._throwWaitTime = std::max(0.0f, arm._throwWaitTime - Time::kStepSeconds);
    arm._throwing &= arm._throwWaitTime > 0;
    // Only an unbroken hold counts: one step without purging sets the time back to 0.
    arm._purgStayTime = arm._purging ? arm._purgStayTime + Time::kStepSeconds : 0;

    StepHoming(right);
    StepGun(right);
    UpdateSigns(right);

    const bool isAtRest = _mainPlayer->armController()->GetArmState(right) == ArmController::eArmState::Default;
    // The stick eases back only when the arm rests, no finger is on it and it holds no gun; with a
    // gun it stays where it was left. At 0.95 a step, about half the deflection is left after 14
    // steps.
    if (isAtRest && !IsDown(TouchOfArm(right)) && !arm._isGun) {
        ArmStick(right)->SetStickValue(ArmStick(right)->stickValue() * kStickKeptPerStep);
    }
}

// The centre answers with the walk pad's direction, or with the bare stick value before a player
// is found. Any index other than that and the two arms gives a zero stick.
Vector2 UITouchToStickScreenEasy1::GetStick(int i) const {
    if (i == ToInt(eTouchType::Center)) {
        return _mainPlayer ? touchDirectional()->direction() : GetStickValue(eTouchType::Center);
    }
    if (i < 0 || i >= kArmCount) {
        return {};
    }
    // While the player is down and the struggle touch is held, both arms read that one stick.
    return GetStickValue(IsDown(eTouchType::Struggle) && isPlayerDown() ? eTouchType::Struggle : TouchOfArm(i));
}

bool UITouchToStickScreenEasy1::isDash() const { return touchDirectional()->isDash(); }

bool UITouchToStickScreenEasy1::isJump() const { return touchDirectional()->isJump(); }

bool UITouchToStickScreenEasy1::wallChange() const { return touchDirectional()->wallChange(); }

eDirection UITouchToStickScreenEasy1::changeFightingRange() const { return touchDirectional()->outputDirection(); }

// Lets the turn through only while both halves are held. With one finger down, an `armrot` of 30
// becomes 0 and so does `sign`; an `armrot` that is already 0 leaves `sign` untouched.
void UITouchToStickScreenEasy1::CalcArmRotY(float& sign, float& armrot) const {
    if (armrot != 0 && !(IsDown(eTouchType::Left) && IsDown(eTouchType::Right))) {
        sign = armrot = 0;
    }
}

Ref<CreatureBody> UITouchToStickScreenEasy1::tapTarget() {
    // The target is dropped for good when it is found unfit here, so it does not come back if it
    // recovers later.
    if (_tapTarget && !_tapTarget->isAliveNormal()) {
        _tapTarget = nullptr;
    }
    return _tapTarget;
}

Vector3 UITouchToStickScreenEasy1::GetDirectionalButtonPos(int index) const {
    return touchDirectional()->GetButtonPos(index);
}

void UITouchToStickScreenEasy1::WalkStop() const {
    if (const Ref<UITouchDirectional> pad = touchDirectional()) {
        pad->Stop();
    }
}

// The index is ignored: every index gives the same place.
Vector3 UITouchToStickScreenEasy1::GetTargetButtonPos(int /*index*/) const { return _ememySel->TargetUIPos(); }

void UITouchToStickScreenEasy1::SetBlight(std::span<const eBUTTONS> buttons) {
    // The position in this table is the direction number that the pad is given, so the order
    // matters.
    constexpr std::array kButtonOfDirection{eBUTTONS::Num, eBUTTONS::DirecUp, eBUTTONS::DirecRight, eBUTTONS::DirecLeft,
                                            eBUTTONS::DirecDown};
    const Ref<UITouchDirectionalHorizontal> pad = touchDirectional().As<UITouchDirectionalHorizontal>();
    // Each direction is set on or off, so a call replaces the earlier lights. With only
    // `DirecRight` in the list, direction 2 is lit and 0, 1, 3 and 4 go dark. If the pad is not
    // the horizontal kind, the loop does not run.
    for (int direction = 0; pad && direction < std::ssize(kButtonOfDirection); ++direction) {
        pad->SetBlight(direction, std::ranges::count(buttons, kButtonOfDirection[direction]) > 0);
    }
}

}  // namespace zentrox
