/*
 * Queues raw events and checks what the input state shows in the frames that follow. An event that
 * would hide an earlier one of the same frame, such as a release right after its press, is held
 * back for the next frame, so polling code sees both. Touches get small ids of their own, and
 * losing the focus ends whatever was held.
 */
#include "engine/input/input.h"

#include "engine/input/input_queue.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using namespace input_events;
using testing::ElementsAre;

class InputTest : public EngineTest {
protected:
    /// Runs frames, and tells the touches of each as ids and the initials of their phases: "0B 1S".
    std::vector<std::string> Touches(int frames) {
        std::vector<std::string> told;
        while (frames-- > 0) {
            RunFrames(1);
            // A line is added even for a frame without touches, so such a frame shows as an empty
            // string.
            std::string& line = told.emplace_back();
            for (const Touch& touch : Input::touches()) {
                // The phase's number picks the letter, so the phases must count from 0 as began,
                // moved, stationary, ended, cancelled.
                line += (line.empty() ? "" : " ") + std::to_string(touch.fingerId) + "BMSEC"[ToInt(touch.phase)];
            }
        }
        return told;
    }
};

TEST_F(InputTest, APressAndReleaseWithinOneFrameAreSpreadOverTwo) {
    QueueInput(KeyChanged{Key::Return, true});
    QueueInput(KeyChanged{Key::Return, false});
    RunFrames(1);
    EXPECT_TRUE(Input::KeyPressed(Key::Return) && Input::KeyHeld(Key::Return));
    RunFrames(1);
    EXPECT_TRUE(Input::KeyReleased(Key::Return) && !Input::KeyHeld(Key::Return));
    RunFrames(1);
    EXPECT_FALSE(Input::KeyReleased(Key::Return));
}

TEST_F(InputTest, ARepeatedKeyIsTypedAgainButNotPressedAgain) {
    QueueInput(KeyChanged{Key::Backspace, true});
    RunFrames(2);
    EXPECT_FALSE(Input::KeyTyped(Key::Backspace));
    // A second press without a release between them is how a repeat arrives.
    QueueInput(KeyChanged{Key::Backspace, true});
    RunFrames(1);
    EXPECT_TRUE(Input::KeyTyped(Key::Backspace));
    EXPECT_FALSE(Input::KeyPressed(Key::Backspace));
}

TEST_F(InputTest, AClickIsSeenWhereItHappened) {
    QueueInput(MouseMoved{{10, 20}, {}});
    QueueInput(MouseButtonChanged{MouseButton::Left, true});
    // The move comes after the click, so it waits for a later frame and the click is seen at 10,
    // not at 500.
    QueueInput(MouseMoved{{500, 20}, {}});
    RunFrames(1);
    EXPECT_TRUE(Input::MousePressed());
    EXPECT_EQ(Input::mousePosition().x, 10);
}

TEST_F(InputTest, EachFingerBeginsAndEndsForOneFrameAndItsIdIsUsedAgain) {
    QueueInput(FingerChanged{70, TouchPhase::Began, {}});
    QueueInput(FingerChanged{80, TouchPhase::Began, {}});
    QueueInput(FingerChanged{70, TouchPhase::Ended, {}});
    // Devices' finger numbers become ids from 0: 70 is 0 and 80 is 1. The end of 70 waits a frame,
    // since it began in the first.
    EXPECT_THAT(Touches(3), ElementsAre("0B 1B", "0E 1S", "1S"));

    QueueInput(FingerChanged{80, TouchPhase::Moved, {5, 0}});
    QueueInput(FingerChanged{90, TouchPhase::Began, {}});
    // Finger 90 begins again without having ended. The first touch is cancelled in the second
    // frame, and the new one begins in the third, under the freed id 0.
    QueueInput(FingerChanged{90, TouchPhase::Began, {}});
    EXPECT_THAT(Touches(3), ElementsAre("1M 0B", "1S 0C", "1S 0B"));
}

TEST_F(InputTest, TheMouseCanBeAFinger) {
    Input::SetMouseIsFinger(true);
    QueueInput(MouseMoved{{10, 20}, {}});
    QueueInput(MouseButtonChanged{MouseButton::Left, true});
    QueueInput(MouseMoved{{40, 20}, {}});
    EXPECT_THAT(Touches(2), ElementsAre("0B", "0M"));
    // The touch began at 10 and the held-back move went to 40. The button itself is not reported
    // as held, so a click does not count twice.
    EXPECT_EQ(Input::touches()[0].delta.x, 30);
    EXPECT_FALSE(Input::MouseHeld());

    QueueInput(MouseButtonChanged{MouseButton::Left, false});
    EXPECT_THAT(Touches(2), ElementsAre("0E", ""));
}

TEST_F(InputTest, LosingTheFocusLetsGoOfEverything) {
    QueueInput(KeyChanged{Key::W, true});
    QueueInput(FingerChanged{1, TouchPhase::Began, {}});
    // The finger began in the same batch, so its begin is still shown for one frame before the
    // cancel.
    QueueInput(FocusLost{});
    EXPECT_THAT(Touches(3), ElementsAre("0B", "0C", ""));
    EXPECT_FALSE(Input::KeyHeld(Key::W));
}

TEST_F(InputTest, TheCursorIsHeldOnlyWhileItIsWantedAndTheWindowHasTheFocus) {
    Input::SetCursorLocked(true);
    EXPECT_TRUE(Input::isCursorLocked());

    QueueInput(FocusLost{});
    RunFrames(1);
    // The wish for a locked cursor outlives the loss of focus; just the hold itself is let go.
    EXPECT_FALSE(Input::isCursorLocked());
    QueueInput(FocusGained{});
    RunFrames(1);
    EXPECT_TRUE(Input::isCursorLocked()) << "taken again as the window comes back";

    QueueInput(FocusLost{});
    RunFrames(1);
    Input::SetCursorLocked(false);
    QueueInput(FocusGained{});
    RunFrames(1);
    EXPECT_FALSE(Input::isCursorLocked()) << "let go meanwhile";
}

}  // namespace
}  // namespace zentrox
