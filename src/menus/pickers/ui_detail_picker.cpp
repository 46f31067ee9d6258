/*
 * Drives a picker from opening to choice. OnEnable restores the saved order, gathers the entries,
 * has the cells made and fills them; cursor moves then update the detail panel, and DecideByButton
 * passes the current cell to the subclass's Choose. The entries belong to the subclass and are
 * addressed here by index alone, with -1 for the empty cell. Cells are filled by position, so a
 * change in the order of the entries has to be followed by Rebuild and Reflesh, as in Sort.
 */
#include "menus/pickers/ui_detail_picker.h"

#include "engine/ui/controls/button.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/prefs/player_prefs.h"
#include "framework/sound/sound_manager.h"
#include "menus/widgets/util_ui.h"
#include "touch/cursor/pad_selection.h"
#include "touch/cursor/selector_decide_button.h"

namespace zentrox {

void UIDetailPicker::ListFields(FieldList& fields) {
    UIGridSelector::ListFields(fields);
    fields.Add("_sortText", _sortText);
}

void UIDetailPicker::ListActions(ActionList& actions) {
    UIGridSelector::ListActions(actions);
    actions.Add("ChangeDetail", this, &UIDetailPicker::ChangeDetail);
    actions.Add("DecideIfConfirmed", this, &UIDetailPicker::DecideIfConfirmed);
}

bool UIDetailPicker::isFirstPad() const { return padSelection().padIndex() == 0; }

void UIDetailPicker::OnCreate() {
    constexpr float kCellsLostAt4To3 = 3;
    const int fullCount = rowCount;
    // With 12 cells to a line and a ratio of 0.5, CeilToInt(1.5) takes away 2, and each cell grows
    // by 12/10 below.
    rowCount -= CeilToInt(kCellsLostAt4To3 * UtilUI::Aspect4_3Ratio());
    // The canvas is no narrower on such a screen, so the cells that are left share the line.
    UiRect& cell = UiRect::Of(_line->GetComponentInChildren<UIGridSelectorElement>(true)->object());
    cell.SetWidth(cell.width() * static_cast<float>(fullCount) / static_cast<float>(rowCount));
    if (const Ref<UiRect> cursor = padSelection().cursor()) {
        cursor->SetWidth(cell.width());
    }

    UIGridSelector::OnCreate();
    padSelection().onChangeIndex.Subscribe(this, &UIDetailPicker::OnChangeIndex);
    padSelection().onChangeColumn.Subscribe(this, &UIDetailPicker::OnChangeIndex);
}

void UIDetailPicker::OnEnable() {
    // A stored number may lie outside this menu's orders: with a count of 4, a stored 6 becomes 3.
    // It is read before GatherEntries, which sorts by it.
    _sort = std::clamp(PlayerPrefs::GetInt(sortMenu().prefsKey), 0, sortMenu().count - 1);
    UpdateSortText();
    UIGridSelector::OnEnable();
    GatherEntries();
    Rebuild(entryCount());
    Reflesh();

    if (const Ref<Component> detail = detailPanel(); detail && detailActive()) {
        if (const auto button = detail->GetComponentInChildren<SelectorDecideButton>(true)) {
            BindDecideButton(*button);
        }
    }
}

void UIDetailPicker::OnDisable() {
    PlayerPrefs::SetInt(sortMenu().prefsKey, _sort);
    Clear();
    UIGridSelector::OnDisable();
    if (const Ref<Component> detail = detailPanel()) {
        detail->object().SetActive(false);
    }
}

void UIDetailPicker::ChangeSort() {
    if (_sortText) {
        _sort = (_sort + 1) % sortMenu().count;
        UpdateSortText();
        Sort();
    }
}

void UIDetailPicker::Sort() {
    ParamSort();
    Rebuild(entryCount());
    Reflesh();
}

void UIDetailPicker::UpdateSortText() {
    if (_sortText) {
        _sortText->SetText(Localization::Get(sortMenu().nameKey(_sort)));
    }
}

void UIDetailPicker::Reflesh() {
    const int firstEntry = hasEmptyCell() ? -1 : 0;
    int start = 0;
    for (int place = 0; place < std::ssize(_elements) * rowCount; ++place) {
        UIGridSelectorElement& cell = *_elements[place / rowCount][place % rowCount];
        const int entry = firstEntry + place;
        cell.object().SetActive(entry < entryCount());
        if (entry < entryCount() && FillCell(cell, entry)) {
            start = place;
        }
    }
    padSelection().SetCursor(start / rowCount + lineOfs, start % rowCount);
    OnChangeIndex(start % rowCount);
}

void UIDetailPicker::OnChangeIndex(int /*index*/) {
    const Ref<Component> detail = detailPanel();
    if (!detail || _elements.empty()) {
        return;
    }
    // detailActive looks only at splitCount, so a panel hidden by ChangeDetail comes back when the
    // cursor moves.
    detail->object().SetActive(detailActive());
    if (detailActive()) {
        FillDetail();
    }
}

void UIDetailPicker::ChangeDetail() {
    if (const Ref<Component> detail = detailPanel(); detail && detailActive()) {
        detail->object().SetActive(!detail->object().activeSelf());
        FillDetail();
    }
}

void UIDetailPicker::DecideByButton() {
    const Ref<UIGridSelectorElement> cell = GetCurrentElementBase();
    if (cell && cell->object().activeSelf() && cell->button()->interactable()) {
        // Choose reads the cell, so it comes before the picker closes and its cells are destroyed.
        Choose(*cell);
        Fadeout();
        SoundManager::PointerDicide();
    }
}

void UIDetailPicker::DecideIfConfirmed() {
    if (confirmSelected()) {
        DecideByButton();
    }
}

}  // namespace zentrox
