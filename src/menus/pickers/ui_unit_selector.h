#pragma once

#include <array>
#include <set>

#include "framework/save/unit_param_for_save.h"
#include "menus/pickers/ui_detail_picker.h"

namespace zentrox {

class Image;
class UICreatureDetail;

/// A cell that shows a unit: its creature, level and gadgets.
class UIUnitSelectorElement : public UIGridSelectorElement {
public:
    eCreatureType currentCreature() const { return _currentCreature; }
    /// Null in the empty cell.
    UnitParamForSave* unitParam() const { return _unitParam; }

    /// A level below 1 is left out.
    void SetCreature(eCreatureType type, int level, eUnitFlags flags);
    void SetUnit(UnitParamForSave* unit);
    void SetGadget(eGadgetType type, int hand);

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Image> _creature;  ///< all that follows is optional
    std::array<Ref<Image>, 2> _gadget;
    Ref<TextLocalizerBase> _name;
    Ref<TextLocalizerBase> _level;
    Ref<SceneObject> _new;
    Ref<SceneObject> _spIcon;

    eCreatureType _currentCreature = eCreatureType::None;
    UnitParamForSave* _unitParam = nullptr;
};

/// Picks one of the save's units, or one of a list that the screen hands in.
class UIUnitSelector : public UIDetailPicker {
public:
    MEMBER_ENUM(eSort, int, SORT_LEVEL_GT, SORT_LEVEL_LT, SORT_NEWER, SORT_OLDER, SORT_TYPE_GT, SORT_TYPE_LT, NUM);

    const std::vector<UnitParamForSave*>& units() const { return _params; }
    /// A list to show as it is, from the next opening on.
    void SetUnits(std::vector<UnitParamForSave> units);
    int elementCount() const { return entryCount() + (canSelectEmpty ? 1 : 0); }

    /// The unit on which the cursor starts; with `disableSelected`, the one that cannot be chosen.
    void SetSelectedUnit(int id) { _selectedUnit = id; }
    void AddDisableUnit(int id) { _disableIds.insert(id); }
    void ClearDisableUnit() { _disableIds.clear(); }

    Ref<UICreatureDetail> creatureDetail() const { return OfThisPad(_creatureDetail, _creatureDetail2); }
    Ref<UIUnitSelectorElement> GetCurrentElement() const;
    void SetDetail(Ref<UIUnitSelectorElement> cell);
    void OnCancel();

    Callback<UnitParamForSave*> onSelected;  ///< null for the empty cell
    Callback<> onCancel;
    bool disableSelected = false;
    bool canSelectEmpty = false;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnFrame() override;

    SortMenu sortMenu() const override;
    void GatherEntries() override;
    void ParamSort() override;
    int entryCount() const override { return static_cast<int>(_params.size()); }
    bool hasEmptyCell() const override { return canSelectEmpty && !disableSelected && !_params.empty(); }
    bool FillCell(UIGridSelectorElement& cell, int entry) override;
    void Choose(UIGridSelectorElement& cell) override;

    Ref<Component> detailPanel() const override;
    void FillDetail() override { SetDetail(GetCurrentElement()); }
    void BindDecideButton(SelectorDecideButton& button) override;

private:
    static constexpr std::string_view prefsSortUnit = "sortUnit";

    Ref<UICreatureDetail> _creatureDetail;
    Ref<UICreatureDetail> _creatureDetail2;
    bool _canHideDetail = false;

    std::vector<UnitParamForSave*> _params;  ///< into the working save, or into `_givenUnits`
    std::vector<UnitParamForSave> _givenUnits;
    bool fromSavedata = true;
    int _selectedUnit = -1;
    std::set<int> _disableIds;
};

}  // namespace zentrox
