#pragma once

#include "framework/match/input_type.h"
#include "gadgets/skills/skill_type.h"
#include "menus/loadout/ui_equipment_element_base.h"

namespace zentrox {

class Control;
class UIDialog;
class UIEquipment;
class UIGadgetSelector;
class UIHome;
class UIParamCoursor;
class UISkillList;
class UIUnitParam;
class UIGridSelector;
class UIUnitSelector;
class UiGroup;
class uGuiPadSelection;
struct GadgetParamForSave;

/// One party member on the loadout page: the saved unit, its two hands and its skills. The hands share the save's stock
/// with every other unit.
class UIEquipmentElement : public UIEquipmentElementBase {
public:
    int partyIndex() const { return _index; }
    UnitParamForSave* GetUnit() const;

    void SetPartyIndex(int slot);
    /// None shows the partner who has not been chosen.
    void SetUnit(UnitParamForSave* unit);
    /// Puts one of the entry's pieces in a hand, taking it from the hand that has held one longest when none is free.
    /// True when anything changed.
    bool SetGadget(int hand, GadgetParamForSave* entry, bool checkTwoHand);
    void Clear() { _edited = {}; }
    void ChangeColor(int step);

    void StartUnitSelect();
    void StartGadgetSelect(int hand);
    /// The leader's starts the practice; the partner's lets a second player take it over, or give it back.
    void OnStartButton();
    /// Who plays the member: the partner driven by a second player gets a cursor of its own, for the second pad.
    void SetInput(eInputType input);
    /// The start button's words, which depend on who plays the partner.
    void UpdateStartFanctest();

    eGadgetType GetGadget(int hand) const override;
    void Reflesh() override;
    const std::vector<Ref<Control>>& selectables() const { return _selectables; }
    Ref<UISkillList> skillList() const { return _skillList; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void SetGadgetReal(int hand, eGadgetType type) override;
    void RemoveGadgets(eGadgetType type, int hand) override;

private:
    /// Whether the hands show what the unit holds in the save.
    bool ShowsHandsOf(const UnitParamForSave& unit) const;

    Ref<UIEquipment> _equipment;
    Ref<TextLocalizerBase> _number;
    std::vector<Ref<Control>> _selectables;
    Ref<UISkillList> _skillList;            ///< optional
    Ref<TextLocalizerBase> _startFunction;  ///< optional: the words of the start button, which is its ancestor
    Ref<uGuiPadSelection> _multiPlayerSelection;

    int _index = 0;
    std::array<bool, 2> _edited{};  ///< each hand, since the unit was shown
    int _currentUnit = 0;           ///< its id; 0 for none
};

/// The loadout page of the home menu: the leader and, once earned, a partner, with the pickers of units and gadgets.
class UIEquipment : public Component {
public:
    static constexpr int kLeaderButtons = 4;   ///< on the cursor's first line, before the partner's
    static constexpr int kPartnerButtons = 3;  ///< its start button is the second pad's, and not on the line

    void StartUnitSelect(int slot);
    void StartGadgetSelect(int slot, int hand);
    void OnSelectedUnit(UnitParamForSave* unit, int slot, int picker = 0);
    void OnSetUnit(UnitParamForSave* unit, int slot);
    void OnSelectedGadget(GadgetParamForSave* entry, int slot, int hand);
    /// Frees a piece that the other member holds. True when it did.
    bool RemoveEquiment(int entryId, int unitId, const UIEquipmentElement& asking);
    void ChangeColor(int pad, int slot);
    void OnStartButton(int slot);
    /// Asks before the practice arena, where the party fights a dummy or the partner.
    void StartPractice();
    /// The partner passes between the computer and a second local player.
    void Change2P();
    void SetCanvasAlpha(float alpha);
    /// While the arrows of the growth values show, no menu cursor reacts.
    bool isParamCursorVisible() const;
    void SetParamCursorVisible(bool visible);
    /// Shows the member's unit as the save has it.
    void ShowMember(UIEquipmentElement& member);

    /// Puts the cursor on the partner's first button.
    void SetPartnerSelect();
    /// Puts the cursor on that skill's row of the leader.
    void SetSkillSelect(eSkills skill);

    Ref<UIEquipmentElement> element(int slot) const { return _equipmentElements.at(slot); }
    Ref<uGuiPadSelection> padSelection() const { return _padSelection; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The game that closes on the page leaves it, as going back does: the save is written before it ends.
    void OnApplicationQuit() override;
    void OnFrame() override;

private:
    Routine ConfirmEffect();
    bool isPartnerShown() const;
    bool isPickerShown() const;
    bool isPickerShown(int picker) const;
    /// The picker that serves the member: none for a member played over the network.
    int PickerIndex(int slot) const;
    Ref<UIUnitSelector> unitSelector(int picker);
    Ref<UIGadgetSelector> gadgetSelector(int picker);
    void SetupVisibleColumnCount(UIGridSelector& picker, int index);
    void RefleshUnitSelector(int slot, int picker);
    void LoadPractice();

    Ref<UIUnitSelector> _unitSelector;  ///< the model of the pickers
    /// By pad: the first pad's is the model itself, the second's a copy made when first needed.
    std::array<Ref<UIUnitSelector>, 2> _unitSelectors;
    Ref<UIGadgetSelector> _gadgetSelector;
    std::array<Ref<UIGadgetSelector>, 2> _gadgetSelectors;
    Ref<UIDialog> _dialog;                        ///< optional: the practice question
    std::array<Ref<UIUnitParam>, 2> _unitParams;  ///< optional
    Ref<UIHome> _home;
    Ref<UIParamCoursor> _cursor;  ///< optional
    std::array<Ref<UIEquipmentElement>, 2> _equipmentElements;
    Ref<uGuiPadSelection> _padSelection;
    Ref<UiGroup> _canvasGroup;
    RoutineHandle _confirmEffect;
};

}  // namespace zentrox
