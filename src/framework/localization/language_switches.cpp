/*
 * Applies language-dependent settings to objects and texts from `OnEnable` alone. A change of
 * language therefore shows here only when the component is next enabled.
 */
#include "framework/localization/language_switches.h"

#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"

namespace zentrox {

REGISTER_COMPONENT(LanguageObject);
REGISTER_COMPONENT(LanguageSpecificTextSettings);

void LanguageObject::ListFields(FieldList& fields) {
    fields.Add("_languages", _languages);
    fields.Add("_target", _target);
}

void LanguageObject::OnEnable() {
    // An empty list matches no language, so the target is hidden in all of them.
    _target->SetActive(std::ranges::count(_languages, Localization::currentLanguage()) > 0);
}

void LanguageSpecificTextSettings::Settings::ListFields(FieldList& fields) {
    fields.Add("_language", _language);
    fields.Add("_bestFit", _bestFit);
}

void LanguageSpecificTextSettings::ListFields(FieldList& fields) {
    fields.Add("_settings", _settings);
    fields.Add("_text", _text);
}

void LanguageSpecificTextSettings::OnEnable() {
    const LocalizationData* data = LocalizationData::Entity();
    for (const Settings& setting : _settings) {
        // Best fit is only ever switched on here. An entry with `_bestFit` false changes nothing,
        // and without language data the text stays as it is.
        if (data && setting._language == data->CurrentLanguage() && setting._bestFit) {
            (_text ? _text : GetComponent<Text>())->SetBestFit(true);
        }
    }
}

}  // namespace zentrox
