/*
 * Takes a typed name from the open panel to the caller's follow-up. The text is measured, masked
 * and handed to a virtual validation that answers through a callback: at once in the base class,
 * and only after the account service has replied in the user-name variant, which logs in first
 * when it must. A refused name leaves the panel open. The static list of open entries is shared by
 * all panels, so opening, fading out, accepting and disabling each have to keep it up to date.
 */
#include "screens/lobby/ui_name_input.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/scene/actions.h"
#include "engine/scene/routine.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/text/utf8.h"
#include "engine/ui/ui_events.h"
#include "framework/localization/localization.h"
#include "framework/localization/text_localizer.h"
#include "online/account/accounts.h"
#include "screens/lobby/profanity_filter.h"
#include "screens/lobby/ui_dialog_network.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UINameInput);
REGISTER_COMPONENT(UIUserNameInput);

namespace {

/// The length of a text as 16-bit text units count it.
size_t Utf16Length(std::string_view text) {
    size_t length = 0;
    // Characters from 0x10000 up take two units, so one such character and a single letter give 2
    // + 1 = 3 and already reach the minimum length.
    for (const char32_t character : DecodeUtf8(text)) {
        length += character >= 0x10000 ? 2 : 1;
    }
    return length;
}

/// Tells the player that the account service did not answer, over whatever screen asked it.
void SayServiceUnreachable() {
    if (const Ref<UIDialogNetwork> dialog = UIDialogNetwork::Instance()) {
        dialog->PutConfirm(Localization::Get("UI_SPMONEY_ERROR"), nullptr);
    }
}

}  // namespace

void UINameInput::ListFields(FieldList& fields) {
    fields.Add("_inputField", _inputField);
    fields.Add("_ignoreValidation", _ignoreValidation);
}

void UINameInput::ListActions(ActionList& actions) {
    actions.Add("NameInputFinish", this, &UINameInput::NameInputFinish);
    actions.Add("Fadeout", this, &UINameInput::Fadeout);
}

void UINameInput::OnCreate() { _pad = GetComponent<uGuiPadSelection>(); }

bool UINameInput::isNameInputing() {
    // An entry whose panel has been destroyed reads as null here and is dropped, so it cannot keep
    // the answer at true.
    std::erase_if(_count, [](const Ref<UINameInput>& entry) { return !entry; });
    return !_count.empty();
}

void UINameInput::NameInputStart(const Callback<>& onFinished) {
    UiEvents::SetFocused(object());
    // An entry may be started again while it is still open; it must be listed once.
    if (std::ranges::find(_count, Ref<UINameInput>(this)) == _count.end()) {
        _count.emplace_back(this);
    }
    if (_pad) {
        _pad->Activate();
    } else {
        object().SetActive(true);
    }
    _inputField->BeginEditing();
    // Kept until a name is accepted. The panel fades out before the caller's follow-up runs, so a
    // follow-up that opens this entry again is not closed by it.
    onNameInputFinish = [this, onFinished] {
        Fadeout();
        onFinished();
    };
}

void UINameInput::Fadeout() {
    if (_pad) {
        _pad->FadeOut();
    } else {
        object().SetActive(false);
    }
    Uncount();
}

void UINameInput::Uncount() { std::erase(_count, Ref<UINameInput>(this)); }

void UINameInput::NameInputFinish() {
    std::string name = inputedName();
    if (Utf16Length(name) < kMinLength) {
        // Nothing is said: the player goes on typing.
        _inputField->BeginEditing();
        return;
    }
    if (!_ignoreValidation) {
        name = ProfanityFilter::Mask(name, ProfanityFilter::Mode::Thorough);
        name = ProfanityFilter::Mask(name, ProfanityFilter::Mode::Simple);
    }
    // The answer may come after the panel is gone, hence the reference that is tested before use.
    ValidateName(name, [self = Ref<UINameInput>(this)](bool accepted, std::string validated) {
        if (!accepted || !self) {
            return;
        }
        // The accepted text goes into the field first, because OnNameInputFinish in the user-name
        // variant reads it back from there.
        self->SetInputedName(validated);
        self->Uncount();
        self->OnNameInputFinish();
        if (self->onNameInputFinish) {
            // A copy, since the follow-up may open this entry again.
            const std::function<void()> followUp = self->onNameInputFinish;
            followUp();
        }
    });
}

std::string UINameInput::inputedName() const { return _inputField->text(); }

void UINameInput::SetInputedName(const std::string& name) { _inputField->SetText(name); }

bool UINameInput::isActive() const { return _pad ? _pad->isActive() : isActiveAndEnabled(); }

void UIUserNameInput::ListFields(FieldList& fields) {
    UINameInput::ListFields(fields);
    fields.Add("_error", _error);
}

void UIUserNameInput::OnEnable() {
    SetInputedName(Accounts::UserName());
    if (_error) {
        _error->object().SetActive(false);
    }
}

void UIUserNameInput::ValidateName(const std::string& name, ValidateResult result) {
    auto wait = std::make_shared<std::function<void()>>();
    *wait = [result] { result(false, ""); };
    // One handle opens the wait and later closes it, so it is passed along to every path that ends
    // the request.
    const UINetworkWaiting::CancelAction cancel = wait;
    UINetworkWaiting::Activate(cancel, false);
    if (Accounts::loginState() == LoginState::IsLogined) {
        AskService(name, cancel, result);
    } else {
        StartRoutine(LoginThenAsk(name, cancel, std::move(result)));
    }
}

// Everything is taken by value: the routine goes on over later frames, when the caller's own
// variables no longer exist.
Routine UIUserNameInput::LoginThenAsk(std::string name, UINetworkWaiting::CancelAction wait, ValidateResult result) {
    Accounts::StartLogin();
    while (Accounts::loginExec()) {
        co_await NextFrame{};
    }
    // The wait is closed and the name refused before the message appears. Any other end of the
    // login goes on to ask for the name.
    if (Accounts::loginState() == LoginState::HasError) {
        UINetworkWaiting::Deactivate(wait);
        result(false, "");
        SayServiceUnreachable();
        co_return;
    }
    AskService(name, wait, result);
}

void UIUserNameInput::AskService(const std::string& name, const UINetworkWaiting::CancelAction& wait,
                                 const ValidateResult& result) {
    Accounts::TrySetUserName(
        name, [self = Ref<UIUserNameInput>(this), wait, result](bool accepted, std::string text, bool answered) {
            UINetworkWaiting::Deactivate(wait);
            if (!answered) {
                // Nobody refused the name: it may well be free once the service can be reached again.
                if (self && self->_error) {
                    self->_error->object().SetActive(false);
                }
                SayServiceUnreachable();
            } else if (!accepted && self && self->_error) {
                // For a refused name the text is the reason, shown in brackets on a line of its
                // own. It is moved into the result only afterwards.
                self->_error->SetText(Localization::Get("UI_NAME_UNAVAILABLE") + Format("\n({0})", text));
                self->_error->object().SetActive(true);
            }
            result(accepted, std::move(text));
        });
}

void UIUserNameInput::OnNameInputFinish() { Accounts::SetUserName(0, inputedName()); }

}  // namespace zentrox
