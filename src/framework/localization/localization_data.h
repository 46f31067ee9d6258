#pragma once

#include <map>

#include "engine/core/event.h"
#include "engine/ui/text/font.h"
#include "framework/localization/language.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"

namespace zentrox {

class FontDataObject;
enum class LocalizedTextKey;

/// One row of the text table: the key's name, then a text for each `AvailableLanguage`.
struct ExcelData {
    std::array<std::string, ToInt(AvailableLanguage::Korean) + 1> DataList;
};

/// The text table, merged from all the files of one content folder, and the choice of language with its fonts.
class LocalizationData : public SingletonScriptableObjectAB<LocalizationData> {
public:
    static constexpr AvailableLanguage DefaultLanguage = AvailableLanguage::English;

    static LocalizationData* Entity() { return Instance(); }
    static bool isEntityLoaded() { return Entity() && Entity()->isReady(); }
    /// The first language has been applied.
    bool isReady() const { return _currentLanguage != AvailableLanguage{}; }
    AvailableLanguage CurrentLanguage() const { return _currentLanguage; }
    /// Its tag in the text files and to the services: "en", "ja", "zh-Hans", "zh-Hant", "ru" or "ko".
    static std::string_view LanguageTag(AvailableLanguage language);

    /// Applies the language that was stored, or else that of the system.
    Routine FirstLoadLanguage();
    /// Stores the choice, and applies it once its fonts have come. False when it is chosen already. A change that is
    /// overtaken by another applies nothing, and does not call back.
    bool ChangeLanguage(AvailableLanguage language, Callback<> callback = {});
    static void UpdateLocalizer() { OnUpdateLocalizer.Raise(); }

    /// A key without a row is logged as an error, and reads as the empty text.
    std::string GetLocalizedText(LocalizedTextKey key) const;
    std::string GetLocalizedText(std::string_view name) const;
    /// Null when there is no such row.
    const ExcelData* GetExcelData(std::string_view name) const;
    const ExcelData* GetAllText(LocalizedTextKey key) const;

    /// A slot of the current language's fonts.
    Font GetLocalizedFont(int fontIndex) const;
    int GetFontCount() const;

    /// Raised after a language has been applied.
    static inline Event<> OnUpdateLocalizer;

protected:
    void ListFields(FieldList& fields) override;
    void OnLoad() override;

private:
    static AvailableLanguage CalcLanguage();

    Routine SwitchLanguage(AvailableLanguage language, Callback<> callback);

    std::string _textFolder;

    std::map<std::string, ExcelData, std::less<>> ExcelDataList;
    AvailableLanguage _currentLanguage{};
    AvailableLanguage _loadingLanguage{};
    AssetRef<FontDataObject> _currentFontdata;
};

}  // namespace zentrox
