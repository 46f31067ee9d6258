/*
 * Shows units as cells with creature, level and the gadgets of both hands, and reports the chosen
 * one through onSelected. GatherEntries takes the available units from the save, ParamSort orders
 * them, and FillCell gives each cell a pointer to its unit, which Choose and SetDetail read back.
 * A list given to SetUnits skips the gathering and keeps its order until the sort is changed;
 * fromSavedata then stays false, so the list serves later openings too.
 */
#include "menus/pickers/ui_unit_selector.h"

#include "creatures/creature_dictionary.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "input/control_manager.h"
#include "menus/details/ui_creature_detail.h"
#include "menus/pickers/catalogue_display.h"
#include "touch/cursor/selector_decide_button.h"

namespace zentrox {

namespace {

/// Units are listed by rising rank.
std::array<int, 3> RankOf(const UnitParamForSave& unit, UIUnitSelector::eSort sort) {
    using enum UIUnitSelector::eSort;
    const int kind = CreatureDictionary::Instance()->GetCreatureTypeIndex(unit._creature);
    switch (sort) {
        case SORT_LEVEL_GT:
            // Level decides first, then kind, then id, all negated: level 10 comes before level 7
            // because -10 is less than -7.
            return {-unit.GetLevel(), -kind, -unit._id};
        case SORT_LEVEL_LT:
            return {unit.GetLevel(), kind, unit._id};
        case SORT_NEWER:
            return {-unit._id};
        case SORT_OLDER:
            return {unit._id};
        case SORT_TYPE_GT:
            // The other two elements are zero, so units of one kind tie and the stable sort keeps
            // their earlier order; after SORT_OLDER, lower ids come first.
            return {kind};
        // SORT_TYPE_LT, the one order without a case of its own.
        default:
            return {-kind};
    }
}

}  // namespace

REGISTER_COMPONENT(UIUnitSelectorElement);
REGISTER_COMPONENT(UIUnitSelector);

void UIUnitSelectorElement::ListFields(FieldList& fields) {
    UIGridSelectorElement::ListFields(fields);
    fields.Add("_creature", _creature);
    fields.Add("_gadget", _gadget);
    fields.Add("_name", _name);
    fields.Add("_level", _level);
    fields.Add("_new", _new);
    fields.Add("_spIcon", _spIcon);
}

void UIUnitSelectorElement::SetCreature(eCreatureType type, int level, eUnitFlags flags) {
    _currentCreature = type;
    const CreatureDictionary::CreatureInfo* info = CreatureDictionary::Instance()->GetCreatureInfo(type);
    ShowIcon(_creature, info ? info->iconSprite() : nullptr);
    if (_name) {
        _name->SetText(info ? info->Name() : "");
    }
    if (_level) {
        // The text is written for any level but stays off below 1, so the empty cell's "Lv.-1" is
        // not seen.
        _level->SetTextEnabled(level > 0);
        _level->SetText(Format("Lv.{0}", level));
    }
    ShowMark(_new, HasFlag(flags, eUnitFlags::New));
    // SetUnit sets this mark after its call to SetCreature; the other way round it would be lost.
    ShowMark(_spIcon, false);

    if (type == eCreatureType::None) {
        SetGadget(eGadgetType::None, 0);
        SetGadget(eGadgetType::None, 1);
    }
}

void UIUnitSelectorElement::SetUnit(UnitParamForSave* unit) {
    _unitParam = unit;
    // Null only replaces the pointer and leaves the pictures alone, so FillCell calls SetCreature
    // as well to make a cell look empty.
    if (!unit) {
        return;
    }
    SetCreature(unit->_creature, unit->GetLevel(), unit->_flags);
    SetGadget(unit->GetGadgetType(0), 0);
    SetGadget(unit->GetGadgetType(1), 1);
    ShowMark(_spIcon, unit->isSp());
}

void UIUnitSelectorElement::SetGadget(eGadgetType type, int hand) {
    // The hand is 0 or 1; `at` throws for any other. None gets no picture at all, whatever the
    // dictionary holds for it.
    ShowIcon(_gadget.at(hand),
             type == eGadgetType::None ? nullptr : GadgetDictionary::Instance()->GetGadgetInfo(type)->iconSprite);
}

void UIUnitSelector::ListFields(FieldList& fields) {
    UIDetailPicker::ListFields(fields);
    fields.Add("_creatureDetail", _creatureDetail);
    fields.Add("_creatureDetail2", _creatureDetail2);
    fields.Add("_canHideDetail", _canHideDetail);
}

void UIUnitSelector::ListActions(ActionList& actions) {
    UIDetailPicker::ListActions(actions);
    actions.Add("OnCancel", this, &UIUnitSelector::OnCancel);
}

void UIUnitSelector::OnFrame() {
    UIDetailPicker::OnFrame();
    if (_canHideDetail && ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::FACE_UP, 0)) {
        ChangeDetail();
    }
}

UIDetailPicker::SortMenu UIUnitSelector::sortMenu() const {
    return {prefsSortUnit, ToInt(eSort::NUM), [](int sort) { return EnumName(static_cast<eSort>(sort)); }};
}

void UIUnitSelector::SetUnits(std::vector<UnitParamForSave> units) {
    fromSavedata = false;
    _givenUnits = std::move(units);
    _params.clear();
    for (UnitParamForSave& unit : _givenUnits) {
        _params.push_back(&unit);
    }
}

void UIUnitSelector::GatherEntries() {
    if (!fromSavedata) {
        return;
    }
    // Closing does not empty this list, so pointers from the last opening may still be in it.
    _params.clear();
    for (UnitParamForSave& unit : SaveDataManager::Instance()->currentSavedata()._unitParams) {
        if (const auto* info = CreatureDictionary::Instance()->GetCreatureInfo(unit._creature);
            info && info->isAvailable()) {
            _params.push_back(&unit);
        }
    }
    ParamSort();
}

void UIUnitSelector::ParamSort() {
    std::ranges::stable_sort(_params, {},
                             [this](const UnitParamForSave* unit) { return RankOf(*unit, static_cast<eSort>(_sort)); });
}

bool UIUnitSelector::FillCell(UIGridSelectorElement& cell, int entry) {
    auto& unitCell = static_cast<UIUnitSelectorElement&>(cell);
    if (entry < 0) {
        unitCell.SetCreature(eCreatureType::None, -1, eUnitFlags::None);
        unitCell.SetUnit(nullptr);
        return false;
    }

    UnitParamForSave* unit = _params[entry];
    const bool isSelected = unit->_id == _selectedUnit;
    unitCell.SetUnit(unit);
    // With unit 4 selected and ids 4 and 9 disabled, disableSelected blocks 4 alone; without it
    // both are blocked, yet the cursor still starts on 4.
    cell.button()->SetInteractable(disableSelected ? !isSelected : !_disableIds.contains(unit->_id));
    return isSelected && !disableSelected;
}

void UIUnitSelector::Choose(UIGridSelectorElement& cell) {
    onSelected(static_cast<UIUnitSelectorElement&>(cell).unitParam());
}

void UIUnitSelector::OnCancel() {
    onCancel();
    Fadeout();
}

Ref<UIUnitSelectorElement> UIUnitSelector::GetCurrentElement() const {
    return GetCurrentElementBase().As<UIUnitSelectorElement>();
}

Ref<Component> UIUnitSelector::detailPanel() const { return creatureDetail(); }

void UIUnitSelector::SetDetail(Ref<UIUnitSelectorElement> cell) {
    // The empty cell has no unit, so its creature type is described instead; without a cell the
    // panel gets a null unit. The panel itself must exist, which the base class checks before it
    // calls FillDetail.
    if (cell && !cell->unitParam()) {
        creatureDetail()->SetCreatureType(cell->currentCreature());
    } else {
        creatureDetail()->SetUnit(cell ? cell->unitParam() : nullptr);
    }
}

void UIUnitSelector::BindDecideButton(SelectorDecideButton& button) { button.SetUnitSelector(this); }

}  // namespace zentrox
