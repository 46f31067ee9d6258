/*
 * Drives menus of four buttons, A to D, with pad, keyboard and finger input, and compares the
 * focus, the current index and the recorded clicks with what is expected. Open spawns a menu from
 * a piece of JSON and subscribes to its buttons, so all menus of a test write into one list, whose
 * order shows which of them reacted. The later tests stack several menus to check priority,
 * cancelling and fading. Since the focus and the device in use outlive a menu, some tests destroy
 * a menu or clear the focus before they open the next.
 */
#include "touch/cursor/pad_selection.h"

#include "engine/ui/controls/button.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/menu_fixture.h"
#include "touch/cursor/touch_cursor_effects.h"
#include "touch/cursor/ui_touch_cursor.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using enum PadElement;

// These are fragments of an object, not whole JSON values, since Open appends further fields after
// a comma. Each entry of "_selection" is one line of the menu: here a single line of four
// controls, below three lines of two, one and one.
constexpr std::string_view kOneLine = R"("_selection": [{"_selectable": ["A", "B", "C", "D"]}])";
constexpr std::string_view kThreeLines =
    R"("_selection": [{"_selectable": ["A", "B"]}, {"_selectable": ["C"]}, {"_selectable": ["D"]}])";

class PadSelectionTest : public MenuTest {
protected:
    /// Four buttons, whose clicks are noted as "A" or, with a prefix, "prefixA".
    Ref<uGuiPadSelection> Open(std::string_view lines, std::string fields = "", std::string prefix = "") {
        const Ref<SceneObject> menu =
            SpawnMenu({"A", "B", "C", "D"}, std::string(lines) + (fields.empty() ? "" : ", " + fields));
        for (const Ref<Button>& button : menu->GetComponentsInChildren<Button>()) {
            // The name with its prefix is copied into the callback, as the loop's variables are
            // gone by the time a click arrives.
            button->onClick.Subscribe([this, click = prefix + button->name()] { clicks.push_back(click); });
        }
        return menu->GetComponent<uGuiPadSelection>();
    }

    static Button& ButtonOf(Ref<uGuiPadSelection> menu, char name) {
        return *menu->transform().Find(std::string{name})->GetComponent<Button>();
    }

    std::vector<std::string> clicks;
};

TEST_F(PadSelectionTest, MovesToTheNearestUsableControl) {
    struct Case {
        std::string_view lines;
        std::string fields;
        std::string locked;
        std::vector<PadElement> presses;
        std::string visited;
    };
    // With one line and no clamp, up from A wraps to D, then down gives A and B. With a clamp and
    // D locked, the cursor stops at C. In the sixth case down goes from A to B within the first
    // line, right skips the locked C and reaches D, right again wraps to A, and left returns to D.
    const Case cases[] = {
        {kOneLine, "", "", {DPadUp, DPadDown, DPadDown}, "DAB"},
        {kOneLine, R"("_clamp": true)", "D", {DPadUp, DPadDown, DPadDown, DPadDown}, "ABCC"},
        {kOneLine, "", "BC", {DPadDown, DPadUp}, "DA"},
        {kOneLine, "", "BCD", {DPadDown, DPadUp}, "AA"},
        {kOneLine, R"("_horizontal": true, "_firstIndex": 2)", "", {DPadDown, DPadRight}, "CD"},
        {kThreeLines, "", "C", {DPadDown, DPadRight, DPadRight, DPadLeft}, "BDAD"},
        {kThreeLines, "", "CD", {DPadRight}, "A"},
    };
    for (const Case& test : cases) {
        const Ref<uGuiPadSelection> menu = Open(test.lines, test.fields);
        for (const char name : test.locked) {
            ButtonOf(menu, name).SetInteractable(false);
        }
        std::string visited;
        for (const PadElement press : test.presses) {
            Press(press);
            visited += UiEvents::focused()->name();
            EXPECT_THAT(menu->cursor()->transform().position(), IsNear(UiEvents::focused()->transform().position()));
        }
        EXPECT_EQ(visited, test.visited) << test.fields << " locked " << test.locked;
        // The menu has to go before the next case, or two menus would compete for the same pad.
        DestroyNow(menu->object());
    }
}

TEST_F(PadSelectionTest, ALineWithNothingUsableNeitherHangsNorClicks) {
    for (const std::string clamp : {"true", "false"}) {
        const Ref<uGuiPadSelection> menu = Open(kOneLine, R"("_firstIndex": 1, "_clamp": )" + clamp);
        for (const char name : std::string("ABCD")) {
            ButtonOf(menu, name).SetInteractable(false);
        }
        // With every control locked, a search for the next usable one finds nothing and has to end
        // by itself, both with the wrap and with the clamp. The index then stays at its starting
        // value of 1.
        for (const PadElement press : {DPadUp, DPadDown, FaceDown}) {
            Press(press);
        }
        EXPECT_EQ(menu->currentIndex(), 1);
    }
    EXPECT_THAT(clicks, testing::IsEmpty());
}

TEST_F(PadSelectionTest, DecidePressesTheLineThatAPointerHasJustChosen) {
    const Ref<uGuiPadSelection> menu = Open(kThreeLines);
    // The focus moves to the third line without any pad input, as a pointer would move it. Decide
    // must follow it there and not press A, where the cursor began.
    ButtonOf(menu, 'D').Focus();
    Press(FaceDown);
    EXPECT_THAT(clicks, ElementsAre("D"));
}

TEST_F(PadSelectionTest, AMenuOpenedUnderAPointerIsGivenItsCursorByTheFirstDecideWhichPressesNothing) {
    const Ref<uGuiPadSelection> page = Open(kOneLine, R"("_horizontal": true, "_firstIndex": 1)", "page");
    // The tap makes the finger the device in use. The page is then destroyed and its click and the
    // focus are cleared, so that only the device is carried over to the next menu.
    Tap(ButtonOf(page, 'A'));
    DestroyNow(page->object());
    clicks.clear();
    UiEvents::SetFocused(nullptr);

    Open(kOneLine, R"("_horizontal": true, "_firstIndex": 1)");
    ASSERT_FALSE(UiEvents::focused()) << "opened while a finger was the device in use";
    for (const Key key : {Key::Return, Key::Return}) {
        Press(key);
    }
    EXPECT_THAT(clicks, ElementsAre("B")) << "the first press shows where the cursor is, the second presses there";
    EXPECT_EQ(UiEvents::focused()->name(), "B");
}

TEST_F(PadSelectionTest, OnlyTheTopmostOfEachPadReacts) {
    // The dialog opens first and still wins through its priority. Of the two with equal priority
    // the later one, the picker, comes before the page. Return then reaches the page, which
    // belongs to the first pad, while the second pad has moved its own menu from A to B and clicks
    // there.
    const Ref<uGuiPadSelection> dialog = Open(kOneLine, R"("_priority": 1)", "dialog");
    Open(kOneLine, "", "page");
    const Ref<uGuiPadSelection> picker = Open(kOneLine, "", "picker");
    Open(kOneLine, R"("padIndex": 1)", "second");

    Press(FaceDown);
    dialog->FadeOut();
    RunFrames(3);
    Press(FaceDown);
    picker->FadeOut();
    RunFrames(3);
    Press(DPadDown, 1);
    Press(Key::Return);
    Press(FaceDown, 1);
    EXPECT_THAT(clicks, ElementsAre("dialogA", "pickerA", "pageA", "secondB"));
}

TEST_F(PadSelectionTest, OneCancelClosesOneMenu) {
    // The menu that started first takes its turn first, so the one below gets its own in the same frame.
    const Ref<uGuiPadSelection> upper = Open(kOneLine, R"("_cancelToDeactivate": true, "_priority": 1)");
    const Ref<uGuiPadSelection> lower = Open(kOneLine, R"("_cancelToDeactivate": true)");
    upper->FadeOut();
    RunFrames(3);
    upper->FadeIn();
    RunFrames(3);

    // The pad's button closes the upper menu and has to leave the lower one active; the key, which
    // cancels as well, then closes the lower one.
    Press(FaceRight);
    EXPECT_FALSE(upper->isActiveAndEnabled());
    EXPECT_TRUE(lower->isActive());
    Press(Key::Backspace);
    EXPECT_FALSE(lower->isActiveAndEnabled());
}

TEST_F(PadSelectionTest, AFadingMenuIsLockedAndGetsItsControlsBackHoweverTheFadeEnds) {
    const Ref<uGuiPadSelection> page = Open(kOneLine);
    const Ref<uGuiPadSelection> menu = Open(kOneLine, R"("_fadeOutAnim": ".")");
    // B is locked before any fade, which tells a menu that restores the earlier state from one
    // that simply unlocks everything.
    ButtonOf(menu, 'B').SetInteractable(false);
    // With the time scale at zero the first ending passes only if the fade runs on unscaled time,
    // as it must in a paused game.
    Time::SetScale(0);

    const std::function<void()> endings[] = {[&] { RunSeconds(0.6f); }, [&] { menu->object().SetActive(false); },
                                             [&] { menu->Activate(); }};
    for (const auto& end : endings) {
        menu->FadeIn();
        menu->FadeOut();
        // The second call meets controls that are already locked. If it noted that as the state to
        // restore, A would stay locked after the fade.
        menu->FadeOut();
        RunFrames(3);
        ASSERT_TRUE(menu->isFadingOut());
        EXPECT_TRUE(page->isActive());
        EXPECT_FALSE(ButtonOf(menu, 'A').interactable());

        end();
        EXPECT_FALSE(menu->isFadingOut());
        EXPECT_TRUE(ButtonOf(menu, 'A').interactable());
        EXPECT_FALSE(ButtonOf(menu, 'B').interactable());
    }
    EXPECT_TRUE(menu->isActive());
}

TEST_F(PadSelectionTest, ASecondTapOrTheDecideInputConfirms) {
    const Ref<uGuiPadSelection> menu = Open(kOneLine, R"("_buttonFeedBackIndex": true)");
    std::vector<bool> confirmed;
    // The first tap on B only selects it, the second confirms it, and C starts afresh as a new
    // choice. Decide then confirms C, since it is already selected. All four presses still arrive
    // as clicks.
    for (const char name : {'B', 'B', 'C'}) {
        Tap(ButtonOf(menu, name));
        confirmed.push_back(menu->confirmSelected());
    }
    Press(FaceDown);
    confirmed.push_back(menu->confirmSelected());
    EXPECT_THAT(confirmed, ElementsAre(false, true, false, true));
    EXPECT_THAT(clicks, ElementsAre("B", "B", "C", "C"));
}

TEST_F(PadSelectionTest, TheMarksOfFingersFadeAndAreReused) {
    const Ref<uGuiPadSelection> menu = Open(kOneLine);
    // A mark that has faded is kept as an inactive object, so the flag decides whether those
    // waiting for reuse are counted.
    const auto countMarks = [](bool includeFree) {
        return UITouchCursor::Instance()->GetComponentsInChildren<UITouchCursorEffBase>(includeFree).size();
    };
    for (int tap = 0; tap < 2; ++tap) {
        Tap(ButtonOf(menu, 'A'));
        EXPECT_EQ(countMarks(false), 3);
        RunSeconds(0.5f);
        EXPECT_EQ(countMarks(false), 0);
    }
    // Two taps at three marks each would leave six objects if each tap made new ones; three shows
    // that the second tap took those of the first.
    EXPECT_EQ(countMarks(true), 3);
}

}  // namespace
}  // namespace zentrox
