/*
 * Runs the localization classes against the game's own text assets and against small scenes
 * spawned from JSON. Two plain tests read the texts files and the strings dictionary directly; the
 * others share a fixture that spawns labels and switches the language. A switch is only requested
 * by ChangeLanguage and takes effect while frames run, so a test has to let frames pass before it
 * reads a label, picture or reference count. Localization, LocalizationData and the stored
 * preferences are reached through static calls, so the steps inside a test build on the state left
 * by earlier ones.
 */
#include "framework/localization/localization.h"

#include <regex>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/localization/localization_data.h"
#include "framework/localization/strings_dictionary.h"
#include "framework/localization/text_localizer.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

/// Numbered placeholders, and the circled numbers that stand for buttons.
std::multiset<std::string> PlaceholdersOf(const Json& text) {
    // Matches the opening brace and digits without the closing brace, so "{0}" and "{0:00}" both
    // count as "{0". The circled numbers are alternatives and not a character class, because each
    // takes several bytes in UTF-8 and this regex works on single chars.
    static const std::regex kPlaceholder(R"(\{[0-9]+|①|②|③|④|⑤|⑥|⑦|⑧|⑨|⑩|⑪|⑫|⑬|⑭)");
    const std::string words = text.Dump();
    // The empty braces are the end iterator. A multiset ignores order but keeps repeats: a
    // translation may put {1} before {0}, yet dropping one of two {0} makes the sets differ.
    return {std::sregex_token_iterator(words.begin(), words.end(), kPlaceholder), {}};
}

TEST(TextTableTest, EachKeyIsWrittenOnceWithTheSamePlaceholdersInEveryLanguage) {
    std::map<std::string, std::string> fileOfKey;
    for (const std::string& file : Assets::List("texts", ".texts.json")) {
        const Json rows = Assets::ReadJson(Assets::PathOf(file, ".texts.json"));
        for (const auto& [key, texts] : rows.AsObject()) {
            // On a duplicate key emplace keeps the first file, so the message can name both
            // places.
            EXPECT_TRUE(fileOfKey.emplace(key, file).second) << key << " is in " << fileOfKey[key] << " and " << file;
            for (const auto& [language, text] : texts.AsObject()) {
                EXPECT_EQ(PlaceholdersOf(text), PlaceholdersOf(texts["en"])) << key << " in " << language;
            }
        }
    }
    // Without any files the loops above would pass without checking anything; a key known to exist
    // shows that rows were read.
    EXPECT_TRUE(fileOfKey.contains("UI_YES"));
}

class LocalizationTest : public GameTest {
protected:
    // Leaves the new language applied when it returns. Tests that want a request to stay pending
    // call ChangeLanguage themselves.
    void Change(AvailableLanguage language) {
        LocalizationData::Entity()->ChangeLanguage(language);
        RunFrames(2);
    }

    // In the format string doubled braces are literal ones, while {0} and {1} take the active flag
    // and the localizer's JSON member. The text starts as "old", so a test can tell a label that
    // was never written. The result is fetched by base type, which lets the same helper serve all
    // three localizer kinds.
    Ref<TextLocalizerBase> Label(std::string_view localizer, bool active = true) {
        const std::string json = Format(R"({{"active": {0}, "components": {{"Text": {{"text": "old"}}, {1}}}}})",
                                        active ? "true" : "false", localizer);
        return Spawn(json)->GetComponent<TextLocalizerBase>();
    }
};

TEST(StringsDictionaryTest, GivesTheSameWordInEveryLanguageAndNothingForAnUnknownKey) {
    const AssetRef<StringsDictionary> words = StringsDictionary::Instance();
    ASSERT_TRUE(words);
    EXPECT_EQ(words->Get("title"), "Zentrox");
    EXPECT_EQ(words->Get("no such key"), "");
}

TEST_F(LocalizationTest, AChangeRelabelsVisibleAndHiddenTexts) {
    const auto shown = Label(R"("TextLocalizer": {"Key": "UI_YES", "fontIndex": 5})");
    const auto hidden = Label(R"("TextLocalizerTMP": {"Key": "UI_NO"})");
    const auto unknown = Label(R"("TextLocalizerString": {"Key": "NO_SUCH_KEY"})");
    // Hidden only after its first showing, so the change has to reach a label that was already set
    // up and is now inactive.
    hidden->object().SetActive(false);
    EXPECT_EQ(shown->text(), "Yes");
    EXPECT_EQ(shown->element()->font(), Font::Display);

    Change(AvailableLanguage::Russian);
    EXPECT_EQ(shown->text(), "Да");
    EXPECT_EQ(hidden->text(), "Нет");
    // A key without a row leaves the text as it was instead of clearing it.
    EXPECT_EQ(unknown->text(), "old");
}

TEST_F(LocalizationTest, ATextSetBeforeItsFirstShowingStaysUntilTheLanguageChanges) {
    const auto label = Label(R"("TextLocalizer": {"Key": "UI_YES"})", false);
    // The label was spawned inactive, so this comes before its first activation, which would
    // otherwise put "Yes" over the "42".
    label->SetText("42");
    label->object().SetActive(true);
    EXPECT_EQ(label->text(), "42");
    Change(AvailableLanguage::Japanese);
    EXPECT_EQ(label->text(), "はい");
}

TEST_F(LocalizationTest, LanguageSwitchesApplyEachTimeTheyAreEnabled) {
    const Ref<SceneObject> sign = Spawn(R"({"children": {"Note": {}}, "components": {
        "Text": {"bestFit": false},
        "LanguageObject": {"_languages": ["Russian", "Korean"], "_target": "Note"},
        "LanguageSpecificTextSettings": {"_settings": [{"_language": "Russian", "_bestFit": true}]}}})");
    const SceneObject& note = sign->transform().Find("Note")->object();
    // The starting language is neither Russian nor Korean, so the listed target is switched off.
    EXPECT_FALSE(note.activeSelf());

    // Both languages show the note, but only Russian has a settings entry, so best fit stays false
    // for Korean. Russian comes second because its entry turns best fit on.
    for (const auto& [language, shrinks] :
         {std::pair{AvailableLanguage::Korean, false}, {AvailableLanguage::Russian, true}}) {
        // The language changes while the sign is off, so whatever it shows afterwards was worked
        // out on being enabled.
        sign->SetActive(false);
        Change(language);
        sign->SetActive(true);
        EXPECT_TRUE(note.activeSelf());
        EXPECT_EQ(sign->GetComponent<Text>()->bestFit(), shrinks);
    }
}

TEST_F(LocalizationTest, TheShareBarHasItsOwnPicturesInSimplifiedChinese) {
    const Ref<Image> icon = Spawn(R"({"components": {"Image": {}, "UISnsButtons": {
        "_images": ["."], "_english": ["ui/art/glow"], "_chinese": ["ui/art/ring"]}}})")
                                ->GetComponent<Image>();
    // Only Simplified Chinese uses the second list; Traditional Chinese takes the English picture.
    // This order also makes the icon change back from the ring.
    for (const auto& [language, picture] : {std::pair{AvailableLanguage::ChineseSimplified, "ui/art/ring"},
                                            {AvailableLanguage::ChineseTraditional, "ui/art/glow"}}) {
        Change(language);
        EXPECT_EQ(icon->sprite()->id(), picture);
    }
}

TEST_F(LocalizationTest, AnOvertakenChangeAppliesNothingAndGivesItsFontsBack) {
    std::vector<eLanguage> applied;
    LocalizationData::OnUpdateLocalizer.Subscribe([&applied] { applied.push_back(Localization::currentLanguage()); });
    // No frame runs between these requests and the Korean one, so the Japanese change is overtaken
    // before it can be applied.
    EXPECT_FALSE(LocalizationData::Entity()->ChangeLanguage(AvailableLanguage::English));
    EXPECT_TRUE(LocalizationData::Entity()->ChangeLanguage(AvailableLanguage::Japanese));
    Change(AvailableLanguage::Korean);

    EXPECT_THAT(applied, ElementsAre(eLanguage::Korean));
    // Each font bundle is counted by reference. The overtaken request must release what it took,
    // leaving one reference for the language in force.
    EXPECT_EQ(Bundles::ReferenceCount("fontdataenglish"), 0);
    EXPECT_EQ(Bundles::ReferenceCount("fontdatajapanese"), 0);
    EXPECT_EQ(Bundles::ReferenceCount("fontdatakr"), 1);
}

TEST_F(LocalizationTest, TheFirstLanguageIsTheStoredOneOrElseTheSystems) {
    // An empty stored value means that nothing is written. Those rows must come first, since no
    // step removes the preference once a later row has set it. A Russian system starts in English
    // although a stored "Russian" is honoured, and an unknown stored name gives English, not the
    // system's Japanese.
    const struct {
        const char* locale;
        std::string stored;
        eLanguage expected;
    } kCases[] = {
        {"zh_HK.UTF-8", "", eLanguage::TraditionalChinese},
        {"ru_RU.UTF-8", "", eLanguage::English},
        {"ja_JP", "", eLanguage::Japanese},
        {"ja_JP", "Elvish", eLanguage::English},
        {"ja_JP", "Russian", eLanguage::Russian},
    };
    for (const auto& [locale, stored, expected] : kCases) {
        // The last argument replaces a value that is already set, which every row after the first
        // relies on.
        setenv("LC_ALL", locale, true);
        if (!stored.empty()) {
            PlayerPrefsWrapper::SetString("UNI_LOCALIZATION_CURRENT_LANGUAGE_SAVE_KEY", stored);
        }
        SceneObject::Create("Runner")->transform().StartRoutine(LocalizationData::Entity()->FirstLoadLanguage());
        RunFrames(2);
        EXPECT_EQ(Localization::currentLanguage(), expected) << locale << " " << stored;
    }
}

TEST_F(LocalizationTest, SideZeroReadsAsTheLeftAndEveryOtherSideAsTheRight) {
    Change(AvailableLanguage::Russian);
    EXPECT_EQ(Localization::GetLeftOrRight(0), Localization::Get(LocalizedTextKey::LEFT));
    EXPECT_EQ(Localization::GetLeftOrRight(1), Localization::Get(LocalizedTextKey::RIGHT));
    EXPECT_EQ(Localization::GetLeftOrRight(-1), Localization::Get(LocalizedTextKey::RIGHT));
    // If both keys gave the same text, the checks above would hold whichever side was chosen.
    EXPECT_NE(Localization::GetLeftOrRight(0), Localization::GetLeftOrRight(1));
}

TEST_F(LocalizationTest, APictureFallsBackOnTheEnglishOne) {
    const Ref<Image> image = Spawn(R"({"components": {"Image": {}, "ImageLocalizer":
        {"_spriteDataList": {"English": "ui/art/star", "Japanese": "ui/art/ring"}}}})")
                                 ->GetComponent<Image>();
    Change(AvailableLanguage::Japanese);
    EXPECT_EQ(image->sprite()->id(), "ui/art/ring");
    // Japanese comes first so that the picture has to change back: a localizer that did nothing
    // for a missing language would still show the ring.
    Change(AvailableLanguage::Korean);
    EXPECT_EQ(image->sprite()->id(), "ui/art/star");
}

}  // namespace

}  // namespace zentrox
