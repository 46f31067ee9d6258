/*
 * Lists the save slots as rows and lets the player load or erase one. Each enabling of the picker
 * refills the rows and the pad's grid from the slots that exist. A row acts on its own slot and
 * then reports to the picker, which runs `onSelected` once per opening or moves the cursor after
 * an erasure.
 */
#include "menus/title/ui_savedata_sel.h"

#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "framework/pools/object_array.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "input/control_manager.h"
#include "screens/lobby/ui_dialog_network.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

/// An erasure starts on No.
constexpr int kDeclineButton = 1;

}  // namespace

REGISTER_COMPONENT(UISavedataSelElement);
REGISTER_COMPONENT(UISavedataSel);

void UISavedataSelElement::ListFields(FieldList& fields) {
    fields.Add("_text", _text);
    fields.Add("_dateText", _dateText);
    fields.Add("_selButton", _selButton);
    fields.Add("_delButton", _delButton);
    fields.Add("_uisavedataSel", _uisavedataSel);
}

void UISavedataSelElement::ListActions(ActionList& actions) {
    actions.Add("Select", this, &UISavedataSelElement::Select);
    actions.Add("Delete", this, &UISavedataSelElement::Delete);
}

// `index` counts from 0 and the label from 1, so slot 0 reads as 1. A new slot has no date and no
// erase button.
void UISavedataSelElement::SetSavedateIndex(int index, bool exists) {
    using enum LocalizedTextKey;
    _index = index;
    _text->SetText(Format(Localization::Get(exists ? SAVEDATA_SLOT : SAVEDATA_NEW), index + 1));
    _dateText->SetText(exists ? PlayerPrefs::LastWriteTime(index) : "");
    _delButton->object().SetActive(exists);
}

void UISavedataSelElement::Select() {
    // The slot is reloaded before the picker is told, because `onSelected` goes on to use it.
    PlayerPrefs::Reload(_index, true);
    _uisavedataSel->OnSlotSelected();
}

void UISavedataSelElement::Delete() {
    UIDialogNetwork::Instance()->Put(Format(Localization::Get(LocalizedTextKey::SAVEDATA_DELETE), _index + 1),
                                     {this, &UISavedataSelElement::Erase}, nullptr, kDeclineButton);
}

void UISavedataSelElement::Erase() {
    PlayerPrefs::Delete(_index);
    // The save in play is this slot's: kept, the next save would write it back.
    if (_index == PlayerPrefs::saveDataIndex()) {
        SaveDataManager::Instance()->SetDefault();
    }
    // Hides the erase button, which may hold the cursor; the call below then moves the cursor to
    // the select button.
    SetSavedateIndex(_index, false);
    _uisavedataSel->OnSlotErased(_index);
}

void UISavedataSel::ListFields(FieldList& fields) {
    fields.Add("_element", _element);
    fields.Add("_padSelection", _padSelection);
}

void UISavedataSel::ListActions(ActionList& actions) { actions.Add("Fadeout", this, &UISavedataSel::Fadeout); }

void UISavedataSel::OnCreate() { _elements = ObjectArray<UISavedataSelElement>(_element); }

void UISavedataSel::OnEnable() {
    _selected = false;
    Build();
}

void UISavedataSel::Build() {
    _elements.Deactivate();
    _padSelection->ExpandColumn(MAX_SAVEDATA);
    for (int slot = 0; slot < MAX_SAVEDATA; ++slot) {
        const Ref<UISavedataSelElement> row = _elements.Get(slot);
        row->SetSavedateIndex(slot, PlayerPrefs::IsExist(slot));
        // The grid outlives an opening, so the row is emptied first; otherwise each opening would
        // add its two buttons again.
        _padSelection->RemoveRange(slot, 0, _padSelection->GetLength(slot));
        // The select button has to come first: SetCursor below and in OnSlotErased aims at
        // position 0.
        _padSelection->AddRange(slot, {row->selButton(), row->delButton()});
    }
    _padSelection->CalcFeedback();
    // Keeps the cursor on a real row: an index of -1 gives 0, and 7 gives 3.
    _padSelection->SetCursor(std::clamp(PlayerPrefs::saveDataIndex(), 0, MAX_SAVEDATA - 1), 0);
}

void UISavedataSel::OnFrame() {
    if (ControlManager::isExists() && _padSelection->isActive() && _padSelection->currentIndex() == 0 &&
        ControlManager::Instance()->GetGuiInputDown(eGUI_INPUT::LEFT, 0)) {
        Fadeout();
    }
}

void UISavedataSel::Fadeout() { _padSelection->FadeOut(); }

void UISavedataSel::OnSlotSelected() {
    // Further presses are ignored until OnEnable resets the flag. The callback is not tested for
    // being empty, so whoever opens the picker sets it first.
    if (!std::exchange(_selected, true)) {
        onSelected();
    }
}

void UISavedataSel::OnSlotErased(int index) { _padSelection->SetCursor(index, 0); }

}  // namespace zentrox
