#pragma once

#include <span>

#include "gadgets/skills/skill_type.h"
#include "input/buttons.h"
#include "touch/layouts/touch_screen_base.h"

namespace zentrox {

class CreatureBody;
class Gadget;
class UITouchSkill;
class UITouchStickBasic;

/// What a battle asks of a touch layout. The answers given here request nothing. `right` is the arm.
class UITouchToStickScreenVoskBase : public UITouchToStickScreenBase {
public:
    /// The physics steps for which a tap is reported.
    static constexpr int BUTTON_FIXED_COUNT = 2;

    virtual bool IsTouchActive(eTouchType /*type*/) const { return false; }
    /// The drag that rolls a creature off its back.
    virtual Vector2 GetStickVelocity(int /*i*/) const { return {}; }
    /// The ripple of a tap still shows on that role's stick.
    bool IsTappedEffect(eTouchType type) const;

    virtual bool GetPunching(int /*right*/) { return false; }
    virtual bool GetArmStreaching(int /*right*/) const { return false; }
    virtual bool GetGuard(int /*right*/) const { return false; }
    /// True when the layout decides whether the gadget's trigger is pulled, and has written that to `ret`.
    virtual bool GetTrigger(int /*right*/, bool& /*ret*/) { return false; }
    /// The claw should close by itself on whatever comes between its jaws.
    virtual bool CrawCloseAuto(int /*right*/) const { return false; }
    /// The arm's finger has been down for longer than a tap.
    virtual bool IsArmStay(int /*right*/) const { return false; }
    virtual bool GetPickup(int /*right*/) const { return false; }
    virtual bool GetThrowing(int /*right*/) { return false; }
    /// The gadget that the arm should reach for.
    virtual Ref<Gadget> ArmPickupHoming(int /*right*/) const { return nullptr; }
    virtual void GetStruggleArmInput(Vector3& /*armL*/, Vector3& /*armR*/) const {}

    virtual bool isDash() const { return false; }
    virtual bool isJump() const { return false; }
    virtual bool wallChange() const { return IsTouchActive(eTouchType::Center); }
    virtual eDirection changeFightingRange() const { return eDirection::NONE; }
    /// True when the creature should walk to a point, which has then been written.
    virtual bool CustomTargetPosition(Vector3& /*target*/) const { return false; }
    /// The enemy that the player has chosen.
    virtual Ref<CreatureBody> tapTarget() { return nullptr; }
    /// Negative turns the camera left in this frame, and positive right.
    int cameraRotY() const { return _cameraRotY; }
    /// May veto the turn that comes of pushing the arms to one side.
    virtual void CalcArmRotY(float& /*sign*/, float& /*armrot*/) const {}

    bool skillTaped() const { return _skill > 0; }
    void SetSkillTaped(bool tapped) { _skill = tapped ? BUTTON_FIXED_COUNT : 0; }
    bool skillStay() const { return IsDown(eTouchType::Skill); }
    eSkills selectedSkill() const { return _selectedSkill; }
    void SetSelectedSkill(eSkills skill) { _selectedSkill = skill; }
    /// The touch is on the skill button, and the creature could use it.
    bool CheckSkill(Vector2 pos) const;
    /// A finger on the skill button: its drag is measured from the button, and the tap counts at once.
    void BeginSkillTouch(int fingerId, Vector2 position);

    /// A tap of this frame confirms, or skips, a page of a lesson.
    bool decideTouch() const { return _decideTouch; }
    bool skipTouch() const { return _skipTouch; }
    /// With these a lesson switches parts of the layout off, resets it, and lights the controls of some buttons.
    virtual void SetGuardStickActive(bool /*active*/) {}
    virtual void SetCamrotActive(bool /*active*/) {}
    virtual void ClearState() {}
    virtual void SetBlight(std::span<const eBUTTONS> /*buttons*/) {}

    /// Where a lesson points, in pixels.
    Vector3 moveStickPos() const { return _moveStickPos; }
    virtual Vector3 GetGuardButtonPos(int right) const;
    virtual Vector3 GetPurgeButtonPos(int /*right*/) const { return {}; }
    virtual Vector3 GetStreachButtonPos(int /*right*/) const { return {}; }
    virtual Vector3 GetGadgetButtonPos(int /*right*/) const { return {}; }
    virtual Vector3 GetTargetButtonPos(int /*index*/) const { return {}; }
    Ref<UITouchSkill> touchSkill() const { return _touchSkill; }

protected:
    void ListFields(FieldList& fields) override;

    Ref<UITouchSkill> _touchSkill;
    /// Small sticks that show where each arm points while no finger has it.
    std::array<Ref<UITouchStickBasic>, 2> _gurdStickBasic;

    eSkills _selectedSkill = eSkills::None;
    int _skill = 0;  ///< steps left of a tap on the skill button
    int _cameraRotY = 0;
    bool _decideTouch = false;
    bool _skipTouch = false;
    Vector3 _moveStickPos;
};

}  // namespace zentrox
