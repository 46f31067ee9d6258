#pragma once

#include "engine/scene/component.h"
#include "framework/pools/object_array.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

class Button;
class TextLocalizerBase;
class Toggle;
class UISkillList;
class uGuiPadSelection;

/// One skill that the campaign has unlocked, with the switch that takes it into battle.
class UISkillListElement : public Component {
public:
    eSkillFlags skill() const { return _skill; }
    Ref<Button> button() const { return _button; }
    void SetSkill(eSkillFlags skill, eSkillFlags enabled);
    void SetInteractable(bool interactable);
    bool isOn() const;

    void OnToggle(bool on);
    void OnSelected();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;

private:
    Ref<Toggle> _toggle;
    Ref<Button> _button;
    Ref<TextLocalizerBase> _name;
    Ref<UISkillList> _skillList;
    eSkillFlags _skill{};
};

/// A party member's skills, once hyper mode has been earned. Hyper mode itself is the master switch: while it is off,
/// the others keep their states and cannot change.
class UISkillList : public Component {
public:
    int partyIndex = 0;

    void Reflesh();
    void SetSkillEnable(eSkillFlags skill, bool on);
    void SkillsSetInterective(bool interactable);
    Ref<UISkillListElement> GetElement(eSkillFlags skill) const;
    /// -1 without such a row.
    int GetElementIndex(eSkillFlags skill) const;
    std::vector<Ref<Control>> selectables() const;
    Ref<uGuiPadSelection> padSelection() const { return _padSelection; }
    /// Moves the rows to the second line of another cursor.
    void SetPadSelection(Ref<uGuiPadSelection> selection);

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override { Reflesh(); }
    void OnFrame() override;

private:
    Ref<UISkillListElement> _element;
    Ref<uGuiPadSelection> _padSelection;  ///< the loadout's, or a second player's: its second line holds the rows
    Ref<SceneObject> _skillLabel;
    Ref<TextLocalizerBase> _skilDesc;  ///< its parent is the box
    ObjectArray<UISkillListElement> _elements;
    int _lang = -1;
    bool _describing = false;  ///< the members share one description box: only the list that filled it hides it
};

}  // namespace zentrox
