/*
 * Checks how text is parsed, wrapped, fitted and searched for faults. The first tests work on
 * parsed and shaped text without a canvas; the later ones show labels and query them through the
 * Text component and the inspection functions.
 */
#include "engine/ui/text.h"

#include "engine/ui/canvas.h"
#include "engine/ui/text/shaped_text.h"
#include "engine/ui/text/text_block.h"
#include "engine/ui/text/utf8.h"
#include "engine/ui/ui_inspection.h"
#include "tests/engine/ui/ui_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using UiText = UiTest;

std::vector<std::string> Wrap(std::string_view source, float ems) {
    const ShapedText text = ShapedText::Shape(ParseRichText(source), Font::Body);
    std::vector<std::string> lines;
    // The largest and smallest sizes are both 1, so nothing shrinks and the width counts in ems.
    // Lines hold ranges of glyphs, and each glyph leads back to the character it came from.
    for (const auto& line : TextBlock::Fit(text, {.width = ems, .largestSize = 1, .smallestSize = 1}).lines) {
        std::u32string characters;
        for (size_t index = line.begin; index < line.end; ++index) {
            characters += text.characters[text.glyphs[index].character].code;
        }
        lines.push_back(EncodeUtf8(characters));
    }
    return lines;
}

TEST(TextWrapping, FollowsTheRulesOfEachScript) {
    EXPECT_THAT(Wrap("one two three\n\nfour", 4.5f), ElementsAre("one two ", "three\n", "\n", "four"));
    EXPECT_THAT(Wrap("бой за арену", 4), ElementsAre("бой за ", "арену"));
    EXPECT_THAT(Wrap("상대를 뒤집으세요", 5), ElementsAre("상대를 ", "뒤집으세요"));
    // Chinese may break between any two of these characters, whereas the Korean above breaks only
    // at its space.
    EXPECT_THAT(Wrap("把对手翻过来", 4.1f), ElementsAre("把对手翻", "过来"));
    // Four characters would fit, but 。 may not begin a line, so せ moves down with it. Likewise 「
    // may not end one and goes to the third line.
    EXPECT_THAT(Wrap("敵を倒せ。次「開始」", 4.1f), ElementsAre("敵を倒", "せ。次", "「開始」"));
    // A word wider than the line is cut wherever it runs out of room.
    EXPECT_THAT(Wrap("0000000", 2), ElementsAre("000", "000", "0"));
}

TEST(RichText, TagsNestAndWhatIsNoTagStays) {
    const auto characters = ParseRichText(R"(a<color=#ff0000><size=50%>b</size>c</color></b><sprite name="2460">d)");
    // a, b, c, the sprite and d: a sprite tag counts as one character, and the stray closing tag
    // as none.
    ASSERT_EQ(characters.size(), 5u);
    EXPECT_EQ(characters[1].style, (TextStyle{0xff0000ff, 0.5f}));
    EXPECT_EQ(characters[2].style, (TextStyle{0xff0000ff, 1}));
    EXPECT_EQ(characters[3].sprite, "2460");
    EXPECT_EQ(characters[4].style, TextStyle{});

    EXPECT_EQ(StripTags("1 < 2 <b>&</b> <color=#zz> <3"), "1 < 2 & <color=#zz> <3");
    // The cut-off sequence of two bytes becomes a single replacement character, the lone bad byte
    // another.
    EXPECT_EQ(StripTags("\xE3\x81 \xFF𠮷"), "\uFFFD \uFFFD𠮷");
}

TEST(Fonts, EveryFontCoversEveryLanguage) {
    for (const char* language : {"en", "ja", "ko", "zh-Hans", "zh-Hant"}) {
        Fonts::SetLanguage(language);
        for (const Font font : EnumValues<Font>()) {
            EXPECT_EQ(ShapedText::Shape(ParsePlainText("Añ Ёж ハサミ骨 战 戰 전투 ⑦★×∞→•"), font).missing, U"");
        }
    }
}

TEST_F(UiText, BestFitShrinksOnlyAsFarAsItMust) {
    Show(R"("Label": {"components": {"UiRect": {"size": [300, 60]}, "Text": {"text": "Настройки игры", "size": 60}}})");
    Text& label = At<Text>("Label");
    EXPECT_FALSE(label.isClipped());
    // The long text shrinks until it almost fills the 300 units of width, and no further.
    EXPECT_NEAR(label.textBounds().width, 298, 2.1f);

    label.SetText("Да");
    // The short text fits as it is, so its height is the preferred one.
    EXPECT_FLOAT_EQ(label.textBounds().height, label.PreferredSize(1));
}

TEST_F(UiText, FaultsAreFoundInShownTextsOnly) {
    Show(R"(
        "Good": {"components": {"Text": {"text": "<b>Ready</b>\nsteady"}}},
        "Long": {"components": {"UiRect": {"size": [60, 40]}, "Text": {"text": "Championship"}}},
        "Off": {"components": {"UiRect": {"size": 400, "offset": [960, 0]}, "Text": {"text": "Edge"}}},
        "Odd": {"components": {"Text": {"text": "\u0e01 <sprite name=\"jump\">"}}},
        "Faded": {"components": {"UiGroup": {"opacity": 0}, "Text": {"text": "\u0e02"}}},
        "Hidden": {"components": {"Canvas": {}, "Text": {"text": "\u0e03"}}})");
    // Neither the text at opacity 0 nor the one on a disabled canvas may be reported, although
    // both use letters that the fonts lack.
    At<Canvas>("Hidden").SetEnabled(false);

    EXPECT_TRUE(IsTextVisible("Ready steady"));
    // Off is centred on the right edge of the screen, x 1920, so half of it lies outside.
    EXPECT_THAT(FindTextFaults(),
                ElementsAre(HasSubstr("Long: \"Championship\" does not fit"), HasSubstr("runs off the screen"),
                            HasSubstr("lacks the glyph \"\u0e01\""), HasSubstr("lacks the glyph \"jump\"")));
}

}  // namespace
}  // namespace zentrox
