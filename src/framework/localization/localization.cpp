/*
 * Answers text lookups from the loaded language data, and falls back on key names and English
 * while there is none.
 */
#include "framework/localization/localization.h"

#include "framework/localization/localization_data.h"

namespace zentrox::Localization {

std::string Get(LocalizedTextKey key) {
    const LocalizationData* data = LocalizationData::Entity();
    return data ? data->GetLocalizedText(key) : EnumName(key);
}

std::string Get(std::string_view name) {
    // Asking first keeps a wholly unknown name from reaching `GetLocalizedText`, which would log
    // an error.
    if (!Has(name)) {
        return "";
    }
    const LocalizationData* data = LocalizationData::Entity();
    return data ? data->GetLocalizedText(name) : std::string(name);
}

bool Has(std::string_view name) {
    const LocalizationData* data = LocalizationData::Entity();
    return (data && data->GetExcelData(name)) || EnumFromName<LocalizedTextKey>(name);
}

std::string GetLeftOrRight(int side) { return Get(side == 0 ? LocalizedTextKey::LEFT : LocalizedTextKey::RIGHT); }

eLanguage currentLanguage() {
    if (!LocalizationData::isEntityLoaded()) {
        return eLanguage::English;
    }
    // The two enums differ by one: Japanese is 2 in the table's columns and 1 here.
    return static_cast<eLanguage>(ToInt(LocalizationData::Entity()->CurrentLanguage()) - 1);
}

}  // namespace zentrox::Localization
