/*
 * Lays the catalogue's stages out in two rows of thumbnails and reports which one is under the
 * cursor and which one is picked. Activate stores the pick callback, builds the rows on first use
 * and places the cursor. Pointer and pad movement then both end in UpdateName, which shows the
 * name and calls onHover. Selected sets _done, which silences hovering and further picks until the
 * next Activate.
 */
#include "screens/versus/ui_stage_sel.h"

#include "battle/stage/stage_dictionary.h"
#include "engine/scene/actions.h"
#include "engine/ui/image.h"
#include "framework/localization/text_localizer.h"
#include "framework/pools/object_array.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIStageSelElement);
REGISTER_COMPONENT(UIStageSel);

void UIStageSelElement::ListFields(FieldList& fields) {
    fields.Add("_stsel", _stsel);
    fields.Add("_image", _image);
    fields.Add("_name", _name);
}

void UIStageSelElement::ListActions(ActionList& actions) {
    actions.Add("OnSelected", this, &UIStageSelElement::OnSelected);
}

void UIStageSelElement::SetStage(int stage) {
    const StageDictionary::StageInfo& info = StageDictionary::Instance()->GetStageInfo(stage);
    _stage = stage;
    _image->SetSprite(info.thumbnail());
    if (_name) {
        _name->SetText(info.stageName());
    }
}

void UIStageSelElement::OnSelected() { _stsel->Selected(_stage); }

void UIStageSelElement::OnPointerEnter(const PointerEvent&) { _stsel->OnHover(_stage); }

void UIStageSel::ListFields(FieldList& fields) {
    fields.Add("_stagesel", _stagesel);
    fields.Add("_stagesel2", _stagesel2);
    fields.Add("_padselection", _padselection);
    fields.Add("_stageName", _stageName);
}

// Rounded up, so that an odd stage goes to the first row: 15 stages give 8, and the second row
// holds 7.
int UIStageSel::DIV_COUNT() { return (StageDictionary::Instance()->stageCount() + 1) / 2; }

void UIStageSel::Build() {
    std::array rows{ObjectArray(_stagesel), ObjectArray(_stagesel2)};
    for (int stage = 0; stage < StageDictionary::Instance()->stageCount(); ++stage) {
        rows[stage / DIV_COUNT()].Add()->SetStage(stage);
    }

    _padselection->ExpandColumn(std::ssize(rows));
    for (int line = 0; line < std::ssize(rows); ++line) {
        uGuiPadSelection::Controls buttons;
        rows[line].GetSelectables(buttons);
        _padselection->AddRange(line, buttons);
    }
    _padselection->onChangeIndex.Subscribe(this, &UIStageSel::OnCursorMoved);
    _padselection->onChangeColumn.Subscribe(this, &UIStageSel::OnCursorMoved);
}

void UIStageSel::Activate(int current, Callback<int> selected) {
    _done = false;
    onSelected = std::move(selected);

    // Switched off first, so that the grid is enabled anew even when it is already open.
    object().SetActive(false);
    object().SetActive(true);
    // The old flag comes back from the exchange, so the thumbnails and the cursor's subscriptions
    // are added only once.
    if (!std::exchange(_isBuilt, true)) {
        Build();
    }
    UpdateCursor(current);
}

void UIStageSel::SetInputId(int pad) { _padselection->SetPadIndex(pad); }

void UIStageSel::FadeOut() { _padselection->FadeOut(); }

void UIStageSel::Selected(int stage) {
    // Only the first pick after Activate reaches the callback; a double press ends here.
    if (std::exchange(_done, true)) {
        return;
    }
    UpdateCursor(stage);
    onSelected(stage);
    FadeOut();
    Log::Info("Selected:{0}", stage);
}

void UIStageSel::OnHover(int stage) {
    if (!_done && !_padselection->isFadingOut()) {
        UpdateCursor(stage);
    }
}

// The second row may be the shorter, and the cursor changes its line before its index.
int UIStageSel::GetCurrent() const {
    // With 15 stages, moving down from index 7 first reads 7 + 1 * 8 = 15, which is held at 14,
    // the last stage.
    return std::min(_padselection->currentIndex() + _padselection->line() * DIV_COUNT(),
                    StageDictionary::Instance()->stageCount() - 1);
}

void UIStageSel::OnCursorMoved(int) {
    if (isActiveAndEnabled() && !_done && _padselection->currentIndex() >= 0) {
        UpdateName(GetCurrent());
    }
}

void UIStageSel::UpdateCursor(int current) {
    _padselection->SetCursor(current / DIV_COUNT(), current % DIV_COUNT());
    UpdateName(current);
}

void UIStageSel::UpdateName(int current) {
    _stageName->SetText(StageDictionary::Instance()->GetStageInfo(current).stageName());
    onHover(current);
}

}  // namespace zentrox
