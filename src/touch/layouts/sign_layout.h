#pragma once

#include <optional>

#include "engine/ui/sprite.h"
#include "framework/caches/value_cache.h"
#include "touch/layouts/touch_screen_vosk_base.h"

namespace zentrox {

class Animator;
class Image;
class TextLocalizerBase;
class UIPlayerHud;
class UITouchDirectional;
class UITouchEnemySel;
class UITouchStick;

/// The battle layout with sign buttons. Each half of the screen is an arm: a tap punches and a drag steers. Beside it
/// are that arm's signs, of which one may be lit as a standing order until a tap on the half. Between the halves lies
/// the walk pad.
class UITouchToStickScreenEasy1 : public UITouchToStickScreenVoskBase {
public:
    /// Keep the arm out, keep it guarding, go for a gadget, or throw the one in hand.
    MEMBER_ENUM(eSwipeSign, int, Streach, Guard, Pickup, Throw, None);

    static constexpr float TapTThresound = 0.2f;    ///< seconds; a touch that lasts this long is no tap
    static constexpr float FlickTThresound = 0.3f;  ///< seconds; a gadget button held for longer also guards

    eSwipeSign GetButtonSign(int right) const { return _arms.at(right).currentSign; }
    /// Where a sign's button is, in pixels.
    Vector3 SignPosition(eSwipeSign sign, int right) const;
    void SetButtonSign(eSwipeSign sign, int right);
    bool IsButtonActive(eSwipeSign sign, int right) const;
    /// The struggle sign is up.
    bool isStrugging() const { return _struggle->activeInHierarchy(); }
    /// Makes both arms go for this gadget, whatever is nearer.
    void SetPickupOverride(Ref<Gadget> gadget) { gadgetOverride = gadget; }
    /// Seconds left for this arm to fetch the gadget that it was sent for; 0 when it goes for none.
    float GetPickupTimer(int right) const { return _arms.at(right)._pickupTimer; }
    Ref<UITouchDirectional> touchDirectional() const;
    Vector3 GetDirectionalButtonPos(int index) const;
    /// Ends the walk that the walk pad has latched.
    void WalkStop() const;

    Vector2 GetStick(int i) const override;
    bool IsTouchActive(eTouchType type) const override { return IsDown(type); }
    Vector2 GetStickVelocity(int /*i*/) const override { return _struggleValue; }

    bool GetPunching(int right) override;
    bool GetArmStreaching(int right) const override;
    bool GetGuard(int right) const override;
    bool GetTrigger(int right, bool& ret) override;
    bool CrawCloseAuto(int right) const override;
    bool IsArmStay(int right) const override { return _arms.at(right)._armStay; }
    bool GetPickup(int right) const override { return _arms.at(right).pickup > 0 || _arms.at(right)._pickupTarget; }
    bool GetThrowing(int right) override;
    Ref<Gadget> ArmPickupHoming(int right) const override { return _arms.at(right)._pickupTarget; }
    void GetStruggleArmInput(Vector3& armL, Vector3& armR) const override;

    bool isDash() const override;
    bool isJump() const override;
    bool wallChange() const override;
    eDirection changeFightingRange() const override;
    bool CustomTargetPosition(Vector3& target) const override;
    Ref<CreatureBody> tapTarget() override;
    void CalcArmRotY(float& sign, float& armrot) const override;

    void ClearState() override;
    void SetBlight(std::span<const eBUTTONS> buttons) override;
    Vector3 GetGuardButtonPos(int right) const override { return SignPosition(eSwipeSign::Guard, right); }
    Vector3 GetPurgeButtonPos(int right) const override { return SignPosition(eSwipeSign::Pickup, right); }
    Vector3 GetStreachButtonPos(int right) const override { return SignPosition(eSwipeSign::Streach, right); }
    Vector3 GetGadgetButtonPos(int right) const override;
    Vector3 GetTargetButtonPos(int index) const override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    Routine OnStartRoutine() override;
    void OnStep() override;
    void OnFrame() override;

    void BeginTouch(int fingerId, Vector2 position) override;
    void UpdateTouch(const ScreenTouch& touch) override;
    void EndTouch(const ScreenTouch& touch) override;

    // The plainer signs and the gestures are built on what follows; they differ in the virtual steps.
    static constexpr int kArmCount = 2;
    static constexpr int kRequestSteps = 3;  ///< how long a punch or a pick-up is asked for

    /// One arm's side of the layout.
    struct Arm {
        void ListFields(FieldList& fields);

        std::array<Ref<Animator>, ToInt(eSwipeSign::None)> _swipeSign;
        Ref<Image> _pickupImage;   ///< on the `Pickup` sign
        Ref<Image> _camRotMergin;  ///< the screen's edge, which takes the arm's colour
        Ref<Image> _gadgetButton;
        Ref<Image> _scissorImage;           ///< on the gadget button
        Ref<TextLocalizerBase> _guardSign;  ///< its label
        Ref<SceneObject> _pickupButton;     ///< rings the HUD's prompt
        Ref<Transform> _pickupDirections;   ///< an arrow, whose first child is stretched towards the marker
        Ref<Transform> _gadgetMarker;       ///< may be missing

        eSwipeSign currentSign = eSwipeSign::None;
        int punching = 0;  ///< steps left, as is the next
        int pickup = 0;
        float _struggleStreaching = 0;  ///< falls from 1 after each punch of a struggle

        // These belong to the arm's present touch.
        bool buttonCheking = false;  ///< it began on a sign
        bool _streaching = false;
        bool _guarding = false;
        bool _purging = false;
        float _purgStayTime = 0;
        bool _armStay = false;
        bool _trigger = false;

        bool _throwing = false;  ///< the next punch throws, unless `_throwWaitTime` runs out first
        float _throwWaitTime = 0;

        CounterCache<bool> _triggers;
        int _triggerCount = 0;
        bool _isGun = false;
        bool _gunCastHit = false;

        Ref<Gadget> pickupHoming;   ///< shown on the `Pickup` sign
        Ref<Gadget> _pickupTarget;  ///< being fetched, for `_pickupTimer` more seconds at most
        float _pickupTimer = 0;
    };

    bool isPlayerDown() const;
    Ref<UITouchStick> ArmStick(int right) const;
    virtual void FollowHud();
    void UpdatePauseIcon() const;
    void UpdateArmDisplay(int right);
    void UpdateColor(int right) const;
    void StepArm(int right);

    virtual bool ConsumeTouch(Vector2 position);
    bool CheckTutorialDecide(Vector2 position);
    bool CheckTutorialSkip(Vector2 position);
    bool CheckMoving(Vector2 position) const;
    virtual void BeginStruggleTouch(int fingerId, Vector2 position);
    virtual void BeginWalkTouch(int fingerId, Vector2 position);
    virtual void BeginArmTouch(int fingerId, Vector2 position);
    virtual void EndArmTouch(int right, float duration);
    void EndWalkTouch(const ScreenTouch& touch);
    virtual void EndSkillTouch();

    void SetButtonActive(eSwipeSign sign, int right, bool active) const;
    bool CheckButton(Vector2 position, int right);
    virtual void PressSign(eSwipeSign sign, int right);
    void UpdateSigns(int right);
    virtual void Punch(int right, bool effect, bool cancelsign);
    void Throw(int right);
    void SetPurge(int right, bool active);
    void UpdateStruggle();
    /// On its back, a finger on either half flails the arms: true when this arm starts a punch for it, stretched out.
    bool FlailPunch(int right);

    virtual Ref<Gadget> GetPickupTarget(int right) const;
    /// What an arm picks up before any search: the override's gadget or the claw's own catch, and nothing for an arm
    /// that holds something already. Empty when the layout should look further.
    std::optional<Ref<Gadget>> PickupBeforeSearch(int right) const;
    Ref<Gadget> PuickupTarget(int right, float range) const;
    void SetPickup(int right, Ref<Gadget> gadget);
    void SetPickupImage(Ref<Gadget> gadget, int right);
    virtual void StepHoming(int right);
    virtual void PointAt(int right, const Gadget& gadget) const;
    /// These two answer the arm, or -1.
    int CheckPickup(Vector2 position);
    int CheckTrigger(Vector2 position) const;
    void UpdatePickup() const;
    void SetTrigger(int right, bool active);
    void StepGun(int right);
    virtual void UpdateGadgetButton(int right);

    std::array<Arm, kArmCount> _arms;
    Ref<UITouchEnemySel> _ememySel;
    Ref<SceneObject> _walkSign;  ///< while it is active, a drag on the walk pad is passed on as a stick
    Ref<Transform> _dashSign;    ///< swells during a dash
    Ref<SceneObject> _pauseIcon;
    Ref<SceneObject> _struggle;
    Sprite _scissorCloseSprite;
    Sprite _scissorOpenSprite;

    Ref<CreatureBody> _mainPlayer;
    Ref<UIPlayerHud> _playerHud;
    uint32_t _fixedUpdateCount = 0;
    Vector2 _prevDirection;  ///< the walk pad's stick value when it was last let go without a swipe
    Vector2 _struggleValue;  ///< the struggle's direction, smoothed
    Ref<CreatureBody> _tapTarget;
    Ref<Gadget> gadgetOverride;
};

}  // namespace zentrox
