/*
 * Opens a modal question or notice, runs the action the player picks and closes again. Put and
 * PutConfirm store the actions and then share Open, which sets the text, restarts the object and
 * adapts the buttons. Decide and Cancel run their action first and close afterwards, and Back
 * chooses between them.
 */
#include "menus/dialogs/ui_dialog.h"

#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIDialog);
REGISTER_COMPONENT(UIDialogHelper);
REGISTER_COMPONENT(UIDialogReserve);

void UIDialog::ListFields(FieldList& fields) {
    fields.Add("_decideButton", _decideButton);
    fields.Add("_cancelButton", _cancelButton);
    fields.Add("_text", _text);
    fields.Add("_icon", _icon);
}

void UIDialog::ListActions(ActionList& actions) {
    actions.Add("Decide", this, &UIDialog::Decide);
    actions.Add("Cancel", this, &UIDialog::Cancel);
    actions.Add("Back", this, &UIDialog::Back);
}

void UIDialog::OnCreate() { _padSelection = GetComponent<uGuiPadSelection>(); }

void UIDialog::Put(const std::string& text, Callback<> decide, Callback<> cancel, int selection) {
    decideAction = std::move(decide);
    cancelAction = std::move(cancel);
    Open(text, true);
    // The cursor is placed once the dialog is active. The default of -1 fails this test and leaves
    // it where it is.
    if (selection >= 0 && _padSelection) {
        _padSelection->SetCurrentIndex(selection);
    }
}

// `cancelAction` keeps its earlier value here. Back does not reach it, because Open hides the
// cancel button.
void UIDialog::PutConfirm(const std::string& text, Callback<> decide) {
    decideAction = std::move(decide);
    Open(text, false);
}

void UIDialog::Open(const std::string& text, bool isQuestion) {
    Log::Info("Dialog:{0}", text);
    _text->SetText(text);
    Restart();

    if (_cancelButton) {
        _cancelButton->object().SetActive(isQuestion);
    }
    const Ref<TextLocalizerBase> label = _decideButton->GetComponentInChildren<TextLocalizerBase>(true);
    // In Japanese the label keeps the text it already has.
    if (label && Localization::currentLanguage() != eLanguage::Japanese) {
        label->SetText(Localization::Get(isQuestion ? LocalizedTextKey::UI_YES : LocalizedTextKey::UI_CLOSE));
    }
}

void UIDialog::Restart() {
    // An object that is already active would not react to being activated, so it is switched off
    // first. For an open dialog that also runs OnDisable, which clears the icon.
    object().SetActive(false);
    object().SetActive(true);
}

void UIDialog::Deactivate() {
    // If the pad selection can fade out, the closing is left to it and the object is not switched
    // off here. The icon goes at once in both cases.
    if (_padSelection && _padSelection->canFadeout()) {
        _padSelection->FadeOut();
    } else {
        object().SetActive(false);
    }
    if (_icon) {
        _icon->object().SetActive(false);
    }
}

// These call a copy, because an action may replace itself.
void UIDialog::Decide() {
    Callback<>{decideAction}();
    Deactivate();
}

void UIDialog::Cancel() {
    Callback<>{cancelAction}();
    Deactivate();
}

void UIDialog::Back() {
    // The cancel button tells a question from a notice, since Open shows it only for a question. A
    // dialog built without one always decides.
    if (_cancelButton && _cancelButton->object().activeSelf()) {
        Cancel();
    } else {
        Decide();
    }
}

// A null sprite hides the icon, which is how OnDisable clears it.
void UIDialog::SetIcon(const Sprite& sprite) {
    if (_icon) {
        _icon->SetSprite(sprite);
        _icon->object().SetActive(sprite != nullptr);
    }
}

bool UIDialog::isDecideActive() const { return _decideButton->object().activeSelf(); }

void UIDialog::SetDecideActive(bool active) { _decideButton->object().SetActive(active); }

void UIDialogReserve::OnCreate() {
    UIDialog::OnCreate();
    _instance = this;
    // The sign starts hidden, and its own PutConfirm only activates it, leaving the text and
    // actions as they are.
    object().SetActive(false);
}

}  // namespace zentrox
