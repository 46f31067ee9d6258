/*
 * Loads the text table, picks a language and switches texts and fonts to it. `OnLoad` fills the
 * rows, and both the first choice and later changes go through `SwitchLanguage`, which waits for
 * the fonts before it makes the language current. `_loadingLanguage` holds the latest request, so
 * that an overtaken load can tell that it is no longer wanted. The lookups depend on
 * `_currentLanguage` and `_currentFontdata`, which are updated together.
 */
#include "framework/localization/localization_data.h"

#include "engine/platform/culture.h"
#include "framework/localization/font_data.h"
#include "framework/localization/localized_text_key.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/save_data_manager.h"

namespace zentrox {
namespace {

constexpr std::string_view kLanguageKey = "UNI_LOCALIZATION_CURRENT_LANGUAGE_SAVE_KEY";
constexpr std::string_view kTextSuffix = ".texts.json";

struct LanguageInfo {
    AvailableLanguage language;
    std::string_view tag;            ///< in the text files
    std::string_view assetFileName;  ///< the bundle of its fonts
    std::string_view culture;        ///< of the systems on which it is the first language
};

// Must stay in the order of `AvailableLanguage` without gaps, because `InfoOf` finds an entry by
// position: Japanese is 2 and sits at index 1. Value 0 has no entry and must not be passed there.
constexpr LanguageInfo kLanguages[] = {
    {AvailableLanguage::English, "en", "fontdataenglish", ""},
    {AvailableLanguage::Japanese, "ja", "fontdatajapanese", "ja-JP"},
    {AvailableLanguage::ChineseSimplified, "zh-Hans", "fontdatasc", "zh-CN"},
    {AvailableLanguage::ChineseTraditional, "zh-Hant", "fontdatatc", "zh-HK"},
    {AvailableLanguage::Russian, "ru", "fontdatarussian", ""},
    {AvailableLanguage::Korean, "ko", "fontdatakr", ""},
};

const LanguageInfo& InfoOf(AvailableLanguage language) { return std::span(kLanguages)[ToInt(language) - 1]; }

ExcelData ReadRow(const std::string& name, const Json& texts) {
    // The name fills column 0, so each text can go to the column of its language's number, such as
    // 6 for Korean.
    ExcelData row{{name}};
    for (const LanguageInfo& info : kLanguages) {
        const Json* text = texts.Find(info.tag);
        if (!text) {
            // A row must have a text for every language in the table; one missing tag rejects the
            // row.
            throw DataError(Format("there is no text for \"{0}\"", info.tag));
        }
        FieldCodec<std::string>::Read(row.DataList[ToInt(info.language)], *text, {});
    }
    return row;
}

}  // namespace

std::string_view LocalizationData::LanguageTag(AvailableLanguage language) { return InfoOf(language).tag; }

void LocalizationData::ListFields(FieldList& fields) { fields.Add("_textFolder", _textFolder); }

void LocalizationData::OnLoad() {
    for (const std::string& file : Assets::List(_textFolder, kTextSuffix)) {
        const Json rows = Assets::ReadJson(Assets::PathOf(file, kTextSuffix));
        for (const auto& [name, texts] : rows.AsObject()) {
            // `emplace` keeps the first row of a name, so a repeat in a later file does not
            // replace it.
            Within(Format("{0}: {1}", file, name), [&] { ExcelDataList.emplace(name, ReadRow(name, texts)); });
        }
    }
}

const ExcelData* LocalizationData::GetExcelData(std::string_view name) const {
    const auto row = ExcelDataList.find(name);
    return row == ExcelDataList.end() ? nullptr : &row->second;
}

const ExcelData* LocalizationData::GetAllText(LocalizedTextKey key) const { return GetExcelData(EnumName(key)); }

std::string LocalizationData::GetLocalizedText(LocalizedTextKey key) const { return GetLocalizedText(EnumName(key)); }

std::string LocalizationData::GetLocalizedText(std::string_view name) const {
    const ExcelData* row = GetExcelData(name);
    if (!row) {
        Log::Error("No data found.(Key : {0}, DataName : {1})", name, id());
        return "";
    }
    return row->DataList[ToInt(_currentLanguage)];
}

Font LocalizationData::GetLocalizedFont(int fontIndex) const {
    // Before any fonts have loaded, each slot gives the body font, although `GetFontCount` reports
    // 0.
    return _currentFontdata ? _currentFontdata->GetFont(fontIndex) : Font::Body;
}

int LocalizationData::GetFontCount() const { return _currentFontdata ? _currentFontdata->fontCount() : 0; }

AvailableLanguage LocalizationData::CalcLanguage() {
    // A stored choice outranks the system's culture. It is kept by name, and a name that the enum
    // does not know gives the default.
    if (PlayerPrefsWrapper::HasKey(kLanguageKey)) {
        return EnumFromName<AvailableLanguage>(PlayerPrefsWrapper::GetString(kLanguageKey)).value_or(DefaultLanguage);
    }
    const std::string culture = SystemCulture();
    // For "ja-JP" this logs "ja"; a culture without a hyphen is logged whole.
    Log::Info("systemLanguage:{0}", culture.substr(0, culture.find('-')));
    Log::Info("CurrentCulture:{0}", culture);
    // The whole culture has to match: "zh-CN" gives simplified Chinese, while one that is not in
    // the table gives the default.
    const auto match = std::ranges::find(kLanguages, culture, &LanguageInfo::culture);
    return match == std::end(kLanguages) ? DefaultLanguage : match->language;
}

Routine LocalizationData::FirstLoadLanguage() {
    const AvailableLanguage language = CalcLanguage();
    Log::Info("currentLanguage:{0}", language);
    co_await SwitchLanguage(language, {});
}

bool LocalizationData::ChangeLanguage(AvailableLanguage language, Callback<> callback) {
    // Compares with the latest request and not with the current language, so the player can still
    // go back to the current one while another loads. A refused call never runs its callback.
    if (language == _loadingLanguage) {
        return false;
    }
    PlayerPrefsWrapper::SetString(kLanguageKey, EnumName(language));
    Log::Info("currentLanguage:{0}", _currentLanguage);
    PlayerPrefsWrapper::Save();
    // An asset runs no routines; the save manager is always there to.
    SaveDataManager::Instance()->StartRoutine(SwitchLanguage(language, std::move(callback)));
    return true;
}

Routine LocalizationData::SwitchLanguage(AvailableLanguage language, Callback<> callback) {
    _loadingLanguage = language;
    const std::string_view bundle = InfoOf(language).assetFileName;
    const AssetRef<FontDataObject> fonts = co_await Bundles::LoadAssetAsync<FontDataObject>(bundle, bundle);
    // A newer request came in during the wait. This one gives up its bundle and ends without
    // touching the current language or running its callback.
    if (_loadingLanguage != language) {
        Bundles::UnloadAssetBundle(bundle);
        co_return;
    }

    // Has to come before `_currentLanguage` changes, since that still names the old bundle.
    if (isReady()) {
        Bundles::UnloadAssetBundle(InfoOf(_currentLanguage).assetFileName);
    }
    _currentLanguage = language;
    // If the load brought no fonts, the earlier ones stay while the texts still switch.
    _currentFontdata = fonts ? fonts : _currentFontdata;
    Fonts::SetLanguage(InfoOf(language).tag);
    // Comes after the new state is set, because localizers such as `ImageLocalizer` read the
    // current language from here.
    UpdateLocalizer();
    callback();
}

}  // namespace zentrox
