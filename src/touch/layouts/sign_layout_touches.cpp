/*
 * Gives a finger its job when it lands and follows that job until it lifts. BeginTouch offers the
 * position to one claimant after another, and a touch that is to last is stored by AddTouch under
 * its type. That type then decides which widget UpdateTouch moves and which ending EndTouch runs.
 * For the arms, the landing leaves buttonCheking and the hold flags in the Arm record, and the
 * lift uses them to tell a sign press, a tap and a hold apart before clearing them.
 */
#include "battle/tutorial/tutorial.h"
#include "creatures/body/creature_body.h"
#include "engine/ui/image.h"
#include "framework/scenes/scene_manager.h"
#include "input/devices/vibration_manager.h"
#include "screens/battle/ui_pause.h"
#include "touch/layouts/sign_layout.h"
#include "touch/screen_area.h"
#include "touch/widgets/touch_directional.h"
#include "touch/widgets/touch_enemy_sel.h"
#include "touch/widgets/touch_skill.h"

namespace zentrox {
namespace {

constexpr float kTapPush = 0.3f;   ///< a finger that has moved less than this may still be a tap
constexpr float kWalkPush = 0.5f;  ///< a drag on the walk pad counts from here on
constexpr float kSwipePush = 0.95f;
constexpr float kSwipeSeconds = 0.4f;
constexpr float kLessonSignRadius = 200;

bool IsArm(eTouchType type) { return type == eTouchType::Left || type == eTouchType::Right; }

/// The margin keeps a sum of frame times from falling short of the threshold that it should equal.
bool IsTap(float duration) { return duration < UITouchToStickScreenEasy1::TapTThresound - 1e-4f; }

bool IsOnLessonSign(Vector2 position, const SceneObject& sign) {
    return WorldPositionTochCheckCircle(position, sign.transform().position(), kLessonSignRadius);
}

}  // namespace

void UITouchToStickScreenEasy1::BeginTouch(int fingerId, Vector2 position) {
    // Recorded before the visibility test, so a touch during the wait on the tips counts even
    // while this layout is hidden.
    _decideTouch |= SceneManager::IsSceneChanging() && SceneManager::isWaitingOnTips();
    // A finger on the pause menu must not press the hidden signs under it.
    if (!isVisible()) {
        return;
    }

    // The order of these branches is the priority. A touch in the pause area is used up here even
    // if there is nothing to pause, so it cannot punch or walk by mistake.
    if (CheckPause(position)) {
        if (UIPause::isExists() && _pauseIcon->activeSelf()) {
            AddTouch(fingerId, {eTouchType::Pause, position});
        }
    } else if (isPlayerDown()) {
        // While the player is down, this branch keeps new touches from reaching pickups, skills
        // and the walk pad.
        BeginStruggleTouch(fingerId, position);
    } else if (ConsumeTouch(position)) {
        return;
    } else if (CheckSkill(position)) {
        BeginSkillTouch(fingerId, position);
    } else if (CheckMoving(position)) {
        BeginWalkTouch(fingerId, position);
    } else {
        BeginArmTouch(fingerId, position);
    }
}

bool UITouchToStickScreenEasy1::ConsumeTouch(Vector2 position) {
    // A touch used up here is not stored, so it has no update and no ending. The checks stop at
    // the first hit, so one finger cannot answer two of them.
    if (CheckPickup(position) >= 0 || CheckTutorialDecide(position) || CheckTutorialSkip(position)) {
        return true;
    }
    const Ref<CreatureBody> enemy = _ememySel->CheckTarget(position);
    // A miss keeps the enemy chosen before.
    _tapTarget = enemy ? enemy : _tapTarget;
    return static_cast<bool>(enemy);
}

bool UITouchToStickScreenEasy1::CheckTutorialDecide(Vector2 position) {
    const bool isWaiting = Tutorial::tutorialExec() && Tutorial::decideWait();
    const Ref<Image> icon = isWaiting ? Tutorial::Instance()->_decideIcon : nullptr;
    const bool isHit = icon && icon->isActiveAndEnabled() && IsOnLessonSign(position, icon->object());
    _decideTouch |= isHit;
    return isHit;
}

bool UITouchToStickScreenEasy1::CheckTutorialSkip(Vector2 position) {
    const Ref<SceneObject> message = Tutorial::tutorialExec() ? Tutorial::Instance()->_skipMsg : nullptr;
    const bool isHit = message && message->activeInHierarchy() && IsOnLessonSign(position, *message);
    _skipTouch |= isHit;
    return isHit;
}

bool UITouchToStickScreenEasy1::CheckMoving(Vector2 position) const {
    return touchDirectional()->object().activeInHierarchy() && touchDirectional()->TouchCheck(position);
}

void UITouchToStickScreenEasy1::BeginStruggleTouch(int fingerId, Vector2 position) {
    ScreenTouch touch{HalfAt(position), position};
    // Signs still work for a downed player. Only a finger that misses them becomes a struggle
    // touch.
    if (const int right = ToInt(touch.touchType); CheckButton(position, right)) {
        _arms[right].buttonCheking = true;
    } else {
        touch.touchType = eTouchType::Struggle;
        // The push is measured from the middle of the layout and not from where the finger landed,
        // so the landing alone can already give a direction.
        touch.beginPosition = ScreenArea::WorldPosToScreenPos(transform().position());
        Punch(0, false, true);
        Punch(1, false, true);
    }
    AddTouch(fingerId, touch);
}

void UITouchToStickScreenEasy1::BeginWalkTouch(int fingerId, Vector2 position) {
    AddTouch(fingerId, {eTouchType::Center, position});
    UITouchDirectional& pad = *touchDirectional();
    // Off and on, so that a finger that lands before the last one has lifted presses its button too.
    pad.SetActive(false);
    pad.SetActive(true);
    pad.SetBeginPosition(position);

    // Walking calls off a pickup: with the sign out, the next StepHoming drops the target and
    // hides the arrow.
    for (int right = 0; right < kArmCount; ++right) {
        if (GetButtonSign(right) == eSwipeSign::Pickup) {
            SetButtonSign(eSwipeSign::None, right);
        }
    }
    // Moving off also gives up a selected DAMA, the skill for which EndSkillTouch stops the walk
    // pad.
    if (_selectedSkill == eSkills::DAMA && pad.direction() != Vector2::zero) {
        _selectedSkill = eSkills::None;
    }
}

void UITouchToStickScreenEasy1::BeginArmTouch(int fingerId, Vector2 position) {
    // Pulling the trigger does not use up the finger: it goes on as an arm touch and can still
    // steer the stick of its half.
    if (const int triggered = CheckTrigger(position); triggered >= 0) {
        SetTrigger(triggered, true);
    }
    const eTouchType half = HalfAt(position);
    const int right = ToInt(half);
    Arm& arm = _arms[right];
    // Remembers whether the finger landed on a sign, so that EndArmTouch does not take the same
    // tap for a plain punch.
    arm.buttonCheking = CheckButton(position, right);
    // A throw still armed by an earlier tap must not go off with the punch of this touch.
    arm._throwing = false;
    arm._purgStayTime = 0;
    ArmStick(right)->SetBeginPosition(position);
    AddTouch(fingerId, {half, position});
}

void UITouchToStickScreenEasy1::UpdateTouch(const ScreenTouch& touch) {
    const Ref<UITouchStickBase> widget = Widget(touch.touchType);
    const Vector2 push = touch.StickValue();
    const bool stays = !IsTap(touch.duration);

    if (touch.touchType == eTouchType::Center) {
        // The pad's origin moves along with the finger, while the push comes from the touch
        // itself. A push of 0.4 counts as standing still, and one of 0.6 is passed on unchanged.
        widget->SetBeginPosition(touch.currentPosition);
        widget->SetStickValue(push.magnitude() > kWalkPush && _walkSign->activeSelf() ? push : Vector2::zero);
    } else if (widget && (stays || push.magnitude() > kTapPush)) {
        // A short touch that has moved only 0.2 leaves the stick alone, so a shaky tap does not
        // swing the arm. Once it lasts too long for a tap, even that small push counts.
        widget->SetStickValue(touch.StickValueUnclamped());
    }

    if (IsArm(touch.touchType)) {
        Arm& arm = _arms[ToInt(touch.touchType)];
        arm._armStay = stays && !arm._guarding;
    }
}

void UITouchToStickScreenEasy1::EndTouch(const ScreenTouch& touch) {
    if (IsArm(touch.touchType)) {
        EndArmTouch(ToInt(touch.touchType), touch.duration);
    } else if (touch.touchType == eTouchType::Center) {
        EndWalkTouch(touch);
    } else if (touch.touchType == eTouchType::Skill) {
        EndSkillTouch();
    } else if (touch.touchType == eTouchType::Pause && CheckPause(touch.currentPosition) && _pauseIcon->activeSelf()) {
        // The finger must also lift on the pause area, so sliding off it cancels the press.
        UIPause::Instance()->TogglePause();
    }
}

void UITouchToStickScreenEasy1::EndArmTouch(int right, float duration) {
    Arm& arm = _arms[right];
    if (std::exchange(arm.buttonCheking, false)) {
        // The sign was already switched on landing: a tap that lit Throw throws now, while a tap
        // that put it out finds None here and does nothing.
        if (IsTap(duration) && arm.currentSign == eSwipeSign::Throw) {
            Throw(right);
        }
    } else if (IsTap(duration) && !arm._trigger) {
        MobileVibrationMng::ShortVibration();
        // A tap away from the signs punches and puts out the lit sign. Letting go of a pulled
        // trigger is excluded, or each short shot would end in a punch.
        Punch(right, true, true);
    }

    if (_mainPlayer && _mainPlayer->isDead()) {
        ArmStick(right)->SetStickValue({});
    }
    arm._guarding = arm._streaching = arm._purging = false;
    // Must come after the tap test above, which needs to know whether this touch held the trigger.
    SetTrigger(right, false);
}

void UITouchToStickScreenEasy1::EndWalkTouch(const ScreenTouch& touch) {
    // A lift after 0.3 s with a push of 0.97 is a swipe; after 0.5 s it is an ordinary walk, whose
    // direction is remembered.
    const bool isSwipe = touch.duration < kSwipeSeconds && touch.StickValue().magnitude() > kSwipePush;
    if (!isSwipe) {
        _prevDirection = touchDirectional()->stickValue();
    } else if (_prevDirection == Vector2::zero) {
        touchDirectional()->SetStickValue({});
    }
}

void UITouchToStickScreenEasy1::EndSkillTouch() {
    if (UITouchSkill::skillReady()) {
        return;
    }
    _selectedSkill = _touchSkill->selectedSkills();
    _touchSkill->SetState(UITouchSkill::eState::Selected);

    // This skill is charged standing still.
    if (_selectedSkill == eSkills::DAMA) {
        // The pad is marked inactive, hidden and stopped together, so that no leftover push moves
        // the creature during the charge.
        _actives[ToInt(eTouchType::Center)] = false;
        touchDirectional()->SetActive(false);
        touchDirectional()->Stop();
    }
}

}  // namespace zentrox
