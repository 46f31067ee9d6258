/*
 * Fills text elements with the current language's words and fonts. Enabling a component or calling
 * SetText leads through FollowLanguage to UpdateUI, and that calls the class's own Localize, which
 * sets the words and then the font slot. All access to the element goes through element(), which
 * looks it up on first use and keeps it.
 */
#include "framework/localization/text_localizer.h"

#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"

namespace zentrox {

REGISTER_COMPONENT(TextLocalizer);
REGISTER_COMPONENT(TextLocalizerString);
REGISTER_COMPONENT(TextLocalizerTMP);

void TextLocalizerBase::ListFields(FieldList& fields) { fields.Add("_text", _text); }

Ref<Text> TextLocalizerBase::element() {
    if (!_text) {
        // Kept once found; while nothing is found, each call looks again.
        _text = GetComponent<Text>();
    }
    return _text;
}

const std::string& TextLocalizerBase::text() { return element()->text(); }

void TextLocalizerBase::SetText(std::string text) {
    // Otherwise its first showing would put the key's text over this one.
    FollowLanguage();
    element()->SetText(std::move(text));
}

Color TextLocalizerBase::color() { return element()->color(); }

void TextLocalizerBase::SetColor(Color color) { element()->SetColor(color); }

bool TextLocalizerBase::textEnabled() { return element() && _text->enabled(); }

void TextLocalizerBase::SetTextEnabled(bool enabled) {
    if (element()) {
        _text->SetEnabled(enabled);
    }
}

void TextLocalizerBase::ApplyFont(int slot) {
    // Before a language is loaded there is no font to take; the first filling calls this again.
    if (slot >= 0 && LocalizationData::isEntityLoaded()) {
        element()->SetFont(LocalizationData::Entity()->GetLocalizedFont(slot));
    }
}

void TextLocalizer::ListFields(FieldList& fields) {
    TextLocalizerBase::ListFields(fields);
    fields.Add("Key", Key);
    fields.Add("fontIndex", fontIndex);
}

void TextLocalizer::Localize() {
    element()->SetText(Localization::Get(Key));
    ApplyFont(fontIndex);
}

void TextLocalizer::OnEnable() {
    TextLocalizerBase::OnEnable();
    SetTextEnabled(true);
}

void TextLocalizerString::ListFields(FieldList& fields) {
    TextLocalizerBase::ListFields(fields);
    fields.Add("Key", Key);
    fields.Add("Font", _font);
}

void TextLocalizerString::SetKey(std::string key) {
    Key = std::move(key);
    // Before the first filling the key is only stored, and Localize picks it up later.
    if (isReady()) {
        UpdateUI();
    }
}

void TextLocalizerString::Localize() {
    // An unknown or empty key leaves the element's present text, but the font is still applied.
    if (Localization::Has(Key)) {
        element()->SetText(Localization::Get(Key));
    }
    ApplyFont(_font);
}

void TextLocalizerTMP::ListFields(FieldList& fields) {
    TextLocalizerString::ListFields(fields);
    fields.Add("_fontSize", _fontSize);
}

void TextLocalizerTMP::Localize() {
    if (element()) {
        TextLocalizerString::Localize();
    }
}

void TextLocalizerTMP::OnEnable() {
    TextLocalizerString::OnEnable();
    SetTextEnabled(true);
    // Set on enabling and not in Localize, so a change of language leaves the size alone.
    if (_fontSize > 0 && element()) {
        element()->SetFontSize(_fontSize);
    }
}

}  // namespace zentrox
