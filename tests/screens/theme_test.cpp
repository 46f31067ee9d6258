/*
 * Checks the localized texts of the game from two sides. One test reads the JSON of scenes and
 * templates and looks up the keys it gathers there, without opening a scene. The other opens a
 * sample scene, switches language and window width in turn, and lets the game run before it
 * inspects what is shown.
 */
#include "engine/platform/screen.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using Theme = GameTest;

/// The keys that an object and those below it name by their text.
void CollectTextKeys(const Json& object, std::vector<std::string>& keys) {
    // Components are keyed by class name. A key that is missing, not a string or empty is skipped,
    // so it neither fails the test nor adds to its count.
    for (const auto& [className, fields] : object["components"].AsObject()) {
        const bool isKeyedByName = className == "TextLocalizerString" || className == "TextLocalizerTMP";
        if (isKeyedByName && fields["Key"].isString() && !fields["Key"].AsString().empty()) {
            keys.push_back(fields["Key"].AsString());
        }
    }
    // Both holders are tried at each level, so one function takes a whole file as well as a single
    // object in it.
    for (const char* holder : {"objects", "children"}) {
        for (const Json::Member& child : object[holder].AsObject()) {
            CollectTextKeys(child.value, keys);
        }
    }
}

// A label with a misspelt key loads, and is simply blank.
TEST_F(Theme, EveryLabelInTheContentNamesAText) {
    size_t labelCount = 0;
    for (const char* suffix : {".scene.json", ".template.json"}) {
        for (const std::string& id : Assets::List("", suffix)) {
            std::vector<std::string> keys;
            CollectTextKeys(Assets::ReadJson(Assets::PathOf(id, suffix)), keys);
            for (const std::string& key : keys) {
                EXPECT_TRUE(Localization::Has(key)) << id << " shows " << key;
            }
            labelCount += keys.size();
        }
    }
    // Without this, an empty listing or a walk that finds no keys would pass unnoticed.
    EXPECT_GT(labelCount, 0u);
}

TEST_F(Theme, TheSampleReadsWholeInEveryLanguageFromNarrowToWide) {
    OpenScene("theme_sample");
    Scenes::FindByName("Screen")->transform().Find("Dialog")->object().SetActive(true);

    for (const AvailableLanguage language : EnumValues<AvailableLanguage>()) {
        LocalizationData::Entity()->ChangeLanguage(language);
        // At a height of 540 these widths give 4:3, 16:9 and 21:9.
        for (const int width : {720, 960, 1260}) {
            SCOPED_TRACE(Format("{0} at {1}x540", EnumName(language), width));
            Screen::SetResolution(width, 540);
            RunSeconds(0.5f);

            // Fatal, because the lookups below are meaningful only in the language that the loop
            // asked for.
            ASSERT_EQ(LocalizationData::Entity()->CurrentLanguage(), language);
            EXPECT_TRUE(IsTextVisible(Localization::Get(LocalizedTextKey::UI_CONTINUE)));
            EXPECT_TRUE(FindTapPoint(Localization::Get(LocalizedTextKey::UI_YES)));
            EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
        }
    }
}

}  // namespace
}  // namespace zentrox
