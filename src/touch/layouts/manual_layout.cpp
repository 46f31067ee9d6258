/*
 * Turns fingers on the screen into walking, arm movement, guarding, punching, throwing and camera
 * turns. BeginTouch gives a finger its role by where it lands, UpdateTouch steers that role's
 * widget, and EndTouch tells taps, flicks and drags apart by duration and distance. The outcome is
 * kept in the two Arm records and a few walk fields, which getters such as GetStick, GetTrigger
 * and GetThrowing report. OnFrame sets _mainPlayer before the touches are worked and brings the
 * widgets up to date afterwards, while OnStep lets short-lived requests run out.
 */
#include "touch/layouts/manual_layout.h"

#include "battle/battle_manager.h"
#include "battle/cameras/camera_manager.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_text_key.h"
#include "framework/localization/text_localizer.h"
#include "framework/scenes/scene_manager.h"
#include "input/devices/vibration_manager.h"
#include "input/player/input_player_touch.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/hud/ui_pickup.h"
#include "screens/battle/hud/ui_player_stamina.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_player_hud.h"
#include "touch/touch_helpers.h"
#include "touch/ui_move_direction.h"
#include "touch/widgets/touch_skill.h"
#include "touch/widgets/touch_stick.h"

namespace zentrox {
namespace {

using eArmState = ArmController::eArmState;

constexpr float kTapPush = 0.3f;   ///< a finger that has moved less than this may still be a tap
constexpr float kWalkPush = 0.5f;  ///< a drag on the walk circle counts from here on
// A finger lifted from the walk circle dashes only if its push exceeds this and it lifts before
// kFlickSeconds: a push of 0.97 after 0.3 seconds dashes, the same push after 0.5 seconds is an
// ordinary walk.
constexpr float kFlickPush = 0.95f;
constexpr float kFlickSeconds = 0.4f;
constexpr float kPurgeHoldSeconds = 0.5f;  ///< a finger held on the purge button this long throws
constexpr float kThrowWaitSeconds = 1;     ///< a tap on the purge button throws with the punch that it starts
constexpr float kCamRotPush = 0.1f;
constexpr float kCamRotMargin = 0.08f;  ///< of the screen's width, at each side
constexpr float kDashCircleScale = 1.5f;
constexpr int kRequestSteps = 3;  ///< how long a punch or a pick-up is asked for
// Reference units, as the HUD's.
constexpr float kPromptRadius = 200;
constexpr float kGuardRadius = 200;
constexpr float kPurgeRadius = 140;
constexpr float kLessonSignRadius = 200;

bool IsArm(eTouchType type) { return type == eTouchType::Left || type == eTouchType::Right; }

/// The margin keeps a sum of frame times from falling short of the threshold that it should equal.
bool IsTap(float duration) { return duration < UITouchToStickScreen::TapTThresound - 1e-4f; }

}  // namespace

REGISTER_COMPONENT(UITouchToStickScreen);

void UITouchToStickScreen::Arm::ListFields(FieldList& fields) {
    fields.Add("_guardRoot", _guardRoot);
    fields.Add("_scissorImage", _scissorImage);
    fields.Add("_camRotMergin", _camRotMergin);
    fields.Add("_guardSign", _guardSign);
    fields.Add("_purgeButton", _purgeButton);
}

void UITouchToStickScreen::ListFields(FieldList& fields) {
    UITouchToStickScreenVoskBase::ListFields(fields);
    fields.Add("_arms", _arms);
    fields.Add("_guardStick", _guardStick);
    fields.Add("_walkSign", _walkSign);
    fields.Add("_pauseIcon", _pauseIcon);
    fields.Add("_scissorCloseSprite", _scissorCloseSprite);
    fields.Add("_scissorOpenSprite", _scissorOpenSprite);
    fields.Add("_activeColor", _activeColor);
    fields.Add("_normalColor", _normalColor);
}

void UITouchToStickScreen::OnCreate() {
    // A widget's place in _touchSticks becomes its role, so the list must keep the order of
    // eTouchType.
    for (int role = 0; role < std::ssize(_touchSticks); ++role) {
        _touchSticks[role]->SetTouchType(eTouchType{role});
    }
    for (int right = 0; right < kArmCount; ++right) {
        SetPurge(right, false);
        SetGuarding(right, false);
        _arms[right]._guardSign->SetText(Localization::Get(LocalizedTextKey::TOUCH_GUARD));
        // The markers of the HUD keep clear of them while they show.
        UIDamageOthers::KeepClearOf(_gurdStickBasic[right]->GetComponent<UiRect>(), true);
        UIDamageOthers::KeepClearOf(_arms[right]._scissorImage->GetComponent<UiRect>(), true);
        UIDamageOthers::KeepClearOf(_arms[right]._purgeButton->GetComponent<UiRect>(), true);
        UIDamageOthers::KeepClearOf(_arms[right]._guardSign->GetComponent<UiRect>(), true);
    }
    // Entry 2 is the walk circle, the one that WalkCirclePos returns and a dash enlarges.
    UIDamageOthers::KeepClearOf(_guardStick.at(2)->GetComponent<UiRect>(), true);
    // A starting value only; FollowHud replaces it once there is a HUD.
    _moveStickPos = Widget(eTouchType::Center)->transform().position();
}

Routine UITouchToStickScreen::OnStartRoutine() {
    // Without a scene manager the layout counts as ready at once. With one it becomes ready only
    // after the HUD has been found and followed, so that the controls are in place by then.
    _isReady = !SceneManager::isExists();
    co_await Until([] { return CameraManager::isExists() && CameraManager::Instance()->GetHud(0); });
    _playerHud = CameraManager::Instance()->GetHud(0);
    FollowHud();
    _isReady = true;
}

Ref<UITouchStick> UITouchToStickScreen::ArmStick(int right) const {
    return Widget(TouchOfArm(right)).As<UITouchStick>();
}

Vector3 UITouchToStickScreen::WalkCirclePos() const { return _guardStick.at(2)->transform().position(); }

Vector3 UITouchToStickScreen::GetPurgeButtonPos(int right) const {
    return _arms.at(right)._purgeButton->transform().position();
}

// In every frame, because the HUD slides in and the window may change its size.
void UITouchToStickScreen::FollowHud() {
    // _playerHud must be set here: OnStartRoutine assigns it before its call, and OnFrame tests
    // it.
    _moveStickPos = HudPosOnScreen(*_playerHud, _playerHud->direction()->transform().position());
    for (int right = 0; right < kArmCount; ++right) {
        const Vector3 place = HudPosOnScreen(*_playerHud, _playerHud->stamina()->equipment(right)->position());
        _arms[right]._guardRoot->SetPosition(place);
    }
}

// The walk and the arms share one index. An index that is neither gives zero instead of failing.
Vector2 UITouchToStickScreen::GetStick(int i) const {
    if (i == ToInt(eTouchType::Center)) {
        if (!_walkSign->activeSelf()) {
            return {};
        }
        // During a dash the direction is that of the last flick, not the current value of the walk
        // circle.
        return _mainPlayer && _mainPlayer->isDash() ? _dashDirection : GetStickValue(eTouchType::Center);
    }
    return i >= 0 && i < kArmCount ? GetStickValue(TouchOfArm(i)) : Vector2::zero;
}

bool UITouchToStickScreen::GetTrigger(int right, bool& ret) {
    // The guard stick doubles as the gadget's trigger, so the one flag answers both;
    // UpdateGuardSign changes the label to match.
    ret = _arms.at(right)._guarding;
    return ret;
}

bool UITouchToStickScreen::GetThrowing(int right) {
    Arm& arm = _arms.at(right);
    // A long hold reports a throw on every call until the finger lifts, because only then does
    // SetPurge clear the time.
    if (arm._purgStayTime > kPurgeHoldSeconds) {
        return true;
    }
    // A tapped throw waits for the punch to be under way, and is used up here so that one tap
    // gives a single throw.
    if (arm._throwing && _mainPlayer && _mainPlayer->armController()->GetArmState(right) == eArmState::PUNCHING) {
        arm._throwing = false;
        return true;
    }
    return false;
}

void UITouchToStickScreen::CalcArmRotY(float& sign, float& armrot) const {
    // The rotation passed in survives only while both arms have a finger down; otherwise it is
    // zeroed together with its sign.
    if (armrot != 0 && !(IsDown(eTouchType::Left) && IsDown(eTouchType::Right))) {
        sign = armrot = 0;
    }
}

Ref<CreatureBody> UITouchToStickScreen::tapTarget() {
    // Tested on reading, so a choice that is no longer alive is forgotten for good.
    if (_tapTarget && !_tapTarget->isAliveNormal()) {
        _tapTarget = nullptr;
    }
    return _tapTarget;
}

void UITouchToStickScreen::SetGuardStickActive(bool active) {
    for (Arm& arm : _arms) {
        // While this is false CheckGuard passes the stick over, and a finger landing there merely
        // works its arm. The stick itself stays visible; only its label is hidden.
        arm.guardStickActive = active;
        arm._guardSign->object().SetActive(active);
    }
}

void UITouchToStickScreen::SetCamrotActive(bool active) {
    for (Arm& arm : _arms) {
        // Governs both the margin mark in OnFrame and the turning in UpdateTouch, so the mark does
        // not promise a turn that cannot happen.
        arm.camRotActive = active;
    }
}

bool UITouchToStickScreen::pauseActive() const { return _pauseIcon && _pauseIcon->activeSelf(); }

void UITouchToStickScreen::UpdatePauseIcon() const {
    // Without a battle the icon keeps the state it had.
    if (const Ref<BattleManager> battle = BattleManager::InstanceIfExist()) {
        const eTimeScaleMode mode = battle->timeScaleMode();
        _pauseIcon->SetActive(!UIPause::IsPaused() && mode != eTimeScaleMode::Ready && mode != eTimeScaleMode::Paused &&
                              !battle->isInterval());
    }
}

void UITouchToStickScreen::OnFrame() {
    UpdatePauseIcon();
    _mainPlayer = TouchPlayer();
    // A choice that outlived its hyper mode would fire by itself in the next one.
    if (_selectedSkill != eSkills::None && _mainPlayer && _mainPlayer->currentSkill() != eSkills::None &&
        !_mainPlayer->isHyper()) {
        _selectedSkill = eSkills::None;
    }

    // The walk area depends on the screen's size, so it is worked out again only when the
    // resolution has changed since the last time.
    if (const Resolution size = Screen::resolution(); std::exchange(_walkAreaFor, size) != size) {
        movingCircle = WalkArea();
    }
    // These hold for one frame. They must be cleared before the touches are read, because the
    // checks for a new finger only ever add to them.
    _decideTouch = _skipTouch = false;
    ReadTouches();
    for (int right = 0; right < kArmCount; ++right) {
        const Arm& arm = _arms[right];
        const bool isDown = IsDown(TouchOfArm(right));
        GuardStickVisible(right, !isDown);
        ArmStick(right)->SetSpriteType(arm._guarding ? 1 : 0);
        arm._camRotMergin->SetEnabled(isDown && !arm._guarding && arm.camRotActive);
    }
    // UpdateTouch adds to the turn and sets _armStay anew for a finger that still holds. Without
    // this reset the turn would grow from frame to frame and an arm would stay after its finger
    // had gone.
    _cameraRotY = 0;
    for (Arm& arm : _arms) {
        arm._armStay = false;
    }
    TouchUpdate();
    if (_playerHud) {
        FollowHud();
    }
    // The helpers below use _mainPlayer without testing it. Touches are worked before this point,
    // so pausing does not depend on a player.
    if (!_mainPlayer) {
        return;
    }

    ShowActiveWidgets();
    for (int right = 0; right < kArmCount; ++right) {
        UpdateColor(right);
        UpdateArm(right);
        UpdateGuardSign(right);
    }
    UpdateMovePicture();
    _walkSign->SetActive(!Tutorial::HasProhibitWalk(ePROHIBIT_WALK::AUTO));
}

void UITouchToStickScreen::UpdateArm(int right) {
    const Arm& arm = _arms[right];
    const ArmController& arms = *_mainPlayer->armController();
    // A pressed button stays visible even after the gadget has left the claw. CheckPurge ignores a
    // hidden button, so hiding it would stop the hold time under the finger.
    arm._purgeButton->object().SetActive(arms.GetGadget(right) || arm._purging);
    if (IsDown(TouchOfArm(right))) {
        return;
    }
    const Ref<InputPlayerTouch> input = _mainPlayer->Input().As<InputPlayerTouch>();
    // Turns a ratio measured from 0 into a stick value around the middle: 0.5 becomes 0, and 0.75
    // becomes 0.5.
    const Vector3 place = arms.GetArmRatio(right) * 2 - Vector3::one;
    const bool isSteeredBySkill = input && input->chargingSkill();
    // While a skill is being charged the small stick mirrors where the arm really is; otherwise it
    // repeats the value the thumb left.
    _gurdStickBasic[right]->SetStickValue(isSteeredBySkill ? Vector2{place.x, place.y} : GetStick(right));
}

void UITouchToStickScreen::UpdateColor(int right) const {
    const ArmSettings& limb = _mainPlayer->armController()->armSettings(right);
    ArmColorState state = ArmColorState::Normal;
    // Punching goes before guarding when both hold. The touch flag counts as guarding too, so the
    // colour answers the finger without waiting for the body.
    if (limb.PunchingAttack()) {
        state = ArmColorState::Punching;
    } else if (limb.isGuarding() || _arms[right]._guarding) {
        state = ArmColorState::Guarding;
    }
    // SetColor returns the colour it chose, which keeps the margin mark in the same colour as the
    // stick.
    _arms[right]._camRotMergin->SetColor(ArmStick(right)->SetColor(state));
}

// A gadget held in either claw may give this side's stick its trigger.
void UITouchToStickScreen::UpdateGuardSign(int right) {
    int trigger = 0;
    for (int holder = 0; holder < kArmCount; ++holder) {
        if (const Ref<Gadget> gadget = _mainPlayer->armController()->GetGadget(holder)) {
            // The types are merged as bits, so a trigger from one claw is not lost when the other
            // claw's gadget has none for this side.
            trigger |= ToInt(gadget->GetTriggerType(right));
        }
    }
    Arm& arm = _arms[right];
    // The text is looked up only when the merged type changes, not in every frame.
    if (const auto type = eGadgetTriggerType{trigger}; type != arm._guardSignType) {
        arm._guardSignType = type;
        arm._guardSign->SetText(Localization::Get(type != eGadgetTriggerType::None ? LocalizedTextKey::TOUCH_TRIGGER
                                                                                   : LocalizedTextKey::TOUCH_GUARD));
    }
}

void UITouchToStickScreen::UpdateMovePicture() {
    // The scale is written only when dashing starts or ends. CheckMoving uses the same factor, so
    // the picture and the area that takes fingers grow together.
    if (const bool dashes = _mainPlayer->isDash(); dashes != _isdash) {
        _isdash = dashes;
        _guardStick.at(2)->transform().SetLocalScale(Vector3::one * (dashes ? kDashCircleScale : 1));
    }
}

void UITouchToStickScreen::OnStep() {
    for (Arm& arm : _arms) {
        // These requests last for a number of steps rather than one frame, so a tap that falls
        // between two steps is still noticed.
        CountDown(arm.punching);
        CountDown(arm.pickup);
        if (arm._throwWaitTime > 0) {
            arm._throwWaitTime -= Time::kStepSeconds;
            // If no punch has carried the throw within kThrowWaitSeconds, it lapses. Otherwise a
            // much later punch would throw the gadget unasked.
            arm._throwing &= arm._throwWaitTime > 0;
        }
    }
    CountDown(_dash);
    CountDown(_skill);
}

void UITouchToStickScreen::BeginTouch(int fingerId, Vector2 position) {
    // Comes before the visibility test, so that a finger can move on from the loading tips while
    // the controls are hidden.
    _decideTouch |= SceneManager::IsSceneChanging() && SceneManager::isWaitingOnTips();
    // A finger on the pause menu must not press the hidden controls under it.
    if (!isVisible()) {
        return;
    }

    // The order of these checks is their priority: the first that matches takes the finger, and
    // the arms get what is left. A finger on the pause icon's place is used up even when pausing
    // is not possible.
    if (CheckPause(position)) {
        if (UIPause::isExists() && pauseActive()) {
            AddTouch(fingerId, {eTouchType::Pause, position});
        }
    } else if (CheckPickup(position) >= 0 || CheckTutorialDecide(position) || CheckTutorialSkip(position)) {
        // These have done their work as the finger lands. No touch is added, so the finger neither
        // steers nor punches afterwards.
        return;
    } else if (CheckSkill(position)) {
        BeginSkillTouch(fingerId, position);
    } else if (CheckMoving(position)) {
        AddTouch(fingerId, {eTouchType::Center, position});
    } else {
        BeginArmTouch(fingerId, position);
    }
}

void UITouchToStickScreen::BeginArmTouch(int fingerId, Vector2 position) {
    // Both guard sticks are tried, whereas the rest of the method works on the half of the screen
    // that was touched.
    if (const int guarded = CheckGuard(position); guarded >= 0) {
        SetGuarding(guarded, true);
    }
    const eTouchType half = HalfAt(position);
    const int right = ToInt(half);
    Arm& arm = _arms[right];
    if (CheckPurge(position, right)) {
        SetPurge(right, true);
    } else {
        // A new finger beside the button also withdraws a tapped throw that no punch has carried
        // yet.
        arm._throwing = arm._purging = false;
        arm._purgStayTime = 0;
    }
    // The finger that chooses an enemy still works its arm.
    if (const Ref<CreatureBody> enemy = EnemyUnder(position)) {
        _tapTarget = enemy;
    }
    ArmStick(right)->SetBeginPosition(position);
    if (_mainPlayer) {
        const eArmState state = _mainPlayer->armController()->GetArmState(right);
        // A finger that lands during a punch keeps the arm reaching out. The flag is only added to
        // here, and EndArmTouch clears it.
        arm._streaching |=
            state == eArmState::PREACTION || state == eArmState::PUNCHING || state == eArmState::AFTERPUNCH;
    }
    AddTouch(fingerId, {half, position});
}

void UITouchToStickScreen::UpdateTouch(const ScreenTouch& touch) {
    const Ref<UITouchStickBase> widget = Widget(touch.touchType);
    const Vector2 push = touch.StickValue();
    if (touch.touchType == eTouchType::Center) {
        // A push of 0.4 gives zero and one of 0.6 passes unchanged, so a thumb resting on the
        // circle does not walk. Zero is also written while walking is not allowed.
        widget->SetStickValue(push.magnitude() > kWalkPush && _walkSign->activeSelf() ? push : Vector2::zero);
        return;
    }
    // While the touch may still be a tap the stick is left alone, so a punch goes where the arm
    // already points.
    if (IsTap(touch.duration) && push.magnitude() <= kTapPush) {
        if (IsArm(touch.touchType)) {
            ArmStick(ToInt(touch.touchType))->SetState(UITouchStick::eSTATE::NORMAL);
        }
        return;
    }
    if (widget) {
        widget->SetStickValue(touch.StickValueUnclamped());
    }
    if (!IsArm(touch.touchType)) {
        return;
    }

    const int right = ToInt(touch.touchType);
    Arm& arm = _arms[right];
    bool turns = false;
    // A guarding finger only steers: it does not hold the arm, count towards a throw or turn the
    // camera.
    if (!arm._guarding) {
        arm._armStay = !IsTap(touch.duration);
        if (arm._purging && CheckPurge(touch.currentPosition, right)) {
            // Counting starts only after the touch has outlasted a tap or moved past kTapPush,
            // since the early return above skips this line. The hold therefore lasts longer than
            // kPurgeHoldSeconds when the finger keeps still.
            arm._purgStayTime += Time::delta();
        }
        // On a screen 2000 wide the strip is 160 at each side.
        const float margin = Screen::size().x * kCamRotMargin;
        // Turning needs both an outward push and a finger within the strip, and each arm turns
        // only towards its own side.
        const bool pushesRight = right && push.x > kCamRotPush && touch.currentPosition.x > Screen::size().x - margin;
        const bool pushesLeft = !right && push.x < -kCamRotPush && touch.currentPosition.x < margin;
        turns = arm.camRotActive && (pushesRight || pushesLeft);
        // The arms add up: 1 for the right and -1 for the left, so both turning at once leave the
        // camera where it is.
        _cameraRotY += turns ? (right ? 1 : -1) : 0;
    }
    // EndArmTouch reads this state to decide whether the stick springs back.
    ArmStick(right)->SetState(turns ? UITouchStick::eSTATE::CAMROT : UITouchStick::eSTATE::NORMAL);
}

void UITouchToStickScreen::EndTouch(const ScreenTouch& touch) {
    if (IsArm(touch.touchType)) {
        EndArmTouch(touch);
    } else if (touch.touchType == eTouchType::Center) {
        EndWalkTouch(touch);
    } else if (touch.touchType == eTouchType::Skill) {
        if (!UITouchSkill::skillReady()) {
            _selectedSkill = _touchSkill->selectedSkills();
            _touchSkill->SetState(UITouchSkill::eState::Selected);
        }
    } else if (touch.touchType == eTouchType::Pause && CheckPause(touch.currentPosition) && pauseActive()) {
        // Pausing waits for the release and needs the finger still on the icon, so sliding off it
        // takes the press back.
        UIPause::Instance()->TogglePause();
    }
}

void UITouchToStickScreen::EndArmTouch(const ScreenTouch& touch) {
    const int right = ToInt(touch.touchType);
    Arm& arm = _arms[right];
    // A short touch on the guard stick is a short guard, not a punch.
    if (IsTap(touch.duration) && !arm._guarding) {
        MobileVibrationMng::ShortVibration();
        Punch(right);
        if (arm._purging) {
            // The throw is only noted here; GetThrowing hands it out when the punch just requested
            // is under way.
            arm._throwing = true;
            arm._throwWaitTime = kThrowWaitSeconds;
        }
    }
    // Otherwise the arm stays where the thumb left it.
    if (ArmStick(right)->State() == UITouchStick::eSTATE::CAMROT || (_mainPlayer && _mainPlayer->isDead())) {
        // After a camera turn the stick lies far out to the side, and leaving it there would keep
        // the arm stretched to that edge.
        ArmStick(right)->SetStickValue({});
    }
    // These resets must follow the tap test, which reads _guarding and _purging. They leave
    // _throwing alone, so a tapped throw outlives its finger.
    SetGuarding(right, false);
    SetPurge(right, false);
    arm._streaching = false;
}

// The walk goes on in the last direction after the finger has lifted, until a short tap stops it.
void UITouchToStickScreen::EndWalkTouch(const ScreenTouch& touch) {
    const Vector2 push = touch.StickValue();
    const Ref<UITouchStickBase> walk = Widget(eTouchType::Center);
    if (touch.duration < kFlickSeconds && push.magnitude() > kFlickPush) {
        _dashDirection = push.normalized();
        // A zero _prevDirection means that the player stood still before the flick, so no walk may
        // follow the dash. Otherwise the stick keeps the flick's value and the walk goes on that
        // way.
        if (_prevDirection == Vector2::zero) {
            walk->SetStickValue({});
        }
        _dash = BUTTON_FIXED_COUNT;
    } else {
        // UpdateTouch has written zero for a push of kWalkPush or less, so a plain tap stores zero
        // here, which is how it stops the walk.
        _prevDirection = walk->stickValue();
    }
}

void UITouchToStickScreen::Punch(int right) {
    // A second tap within the three steps starts the count again; requests do not add up.
    _arms[right].punching = kRequestSteps;
    ArmStick(right)->Tap();
}

void UITouchToStickScreen::SetGuarding(int right, bool active) {
    _arms[right]._guarding = active;
    _arms[right]._scissorImage->SetSprite(active ? _scissorCloseSprite : _scissorOpenSprite);
}

void UITouchToStickScreen::SetPurge(int right, bool active) {
    Arm& arm = _arms[right];
    arm._purging = active;
    if (!active) {
        // Clearing the time ends the throw that GetThrowing reports for a long hold.
        arm._purgStayTime = 0;
    }
    arm._purgeButton->SetColor(active ? _activeColor : _normalColor);
}

void UITouchToStickScreen::GuardStickVisible(int right, bool visible) const {
    // Hidden while a finger works the arm, together with the scissor picture, and shown again when
    // it lifts.
    _gurdStickBasic[right]->object().SetActive(visible);
    _gurdStickBasic[right]->SetActive(visible);
    _arms[right]._scissorImage->object().SetActive(visible);
}

int UITouchToStickScreen::CheckPickup(Vector2 position) {
    // The result is the side whose offer was touched, or negative for none, which the caller takes
    // as permission to try the next check.
    const int right = PickupOfferTouched(_playerHud.get(), position, kPromptRadius);
    if (right >= 0) {
        _arms[right].pickup = kRequestSteps;
    }
    return right;
}

int UITouchToStickScreen::CheckGuard(Vector2 position) const {
    // Without a HUD no guard stick answers, and the result is -1 as for a miss. Should both
    // circles cover the point, the lower index wins.
    for (int right = 0; _playerHud && right < kArmCount; ++right) {
        const Vector3 stick = _gurdStickBasic[right]->transform().position();
        if (_arms[right].guardStickActive && WorldPositionTochCheckCircle(position, stick, kGuardRadius)) {
            return right;
        }
    }
    return -1;
}

bool UITouchToStickScreen::CheckMoving(Vector2 position) const {
    return movingCircle.Contains(position, _isdash ? kDashCircleScale : 1);
}

bool UITouchToStickScreen::CheckPurge(Vector2 position, int right) const {
    const Image& button = *_arms[right]._purgeButton;
    // A hidden button takes no finger, so the touch goes to the arm as usual.
    return button.object().activeInHierarchy() &&
           WorldPositionTochCheckCircle(position, button.transform().position(), kPurgeRadius);
}

bool UITouchToStickScreen::CheckTutorialDecide(Vector2 position) {
    const bool isWaiting = Tutorial::tutorialExec() && Tutorial::decideWait();
    // The icon is looked up only while the lesson waits for a decision; at other times it is null
    // and the finger is free for the controls.
    const Ref<Image> icon = isWaiting ? Tutorial::Instance()->_decideIcon : nullptr;
    const bool isHit = icon && icon->isActiveAndEnabled() &&
                       WorldPositionTochCheckCircle(position, icon->transform().position(), kLessonSignRadius);
    // Added to rather than assigned, so that a second finger landing elsewhere in the same frame
    // does not erase the hit.
    _decideTouch |= isHit;
    return isHit;
}

bool UITouchToStickScreen::CheckTutorialSkip(Vector2 position) {
    const Ref<SceneObject> message = Tutorial::tutorialExec() ? Tutorial::Instance()->_skipMsg : nullptr;
    // Unlike deciding, skipping does not need the lesson to be waiting; the message only has to be
    // showing.
    const bool isHit = message && message->activeInHierarchy() &&
                       WorldPositionTochCheckCircle(position, message->transform().position(), kLessonSignRadius);
    _skipTouch |= isHit;
    return isHit;
}

}  // namespace zentrox
