/*
 * Checks the masking of listed words, first as a plain function over a name and a list, then in
 * the name entry template, whose text field is masked once the list has loaded.
 */
#include "engine/scene/object_builder.h"
#include "engine/ui/controls/text_field.h"
#include "publisher/sensitive_words.h"
#include "tests/support/game_fixture.h"

namespace zentrox::plexcore {
namespace {

TEST(NameFilterTest, ListedWordsBecomeAsterisksInListOrder) {
    struct Case {
        std::vector<std::string> words;
        std::string name;
        std::string shown;
    };
    // Order decides: with "abc" first, "abcab" loses "abc" and then "ab", five asterisks; with
    // "ab" first, both "ab" go and the "c" stays. Letter case counts, an empty word is skipped,
    // and a Chinese character gives one asterisk, not one for each of its bytes.
    for (const Case& mask : {
             Case{{"ab", "cd"}, "abcd", "****"},
             Case{{"abc", "ab"}, "abcab", "*****"},
             Case{{"ab", "abc"}, "abcab", "**c**"},
             Case{{"ab"}, "xAbyab", "xAby**"},
             Case{{"", "运营"}, "官方运营者", "官方**者"},
         }) {
        EXPECT_EQ(SensitiveWords::Mask(mask.name, mask.words), mask.shown) << mask.name;
    }
    EXPECT_EQ(SensitiveWords::ParseList("a、 b、\nc"), (std::vector<std::string>{"a", " b", "\nc"}));
}

class NameEntryFilterTest : public GameTest {};

TEST_F(NameEntryFilterTest, TheAccountsNameEntryMasksAListedWordOnceItIsTyped) {
    const Ref<SceneObject> entry = Instantiate(LoadTemplate("testing/lobby_name_input"));
    const Ref<SensitiveWords> filter = entry->GetComponentInChildren<SensitiveWords>(true);
    ASSERT_TRUE(filter);
    const Ref<TextField> field = entry->GetComponentInChildren<TextField>(true);
    entry->SetActive(true);
    field->SetText("admi");
    // Until the list is there nothing can be masked, so the real checks wait for it.
    ASSERT_TRUE(RunUntil([&] { return filter->hasList(); }));
    field->SetText("the admi");
    EXPECT_EQ(field->text(), "the admi");
    field->SetText("the admin");
    EXPECT_EQ(field->text(), "the *****");
}

}  // namespace
}  // namespace zentrox::plexcore
