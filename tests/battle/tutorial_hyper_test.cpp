#include "battle/tutorial/tutorial_hyper.h"

#include "engine/input/input_queue.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "input/control_manager.h"
#include "input/pictures/pad_gui.h"
#include "tests/touch/touch_fixture.h"
#include "touch/glyphs/button_strings.h"
#include "touch/tutorial/pad_gui_touch_screen.h"

namespace zentrox {
namespace {

using namespace input_events;

std::string ShownText() {
    const Ref<Tutorial> lesson = Tutorial::InstanceIfExist();
    return lesson && lesson->text() ? lesson->text()->text() : std::string{};
}

class TutorialHyperSkillTest : public GameTest {
protected:
    void Press(Key key) {
        QueueInput(KeyChanged{key, true});
        RunFrames(3);
        QueueInput(KeyChanged{key, false});
        RunFrames(3);
    }
};

// The keyboard's player takes both arms to the side with the mouse alone, and the keys of the left stick walk: the
// picture lights the mouse and the guard keys, and the words draw those keys as the other lessons do.
TEST_F(TutorialHyperSkillTest, TheKeyboardsChargeLightsNoWalkingKeyAndDrawsItsKeys) {
    OpenScene("tutorial_hyper_skill");
    const std::string intro = Localization::Get("TUT_HYPER_SKILL");
    ASSERT_TRUE(RunUntil([&] { return ShownText() == intro; }));
    Press(Key::Space);
    ASSERT_TRUE(ControlManager::mouseAndKeyboad());
    ASSERT_TRUE(RunUntil([&] { return !ShownText().empty() && ShownText() != intro; }, 10));

    const Ref<Tutorial> lesson = Tutorial::InstanceIfExist();
    ASSERT_TRUE(lesson->padGui());
    EXPECT_THAT(lesson->padGui()->selectedButtons(),
                testing::UnorderedElementsAre(eBUTTONS::RStickRight, eBUTTONS::LB, eBUTTONS::RB));
    const std::string guardKey = ButtonStrings::GetButtonGlyph(eBUTTONS::LB);
    ASSERT_NE(guardKey, ButtonStrings::GetButtonString(eBUTTONS::LB)) << "the key has a picture";
    EXPECT_THAT(ShownText(), testing::HasSubstr(guardKey));
    EXPECT_THAT(ShownText(), testing::Not(testing::HasSubstr(ButtonStrings::GetButtonString(eBUTTONS::LB))));
}

class TouchHyperLessonTest : public TouchBattleTest {};

// The step of the small burst sends the finger to the lit button: it is lit again, once the start of hyper mode has
// put it out.
TEST_F(TouchHyperLessonTest, TheSmallBurstLightsTheButtonThatItsWordsSpeakOf) {
    OpenScene("tutorial_hyper");
    ASSERT_TRUE(RunUntil([] { return ShownText() == Localization::Get("TUT_TOCUH_HYPER_INTRO2"); }));
    Tap(kSkillButton);
    ASSERT_TRUE(RunUntil([] { return ShownText() == Localization::Get("TUT_HYPER_DETAIL"); }, 3));
    const Ref<PadGUITouchScreen> picture = Tutorial::Instance()->padGui().As<PadGUITouchScreen>();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->IsHighlightShown(eBUTTONS::Back));

    ASSERT_TRUE(RunUntil([] { return ShownText() == Localization::Get("TUT_TOUCH_HYPER_EXPL_HALF"); }, 60));
    RunFrames(2);
    EXPECT_TRUE(picture->IsHighlightShown(eBUTTONS::Back));
}

}  // namespace
}  // namespace zentrox
