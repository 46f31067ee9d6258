#pragma once

#include <array>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/ui/sprite.h"
#include "gadgets/gadget.h"
#include "touch/layouts/touch_screen_vosk_base.h"
#include "touch/screen_area.h"

namespace zentrox {

class Image;
class TextLocalizerBase;
class UIPlayerHud;
class UITouchStick;

/// The manual battle layout: each thumb is an arm's stick. A finger that lands on a half of the screen steers that
/// arm, and a short tap punches with it. On the HUD's gadget icon of each arm lies its guard stick, which guards, or
/// pulls the trigger of the gadget in hand, while the finger that landed on it stays; above it, the purge button
/// throws the gadget. The circle at the bottom walks the creature, and a flick on it dashes. An arm's thumb that is
/// pushed out at the screen's edge turns the camera. An arm's finger that lands on an enemy also chooses it.
class UITouchToStickScreen : public UITouchToStickScreenVoskBase {
public:
    static constexpr float TapTThresound = 0.2f;  ///< seconds; a touch that lasts this long is no tap

    Vector2 GetStick(int i) const override;
    bool IsTouchActive(eTouchType type) const override { return IsDown(type); }

    bool GetPunching(int right) override { return _arms.at(right).punching > 0; }
    bool GetArmStreaching(int right) const override { return _arms.at(right)._streaching; }
    /// While the finger that landed on the guard stick stays, the arm guards; a gadget in hand takes it as its trigger.
    bool GetGuard(int right) const override { return _arms.at(right)._guarding; }
    bool GetTrigger(int right, bool& ret) override;
    /// The claw closes while the arm's finger is down.
    bool CrawCloseAuto(int right) const override { return IsTouchActive(TouchOfArm(right)); }
    bool IsArmStay(int right) const override { return _arms.at(right)._armStay; }
    bool GetPickup(int right) const override { return _arms.at(right).pickup > 0; }
    bool GetThrowing(int right) override;
    bool isDash() const override { return _dash > 0; }
    void CalcArmRotY(float& sign, float& armrot) const override;
    /// The enemy last touched, while it still fights.
    Ref<CreatureBody> tapTarget() override;

    void SetGuardStickActive(bool active) override;
    void SetCamrotActive(bool active) override;
    bool IsGuardStickActive(int right) const { return _arms.at(right).guardStickActive; }
    bool isGuarding(int right) const { return _arms.at(right)._guarding; }
    Vector3 GetPurgeButtonPos(int right) const override;
    /// The centre of the walk circle, in pixels.
    Vector3 WalkCirclePos() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    Routine OnStartRoutine() override;
    void OnStep() override;
    void OnFrame() override;

    void BeginTouch(int fingerId, Vector2 position) override;
    void UpdateTouch(const ScreenTouch& touch) override;
    void EndTouch(const ScreenTouch& touch) override;

private:
    static constexpr int kArmCount = 2;

    /// One arm's side of the layout.
    struct Arm {
        void ListFields(FieldList& fields);

        Ref<Transform> _guardRoot;          ///< follows the HUD's gadget icon, with all that follows but the edge
        Ref<Image> _scissorImage;           ///< the claw beside the guard stick: shut while guarding
        Ref<Image> _camRotMergin;           ///< the screen's edge, which turns the camera
        Ref<TextLocalizerBase> _guardSign;  ///< the guard stick's label
        Ref<Image> _purgeButton;

        eGadgetTriggerType _guardSignType = eGadgetTriggerType::None;  ///< what the label names now
        bool guardStickActive = true;
        bool camRotActive = true;

        int punching = 0;  ///< steps left, as is the next
        int pickup = 0;

        // These belong to the arm's present touch.
        bool _guarding = false;
        bool _purging = false;
        float _purgStayTime = 0;  ///< scaled seconds on the purge button
        bool _streaching = false;
        bool _armStay = false;

        bool _throwing = false;  ///< the next punch throws, unless `_throwWaitTime` runs out first
        float _throwWaitTime = 0;
    };

    static ScreenAreaCircle WalkArea() { return {960, 197, 200}; }
    Ref<UITouchStick> ArmStick(int right) const;
    bool pauseActive() const;
    void UpdatePauseIcon() const;
    void FollowHud();
    void UpdateArm(int right);
    void UpdateColor(int right) const;
    void UpdateGuardSign(int right);
    void UpdateMovePicture();

    void BeginArmTouch(int fingerId, Vector2 position);
    void EndArmTouch(const ScreenTouch& touch);
    void EndWalkTouch(const ScreenTouch& touch);
    void Punch(int right);
    void SetGuarding(int right, bool active);
    void SetPurge(int right, bool active);
    void GuardStickVisible(int right, bool visible) const;

    /// These two answer the arm, or -1.
    int CheckPickup(Vector2 position);
    int CheckGuard(Vector2 position) const;
    bool CheckMoving(Vector2 position) const;
    bool CheckPurge(Vector2 position, int right) const;
    bool CheckTutorialDecide(Vector2 position);
    bool CheckTutorialSkip(Vector2 position);

    std::array<Arm, kArmCount> _arms;
    std::vector<Ref<Image>> _guardStick;  ///< the two guard sticks' rings, then the walk circle
    Ref<SceneObject> _walkSign;           ///< shown while the creature may walk
    Ref<SceneObject> _pauseIcon;
    Sprite _scissorCloseSprite;
    Sprite _scissorOpenSprite;
    Color _activeColor{0, 1, 1};  ///< of a purge button with a finger on it
    Color _normalColor = Color::white;

    /// Made again whenever the screen changes its size, so that it stays on the walk circle that is drawn.
    ScreenAreaCircle movingCircle = WalkArea();
    Resolution _walkAreaFor = Screen::resolution();
    Ref<CreatureBody> _mainPlayer;
    Ref<CreatureBody> _tapTarget;
    Ref<UIPlayerHud> _playerHud;
    Vector2 _dashDirection;  ///< of the last flick
    Vector2 _prevDirection;  ///< the walk when the circle was last let go without a flick
    int _dash = 0;           ///< steps left
    bool _isdash = false;    ///< the walk circle is swollen
};

}  // namespace zentrox
