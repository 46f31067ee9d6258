/*
 * Edits a line of text while the field holds the keyboard. Gaining focus begins editing and turns
 * text entry on; losing focus, submitting, Escape or being disabled ends it. Each frame between,
 * ReadKeys applies the input to a decoded copy and hands it to SetText, which limits, stores and
 * shows it. The text is kept as UTF-8, but the caret and the limit count code points, so edits
 * decode first.
 */
#include "engine/ui/controls/text_field.h"

#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/text/utf8.h"

namespace zentrox {
namespace {

constexpr float kBlinkSeconds = 1;
constexpr char32_t kMask = U'•';

// Drops control characters, line breaks and tabs among them, so the text stays on one line.
std::u32string Printable(std::string_view text) {
    std::u32string characters = DecodeUtf8(text);
    std::erase_if(characters, [](char32_t code) { return code < U' ' || code == U'\x7F'; });
    return characters;
}

}  // namespace

REGISTER_COMPONENT(TextField);

void TextField::ListFields(FieldList& fields) {
    Control::ListFields(fields);
    fields.Add("text", _text);
    fields.Add("limit", _limit);
    fields.Add("masked", _masked);
    fields.Add("label", _label);
    fields.Add("placeholder", _placeholder);
    fields.Add("caret", _caret);
    fields.Add("onChange", onChange);
    fields.Add("onSubmit", onSubmit);
}

void TextField::OnEnable() {
    Control::OnEnable();
    ShowText();
}

void TextField::OnDisable() {
    Control::OnDisable();
    EndEditing();
}

void TextField::SetText(std::string_view text) {
    const std::u32string characters = Printable(text).substr(0, _limit);
    const std::string before = std::exchange(_text, EncodeUtf8(characters));
    // Keeps the caret within the text, as ReadKeys needs for its insert.
    _caretIndex = std::min(_caretIndex, characters.size());
    ShowText();
    if (_text != before) {
        onChange.Raise(_text);
    }
}

void TextField::OnFocusChanged(bool focused) {
    Control::OnFocusChanged(focused);
    focused ? BeginEditing() : EndEditing();
}

void TextField::BeginEditing() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    Focus();
    // Asked after Focus: if focusing has already led back here through OnFocusChanged, the setup
    // is not run twice.
    if (!isEditing()) {
        _editing = this;
        _caretIndex = DecodeUtf8(_text).size();
        // The key that opened the field is not typed into it.
        _firstEditedFrame = Time::frameCount() + 1;
        Input::SetTextEntry(true);
    }
}

void TextField::EndEditing() {
    // A field that is not being edited must not switch text entry off, as another may be using it.
    if (isEditing()) {
        _editing = nullptr;
        Input::SetTextEntry(false);
        ShowText();
    }
}

void TextField::OnFrame() {
    if (!isEditing() || Time::frameCount() < _firstEditedFrame) {
        return;
    }
    // The keys belong to the input method until it hands its text over.
    if (!Input::composedText().empty() && Input::typedText().empty()) {
        ShowText();
        return;
    }

    // Runs before the check for Return, so characters typed in the same frame are part of what is
    // submitted.
    ReadKeys();
    if (Input::KeyPressed(Key::Return) || Input::KeyPressed(Key::KeypadEnter)) {
        // Ends first, so that a submit handler may start editing again without it being undone
        // here. Escape ends editing too, but keeps what was typed.
        EndEditing();
        onSubmit.Raise(_text);
    } else if (Input::KeyPressed(Key::Escape) || !IsInteractable()) {
        EndEditing();
    }
}

void TextField::ReadKeys() {
    std::u32string characters = DecodeUtf8(_text);
    // With a limit of 10 and 8 characters there is room for 2, so "abc" adds "ab". Text already
    // over the limit gives 0 rather than a negative number, which would turn into a huge size.
    const size_t room = std::max(_limit - static_cast<int>(characters.size()), 0);
    const std::u32string typed = Printable(Input::typedText()).substr(0, room);
    characters.insert(_caretIndex, typed);
    _caretIndex += typed.size();

    if (Input::KeyTyped(Key::Backspace) && _caretIndex > 0) {
        characters.erase(--_caretIndex, 1);
    } else if (Input::KeyTyped(Key::Delete)) {
        characters.erase(_caretIndex, 1);
    } else if (Input::KeyTyped(Key::Left) && _caretIndex > 0) {
        --_caretIndex;
    } else if (Input::KeyTyped(Key::Right)) {
        // May step one past the end; SetText brings it back.
        ++_caretIndex;
    } else if (Input::KeyTyped(Key::Home)) {
        _caretIndex = 0;
    } else if (Input::KeyTyped(Key::End)) {
        _caretIndex = characters.size();
    }
    // Called even when no key was typed, since this also redraws the blinking caret; onChange is
    // raised only if the text differs.
    SetText(EncodeUtf8(characters));
}

void TextField::ShowText() {
    std::u32string shown = DecodeUtf8(_text);
    if (isEditing()) {
        // Text still being composed is shown at the caret but not stored.
        shown.insert(_caretIndex, DecodeUtf8(Input::composedText()));
    }
    _label->SetRichText(false);
    // One mask character for each code point, so caret indices fit the masked text as well.
    _label->SetText(EncodeUtf8(_masked ? std::u32string(shown.size(), kMask) : shown));
    if (_placeholder) {
        _placeholder->SetActive(shown.empty());
    }
    if (_caret) {
        ShowCaret();
    }
}

void TextField::ShowCaret() {
    _caret->SetEnabled(isEditing() && Repeat(Time::unscaledNow(), kBlinkSeconds) < kBlinkSeconds / 2);
    if (isEditing()) {
        // The caret stands after the composed text: index 3 with 2 characters being composed gives
        // place 5.
        const Vector2 place = _label->CaretPosition(_caretIndex + DecodeUtf8(Input::composedText()).size());
        _caret->transform().SetLocalPosition({place.x, place.y, 0});
    }
}

}  // namespace zentrox
