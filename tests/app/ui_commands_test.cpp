/*
 * Runs short play scripts against a small canvas to check how they find a text by its key or by
 * quoted words. Show puts the texts on the screen, Change picks the language that keys are read
 * in, and Play steps script and game in turn. A script that fails throws a ScriptError out of
 * Play, where the negative cases catch it.
 */
#include "app/play_script.h"
#include "engine/ui/text.h"
#include "framework/localization/localization_data.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class UiCommandsTest : public GameTest {
protected:
    UiCommandsTest() : GameTest({.width = 1920, .height = 1080}) {}

    void Play(std::string_view text) {
        PlayScript script(dataFolder().Write("test.play", text));
        // Advance comes before the first check and again after each frame, so a waiting script
        // sees a new frame every time it looks.
        for (script.Advance(); !script.isFinished(); script.Advance()) {
            RunFrames(1);
        }
    }

    /// A canvas that shows these texts, one under another.
    void Show(const std::vector<std::string>& texts) {
        std::string children;
        for (size_t i = 0; i < texts.size(); ++i) {
            // Rows are 80 high and 100 apart, so the third sits at -200 and none overlap. The text
            // goes into the JSON unescaped: a quote or backslash in it would break the scene.
            children += Format(R"({0}"T{1}": {{"components": {{"UiRect": {{"size": [1600, 80], "offset": [0, {2}]}},
                "Text": {{"text": "{3}", "size": 40}}}}}})",
                               i == 0 ? "" : ",", i, -100 * static_cast<int>(i), texts[i]);
        }
        Spawn(R"({"components": {"Canvas": {}}, "children": {)" + children + "}}");
        RunFrames(1);
    }

    void Change(AvailableLanguage language) {
        LocalizationData::Entity()->ChangeLanguage(language);
        RunFrames(2);
    }
};

TEST_F(UiCommandsTest, AKeyIsReadInTheLanguageInUseAndATextThatItFillsInStillMatches) {
    // "Watch a short video to receive {0} SP?", and "Yes", in Russian.
    Change(AvailableLanguage::Russian);
    Show({"Посмотреть короткое видео и получить 30 SP?", "Да"});
    Play("until text key UI_BEFORE_AD within 0.1\ntap key UI_YES within 0.5\nuntil no text key UI_NO within 0.1");
    EXPECT_THAT([&] { Play("until text key UI_NO within 0.1"); },
                ThrowsMessage<ScriptError>(HasSubstr("still waiting after 0.1 s; the screen shows:")));

    // The English words are not what a Russian screen shows.
    EXPECT_THROW(Play("until text \"Yes\" within 0.1"), ScriptError);
    // The canvas keeps its Russian literals, so UI_YES, now read in English, matches nothing on
    // it.
    Change(AvailableLanguage::English);
    EXPECT_THROW(Play("until text key UI_YES within 0.1"), ScriptError);
}

TEST_F(UiCommandsTest, AQuotedWordIsAlwaysAText) {
    Show({"key", "within"});
    Play("until text \"key\" within 0.1\nuntil text \"within\"\ntap \"key\" within 0.5");
    const std::pair<const char*, const char*> cases[] = {
        {"until text key", "expected the key of a text"},
        {"until text key NO_SUCH_ROW within 1", "no text has the key \"NO_SUCH_ROW\""},
        {"tap key NO_SUCH_ROW", "no text has the key \"NO_SUCH_ROW\""},
        {"until text \"key\" \"within\" 1", "did not expect \"within\""},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_THAT([&] { Play(line); }, ThrowsMessage<ScriptError>(HasSubstr(message))) << line;
    }
}

}  // namespace
}  // namespace zentrox
