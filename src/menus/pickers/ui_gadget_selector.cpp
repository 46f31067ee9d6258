/*
 * Lists gadget entries as cells with icon, name and stock. Pointers to the entries run through the
 * whole path: GatherEntries or SetGadgets collects them, ParamSort reorders them, FillCell gives
 * one to each cell, and Choose hands it to onSelected, so a listener works on the entry itself and
 * not on a copy. SetGadgets has to come before the picker opens, since the cells are made and
 * filled at opening. OnDisable drops the pointers and goes back to the save.
 */
#include "menus/pickers/ui_gadget_selector.h"

#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "framework/localization/text_localizer.h"
#include "framework/save/save_data_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "menus/details/ui_gadget_detail.h"
#include "menus/pickers/catalogue_display.h"
#include "touch/cursor/selector_decide_button.h"

namespace zentrox {

namespace {

/// Entries are listed by rising rank.
int RankOf(const GadgetParamForSave& entry, UIGadgetSelector::eSort sort) {
    using enum UIGadgetSelector::eSort;
    const bool isById = sort == SORT_NEWER || sort == SORT_OLDER;
    const int rank = isById ? entry._id : GadgetDictionary::Instance()->GetGadgetTypeIndex(entry._gadget);
    // Negating turns the order round: under SORT_NEWER, ids 3 and 8 rank as -3 and -8, which puts
    // 8 first.
    return sort == SORT_NEWER || sort == SORT_TYPE_LT ? -rank : rank;
}

}  // namespace

REGISTER_COMPONENT(UIGadgetSelectorElement);
REGISTER_COMPONENT(UIGadgetSelector);

void UIGadgetSelectorElement::ListFields(FieldList& fields) {
    UIGridSelectorElement::ListFields(fields);
    fields.Add("_gadget", _gadget);
    fields.Add("_name", _name);
    fields.Add("_level", _level);
    fields.Add("_new", _new);
    fields.Add("_spIcon", _spIcon);
    fields.Add("_instCount", _instCount);
}

void UIGadgetSelectorElement::SetGadget(eGadgetType type, GadgetParamForSave* entry) {
    _gadgetType = type;
    _data = entry;
    if (const Sprite& icon = GadgetDictionary::Instance()->GetGadgetInfo(type)->iconSprite) {
        ShowIcon(_gadget, icon);
    }
    if (_name) {
        _name->SetText(GadgetLabel(type));
    }
    ShowMark(_new, entry && HasFlag(entry->_flags, GadgetParamForSave::eGadgetFlags::New));
    Reflesh();
}

void UIGadgetSelectorElement::Reflesh() {
    if (_level) {
        // Two free out of five reads 2/5; without an entry, or with a count of zero, the text is
        // emptied and switched off.
        const bool isStocked = _data && _data->_count > 0;
        _level->SetTextEnabled(isStocked);
        _level->SetText(isStocked ? Format("{0}/{1}", _data->leftCount(), _data->_count) : "");
    }

    const size_t premiumCount = _data ? _data->_inst.size() : 0;
    ShowMark(_spIcon, premiumCount > 0);
    if (_instCount) {
        _instCount->SetText(FormatNumber(premiumCount));
    }
}

void UIGadgetSelector::ListFields(FieldList& fields) {
    UIDetailPicker::ListFields(fields);
    fields.Add("_gadgetDetail", _gadgetDetail);
    fields.Add("_gadgetDetail2", _gadgetDetail2);
}

void UIGadgetSelector::OnDisable() {
    UIDetailPicker::OnDisable();
    // GatherEntries only appends, so entries left here would be listed twice at the next opening.
    // `_givenEntries` is kept, and pointers already given to onSelected still lead into it.
    _gadgets.clear();
    fromSavedata = true;
}

UIDetailPicker::SortMenu UIGadgetSelector::sortMenu() const {
    // The names of the enumerators are the text keys and their numbers go into the prefs, so
    // reordering them changes what a stored number means.
    return {prefsSortGadget, ToInt(eSort::NUM), [](int sort) { return EnumName(static_cast<eSort>(sort)); }};
}

void UIGadgetSelector::SetGadgets(std::vector<GadgetParamForSave> entries) {
    fromSavedata = false;
    _givenEntries = std::move(entries);
    _gadgets.clear();
    for (GadgetParamForSave& entry : _givenEntries) {
        _gadgets.push_back(&entry);
    }
}

void UIGadgetSelector::GatherEntries() {
    if (!fromSavedata) {
        return;
    }
    for (GadgetParamForSave& entry : SaveDataManager::Instance()->currentSavedata()._gadgetParamForSave) {
        if (GadgetDictionary::Instance()->GetGadgetInfo(entry._gadget)->isAvailable()) {
            _gadgets.push_back(&entry);
        }
    }
    ParamSort();
}

// Entries of equal rank keep their earlier order: after SORT_OLDER, a sort by type still puts
// lower ids first within a type.
void UIGadgetSelector::ParamSort() {
    std::ranges::stable_sort(
        _gadgets, {}, [this](const GadgetParamForSave* entry) { return RankOf(*entry, static_cast<eSort>(_sort)); });
}

bool UIGadgetSelector::FillCell(UIGridSelectorElement& cell, int entry) {
    auto& gadgetCell = static_cast<UIGadgetSelectorElement&>(cell);
    if (entry < 0) {
        gadgetCell.SetGadget(eGadgetType::None, nullptr);
        return false;
    }

    GadgetParamForSave* stock = _gadgets[entry];
    const bool isSelected = stock->_id == selectedGadget;
    gadgetCell.SetGadget(stock->_gadget, stock);
    // With disableSelected, an entry with nothing left can be pressed only if it is the selected
    // one, and the cursor starts on the first cell, as no call returns true.
    cell.button()->SetInteractable(!disableSelected || stock->leftCount() > 0 || isSelected);
    return isSelected && !disableSelected;
}

void UIGadgetSelector::Choose(UIGridSelectorElement& cell) {
    onSelected(static_cast<UIGadgetSelectorElement&>(cell).data());
}

// Only the counts and the premium mark are renewed; the order, and which cells can be pressed,
// stay as they were.
void UIGadgetSelector::UpdateElement() {
    for (const auto& line : _elements) {
        for (const Ref<UIGridSelectorElement>& cell : line) {
            cell.As<UIGadgetSelectorElement>()->Reflesh();
        }
    }
}

Ref<UIGadgetSelectorElement> UIGadgetSelector::GetCurrentElement() const {
    return GetCurrentElementBase().As<UIGadgetSelectorElement>();
}

Ref<Component> UIGadgetSelector::detailPanel() const { return gadgetDetail(); }

void UIGadgetSelector::FillDetail() {
    if (const Ref<UIGadgetSelectorElement> cell = GetCurrentElement()) {
        gadgetDetail()->SetGadgetType(cell->gadgetType());
    }
}

void UIGadgetSelector::BindDecideButton(SelectorDecideButton& button) { button.SetGadgetSelector(this); }

}  // namespace zentrox
