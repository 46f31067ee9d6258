/*
 * Collects digits into a code and reports it, or a cancel, through callbacks given for one
 * opening. Activate clears the code and stores the callbacks, and OnDisable drops them. Every
 * change of the code goes through SetPassword, which keeps the text and the visibility of both
 * buttons in step with it.
 */
#include "menus/widgets/ui_numpad.h"

#include "engine/ui/text.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

// The cursor's lines wrap round the keypad: the last row of digits, the enter button, then the rows from the top.
constexpr int kLastDigitLine = 0;
constexpr int kEnterLine = 1;
constexpr int kOpeningLine = 3;

}  // namespace

REGISTER_COMPONENT(UINumpad);

void UINumpad::ListFields(FieldList& fields) {
    fields.Add("_text", _text);
    fields.Add("_length", _length);
    fields.Add("_padsel", _padsel);
    fields.Add("_enter", _enter);
    fields.Add("_backspace", _backspace);
}

void UINumpad::ListActions(ActionList& actions) {
    actions.Add("Input", this, &UINumpad::Input);
    actions.Add("Enter", this, &UINumpad::Enter);
    actions.Add("BackSpace", this, &UINumpad::BackSpace);
    actions.Add("Back", this, &UINumpad::Back);
}

void UINumpad::Activate(Callback<std::string> onEntered, Callback<> onCancel) {
    SetPassword({});
    _padsel->Activate();
    _onEntered = std::move(onEntered);
    _onCancel = std::move(onCancel);
}

// The code itself is kept, so `code` still returns it after closing.
void UINumpad::OnDisable() {
    _padsel->SetLine(kOpeningLine);
    _onEntered = nullptr;
    _onCancel = nullptr;
}

void UINumpad::SetPassword(std::string digits) {
    password = std::move(digits);
    _text->SetText(password);
    _backspace->SetActive(!password.empty());
    _enter->SetActive(isFull());
}

void UINumpad::Input(int digit) {
    // With a length of 4, typing 5 turns "12" into "125", and "1234" into "1235".
    SetPassword(password.substr(0, _length - 1) + std::to_string(digit));
    if (isFull()) {
        _padsel->SetLine(kEnterLine);
    }
}

void UINumpad::Enter() {
    // The member is emptied before the call, so the callback runs at most once for each Activate.
    std::exchange(_onEntered, nullptr)(password);
    _padsel->FadeOut();
}

void UINumpad::BackSpace() {
    if (!password.empty()) {
        SetPassword(password.substr(0, password.size() - 1));
    }
}

void UINumpad::Back() {
    if (password.empty()) {
        std::exchange(_onCancel, nullptr)();
        _padsel->FadeOut();
        return;
    }
    BackSpace();
    // Taking a digit from a full code has just hidden the enter button, so a cursor standing on it
    // is moved to the digits.
    if (_padsel->line() == kEnterLine) {
        _padsel->SetLine(kLastDigitLine);
        _padsel->Select();
    }
}

}  // namespace zentrox
