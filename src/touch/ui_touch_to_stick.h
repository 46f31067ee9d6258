#pragma once

#include <vector>

#include "framework/singletons/singleton_behaviour.h"
#include "gadgets/skills/skill_type.h"
#include "touch/touch_types.h"

namespace zentrox {
enum class TouchLayout;
}

namespace zentrox {

class CreatureBody;
class Gadget;
class UITouchToStickScreenBase;
class UITouchToStickScreenVoskBase;

/// The game's one way to the touch controls of a battle. It shows the right layout, and passes each question on to it;
/// `UITouchToStickScreenVoskBase` explains the answers. Ask only while the controls are active.
class UITouchToStick : public SingletonBehaviour<UITouchToStick> {
public:
    /// `Vosk` is the layout of `TouchInputType::Manual`; the others but `Photo` are those of `TouchLayout`.
    MEMBER_ENUM(ScreenMode, int, Vosk, VoskAuto, Photo, VoskAutoPlain, VoskAutoEasy, Num);

    /// On the desktop, only while the first player is using the touch screen.
    static bool isActive();
    /// The controls belong to the first player.
    static bool IsActiveFor(int player) { return player == 0 && isActive(); }
    /// Empty unless the controls answer for that player.
    static Ref<UITouchToStick> ActiveFor(int player) { return IsActiveFor(player) ? InstanceIfExist() : nullptr; }

    /// The screen of `layoutInUse`.
    static ScreenMode battleScreenMode();
    /// The layout that a battle shows: the one chosen in the settings, but in a lesson the gestures.
    static TouchLayout layoutInUse();
    Ref<UITouchToStickScreenVoskBase> voskScreen() const;
    Ref<UITouchToStickScreenBase> currentScreen() const { return ScreenAt(_screen); }
    Ref<UITouchToStickScreenBase> photoScreen() const { return ScreenAt(ScreenMode::Photo); }
    bool isReady() const;

    /// 0 and 1 are the arms' sticks, and 2 is the walk's. Only this comes from the photo layout while that is shown.
    Vector2 GetStick(int i) const;
    Vector2 GetStickValue(eTouchType type) const;
    Vector2 GetStickVelocity(int i) const;
    bool IsTouchActive(eTouchType type) const;

    bool GetPunching(int right) const;
    bool GetArmStreaching(int right) const;
    bool GetGuard(int right) const;
    bool GetTrigger(int right, bool& ret) const;
    bool CrawCloseAuto(int right) const;
    bool IsArmStay(int right) const;
    bool GetPickup(int right) const;
    bool GetThrowing(int right) const;
    Ref<Gadget> ArmPickupHoming(int right) const;
    void GetStruggleArmInput(Vector3& armL, Vector3& armR) const;

    bool isDash() const;
    bool isJump() const;
    bool wallChange() const;
    eDirection changeFightingRange() const;
    bool CustomTargetPosition(Vector3& target) const;
    Ref<CreatureBody> tapTarget() const;
    int cameraRotY() const;
    void CalcArmRotY(float& sign, float& value) const;
    Vector3 moveStickPos() const;

    bool skillTaped() const;
    void SetSkillTaped(bool tapped) const;
    bool skillStay() const;
    eSkills selectedSkill() const;

    bool decideTouch() const;
    bool skipTouch() const;
    void SetGuardStickActive(bool active) const;
    void SetCamrotActive(bool active) const;
    void ClearState() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnFrame() override;

private:
    Ref<UITouchToStickScreenBase> ScreenAt(ScreenMode mode) const;
    /// Shows the battle layout while the fight runs, the photo layout in photo mode, and neither in the pause menu.
    void FollowPause();
    void ShowOnly(Ref<UITouchToStickScreenBase> shown) const;

    ScreenMode _screen = battleScreenMode();
    std::vector<Ref<UITouchToStickScreenBase>> _screens;  ///< by `ScreenMode`
};

}  // namespace zentrox
