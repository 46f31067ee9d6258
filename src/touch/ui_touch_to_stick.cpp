/*
 * Keeps at most one touch layout on show during a battle and hands the game's questions about
 * touch input on to it. In each frame `OnFrame` either hides the layouts or lets `FollowPause`
 * choose one, which goes into `_screen` and is shown through `ShowOnly`. The answers take two
 * paths: `GetStick` reads the screen named by `_screen`, while the battle queries go through
 * `voskScreen`, which works out the layout anew on each call. So those queries still reach a
 * battle layout while the photo layout is on show.
 */
#include "touch/ui_touch_to_stick.h"

#include "battle/battle_manager.h"
#include "battle/campaign/ending.h"
#include "battle/tutorial/tutorial.h"
#include "engine/platform/application.h"
#include "framework/scenes/fade_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "input/control_manager.h"
#include "screens/battle/ui_pause.h"
#include "touch/layouts/touch_screen_vosk_base.h"

namespace zentrox {
namespace {

// A fade hides the battle only above half opacity: 0.5 still leaves it in view, 0.6 does not. A
// zero time step counts as out of view too, so frozen time hides the controls when there is no
// pause screen to follow.
bool IsBattleInView() {
    constexpr float kMostCover = 0.5f;
    const bool isCovered = FadeManager::isExists() && FadeManager::Instance()->opacity() > kMostCover;
    return BattleManager::isExists() && !SceneManager::isInLoad() && !isCovered && Time::delta() != 0 &&
           !Ending::IsPlaying();
}

}  // namespace

REGISTER_COMPONENT(UITouchToStick);

void UITouchToStick::ListFields(FieldList& fields) { fields.Add("_screens", _screens); }

bool UITouchToStick::isActive() {
    return isExistsAndActive() &&
           (Application::edition() == Edition::Phone || ControlManager::controlDevice() == eControlDevice::Touch);
}

// The lessons teach the gestures: their words, the controls they light and the fingers of their picture are made for
// that layout, so a lesson runs on it whichever the player has chosen. The controls page says so while a lesson runs,
// and the chosen layout takes over in the next battle. The practice arena teaches nothing, and keeps the choice.
TouchLayout UITouchToStick::layoutInUse() {
    // The reference is empty when there is no tutorial, so it is tested before the lesson is
    // asked.
    const Ref<Tutorial> lesson = Tutorial::InstanceIfExist();
    return lesson && lesson->isTutorialExec() ? TouchLayout::Gestures : Configure::touchLayout();
}

UITouchToStick::ScreenMode UITouchToStick::battleScreenMode() {
    switch (layoutInUse()) {
        case TouchLayout::Manual:
            return ScreenMode::Vosk;
        case TouchLayout::PlainSigns:
            return ScreenMode::VoskAutoPlain;
        case TouchLayout::Gestures:
            return ScreenMode::VoskAutoEasy;
        // A layout without a case of its own ends up here, and so would a newly added one.
        default:
            return ScreenMode::VoskAuto;
    }
}

// Switches on only the layout in use at this moment. Another one is switched on by `ShowOnly` when
// its turn comes.
void UITouchToStick::OnEnable() { voskScreen()->object().SetActive(true); }

// Without a pause screen, and with the battle in view, neither branch runs and the layouts stay as
// they were. `isActive` is asked in every frame because the player may change to another device in
// mid-battle.
void UITouchToStick::OnFrame() {
    const bool isHidden = SceneManager::IsSceneChanging() || !isActive();
    if (!isHidden && UIPause::isExists()) {
        FollowPause();
    } else if (isHidden || (SceneManager::isExists() && !IsBattleInView())) {
        ShowOnly(nullptr);
    }
}

void UITouchToStick::FollowPause() {
    const UIPause::ePauseState state = UIPause::Instance()->pauseState();
    const bool isPhoto = state == UIPause::ePauseState::PhotoMode;
    // The campaign's close plays in the battle scene, where a stick or a button over the credits would be no use.
    const bool isFighting =
        state == UIPause::ePauseState::None && isReady() && Time::delta() > 0 && !Ending::IsPlaying();
    // Has to be set before the next line, since `currentScreen` reads it. It is set even when
    // nothing will be shown: in the pause menu it names the battle layout, and `GetStick` reads
    // from that.
    _screen = isPhoto ? ScreenMode::Photo : battleScreenMode();
    ShowOnly(isPhoto || isFighting ? currentScreen() : nullptr);
}

void UITouchToStick::ShowOnly(Ref<UITouchToStickScreenBase> shown) const {
    // The layout may have been chosen during the battle.
    if (shown) {
        shown->object().SetActive(true);
    }
    // An empty `shown` equals none of the filled slots, so nullptr hides them all. The objects
    // stay active; the screens are only told to be invisible.
    for (const Ref<UITouchToStickScreenBase>& screen : _screens) {
        if (screen) {
            screen->SetVisible(screen == shown);
        }
    }
}

// The mode's number is the index, so the entries must stand in the order of `ScreenMode`:
// `VoskAutoEasy` is 4 and needs a vector of at least five. `at` throws for an index past the end.
Ref<UITouchToStickScreenBase> UITouchToStick::ScreenAt(ScreenMode mode) const { return _screens.at(ToInt(mode)); }

// `battleScreenMode` never gives `Photo`, so the cast meets only the slots of battle layouts,
// which must hold screens of this type. The callers use the result at once without testing it.
Ref<UITouchToStickScreenVoskBase> UITouchToStick::voskScreen() const {
    return ScreenAt(battleScreenMode()).As<UITouchToStickScreenVoskBase>();
}

// An empty slot reads as a stick at rest.
Vector2 UITouchToStick::GetStick(int i) const { return currentScreen() ? currentScreen()->GetStick(i) : Vector2::zero; }

void UITouchToStick::GetStruggleArmInput(Vector3& armL, Vector3& armR) const {
    const Ref<UITouchToStickScreenVoskBase> screen = voskScreen();
    screen->GetStruggleArmInput(armL, armR);
    // Comes after the screen's own answer, which could otherwise overwrite it. With a tap, a z of
    // 0.3 becomes 1; without one it stays 0.3.
    armL.z = screen->IsTappedEffect(eTouchType::Left) ? 1 : armL.z;
    armR.z = screen->IsTappedEffect(eTouchType::Right) ? 1 : armR.z;
}

// `FollowPause` asks this too, so a battle layout that is not ready stays hidden.
bool UITouchToStick::isReady() const { return voskScreen()->isReady(); }
Vector2 UITouchToStick::GetStickValue(eTouchType type) const { return voskScreen()->GetStickValue(type); }
Vector2 UITouchToStick::GetStickVelocity(int i) const { return voskScreen()->GetStickVelocity(i); }
bool UITouchToStick::IsTouchActive(eTouchType type) const { return voskScreen()->IsTouchActive(type); }
bool UITouchToStick::GetPunching(int right) const { return voskScreen()->GetPunching(right); }
bool UITouchToStick::GetArmStreaching(int right) const { return voskScreen()->GetArmStreaching(right); }
bool UITouchToStick::GetGuard(int right) const { return voskScreen()->GetGuard(right); }
bool UITouchToStick::GetTrigger(int right, bool& ret) const { return voskScreen()->GetTrigger(right, ret); }
bool UITouchToStick::CrawCloseAuto(int right) const { return voskScreen()->CrawCloseAuto(right); }
bool UITouchToStick::IsArmStay(int right) const { return voskScreen()->IsArmStay(right); }
bool UITouchToStick::GetPickup(int right) const { return voskScreen()->GetPickup(right); }
bool UITouchToStick::GetThrowing(int right) const { return voskScreen()->GetThrowing(right); }
Ref<Gadget> UITouchToStick::ArmPickupHoming(int right) const { return voskScreen()->ArmPickupHoming(right); }
bool UITouchToStick::isDash() const { return voskScreen()->isDash(); }
bool UITouchToStick::isJump() const { return voskScreen()->isJump(); }
bool UITouchToStick::wallChange() const { return voskScreen()->wallChange(); }
eDirection UITouchToStick::changeFightingRange() const { return voskScreen()->changeFightingRange(); }
bool UITouchToStick::CustomTargetPosition(Vector3& target) const { return voskScreen()->CustomTargetPosition(target); }
Ref<CreatureBody> UITouchToStick::tapTarget() const { return voskScreen()->tapTarget(); }
int UITouchToStick::cameraRotY() const { return voskScreen()->cameraRotY(); }
void UITouchToStick::CalcArmRotY(float& sign, float& value) const { voskScreen()->CalcArmRotY(sign, value); }
Vector3 UITouchToStick::moveStickPos() const { return voskScreen()->moveStickPos(); }
bool UITouchToStick::skillTaped() const { return voskScreen()->skillTaped(); }
// Const because the state lies in the screen and not in this object. The value reaches only the
// layout in use at the time of the call.
void UITouchToStick::SetSkillTaped(bool tapped) const { voskScreen()->SetSkillTaped(tapped); }
bool UITouchToStick::skillStay() const { return voskScreen()->skillStay(); }
eSkills UITouchToStick::selectedSkill() const { return voskScreen()->selectedSkill(); }
bool UITouchToStick::decideTouch() const { return voskScreen()->decideTouch(); }
bool UITouchToStick::skipTouch() const { return voskScreen()->skipTouch(); }
void UITouchToStick::SetGuardStickActive(bool active) const { voskScreen()->SetGuardStickActive(active); }
void UITouchToStick::SetCamrotActive(bool active) const { voskScreen()->SetCamrotActive(active); }
void UITouchToStick::ClearState() const { voskScreen()->ClearState(); }

}  // namespace zentrox
