/*
 * Plays the basic lesson in its own scene and checks two of its steps: how the tired teacher is
 * made to fall, and how turning is taught to a player with mouse and keyboard. Both tests press
 * the skip key inside the condition they poll, so the lesson moves on while it is being watched.
 */
#include "battle/tutorial/tutorial_basic.h"

#include "battle/battle_manager.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/input/input_queue.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "input/control_manager.h"
#include "input/pictures/pad_gui.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using namespace input_events;
using ePhase = TutorialBasic::ePhase;

class TutorialBasicTest : public GameTest {
protected:
    /// The back key, which skips the step that the lesson waits on.
    void Skip() {
        // The key is held for three frames and released for three, so that each call is a fresh
        // press and two calls never merge into one.
        QueueInput(KeyChanged{Key::R, true});
        RunFrames(3);
        QueueInput(KeyChanged{Key::R, false});
        RunFrames(3);
    }

    static Ref<TutorialBasic> lesson() { return Tutorial::InstanceIfExist().As<TutorialBasic>(); }

    // Gives the first body that is not the main player's, or null before one has spawned. It needs
    // a BattleManager, which callers check for first.
    static Ref<CreatureBody> teacher() {
        for (const Ref<CreatureBody>& body : Scenes::FindAll<CreatureBody>()) {
            if (body != BattleManager::Instance()->mainPlayer()) {
                return body;
            }
        }
        return nullptr;
    }
};

TEST_F(TutorialBasicTest, TheTiredTeacherFallsBackwardsAwayFromThePlayerAndThenTiresItsOwnWay) {
    OpenScene("tutorial_basic");
    ASSERT_TRUE(RunUntil([&] {
        Skip();
        return lesson() && lesson()->phase() == ePhase::Punching && BattleManager::isExists() && teacher();
    }));
    const Ref<BodyController> body = teacher()->bodyController();

    // Counts the polls that saw an override, since the checks on the lean would otherwise pass
    // without ever having run.
    int led = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            Skip();
            const Vector3 lean = body->tiredVectorOverride();
            if (lean != Vector3::zero) {
                ++led;
                EXPECT_NEAR(lean.magnitude(), 1, 1e-4f);
                EXPECT_LE(lean.z, 0) << "never towards the player";
                EXPECT_GE(lean.y, 0);
                EXPECT_NEAR(lean.x, 0, 1e-6f);
            }
            return lesson()->phase() != ePhase::Punching;
        },
        90));
    EXPECT_GT(led, 0) << "the knock-down leads the teacher's weight";
    // An override left behind would go on steering the teacher's falls after the punching step.
    EXPECT_EQ(body->tiredVectorOverride(), Vector3::zero);
}

// A keyboard's player turns the body with the mouse alone: the keys of the left stick walk, so the picture must not
// light one of them, and the words speak of the mouse.
TEST_F(TutorialBasicTest, TheKeyboardsTurnIsTaughtWithTheMouseAndLightsNoWalkingKey) {
    OpenScene("tutorial_basic");
    // Either wording ends the wait, so that the pad's text shown to a keyboard player fails at the
    // comparison below and not as a timeout.
    const auto turnText = [&] {
        const std::string shown = lesson() && lesson()->text() ? lesson()->text()->text() : std::string{};
        return !shown.empty() &&
               (shown == Localization::Get("TUT_ROT_L") || shown == Localization::Get("TUT_ROT_L_MOUSE"));
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            // Looked at before skipping, or the step under test would itself be skipped.
            if (turnText()) {
                return true;
            }
            Skip();
            return false;
        },
        240));

    ASSERT_TRUE(ControlManager::mouseAndKeyboad());
    EXPECT_EQ(lesson()->text()->text(), Localization::Get("TUT_ROT_L_MOUSE"));
    ASSERT_TRUE(lesson()->padGui());
    const std::vector<eBUTTONS> lit = lesson()->padGui()->selectedButtons();
    EXPECT_THAT(lit, testing::ElementsAre(eBUTTONS::RStickRight)) << "the mouse, moving";
}

}  // namespace
}  // namespace zentrox
