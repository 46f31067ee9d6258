/*
 * Feeds pad and key events through the input queue and checks who owns a pad, which device counts
 * as in use, and how motors and motion sensors respond. Events take effect only when frames run,
 * so each is followed by some. The last test needs no game and drives the rotation filter alone.
 */
#include "engine/input/controllers/controllers.h"
#include "engine/input/input_queue.h"
#include "input/control_manager.h"
#include "input/devices/joystick_assign_util.h"
#include "input/devices/motion_sensors.h"
#include "input/devices/vibration_manager.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using namespace input_events;

class DevicesTest : public GameTest {
protected:
    // Runs two frames after queueing, so that both the controllers and what depends on them have
    // seen the event before the next one comes.
    void Send(Any event) {
        QueueInput(std::move(event));
        RunFrames(2);
    }

    void UsePad() {
        Send(PadPlugged{0, {.hasRumble = true}});
        // The button stays down afterwards. Tests that go on to another device release it first.
        Send(PadChanged{0, PadElement::FaceUp, 1});
    }
};

TEST_F(DevicesTest, ALoosePadGoesToTheWaitingPlayerOnAButton) {
    // Without this a pad would be given to a player on being plugged in, and none would be loose.
    Controllers::SetAutoAssign(false);
    Send(PadPlugged{0, {}});
    Send(PadPlugged{1, {.hasMotionSensors = true}});

    // Only pad 1 is pressed, so it goes to player 0 while pad 0 stays without a player, shown as
    // -1. One frame is run here, and the assignment follows directly on the press.
    QueueInput(PadChanged{1, PadElement::FaceDown, 1});
    RunFrames(1);
    ControlManager::AssignJoysticksToPlayers();

    EXPECT_EQ(JoystickAssignUtil::GetAssinedPlayerIndex(0, Controllers::players()), -1);
    EXPECT_EQ(JoystickAssignUtil::GetAssinedPlayerIndex(1, Controllers::players()), 0);
    EXPECT_EQ(ControlManager::GetSixAxisMode(0), eSixAxisMode::Single);
    EXPECT_EQ(ControlManager::GetSixAxisMode(1), eSixAxisMode::None);
}

TEST_F(DevicesTest, AnObjectFollowsTheFirstPlayersDeviceOnly) {
    const Ref<SceneObject> holder = Spawn(
        R"({"components": {"ControlDeviceObject": {"_controlDevice": "Pad", "_target": "Hint"}}, "children": {"Hint": {}}})");
    const SceneObject& hint = *holder->children().front();
    UsePad();
    EXPECT_TRUE(hint.activeSelf());

    Send(PadChanged{0, PadElement::FaceUp, 0});
    Send(KeyChanged{Key::X, true});
    Send(PadPlugged{1, {}});
    // This pad belongs to the second player. Its button must not bring the hint back after the
    // first player has turned to the keys.
    Send(PadChanged{1, PadElement::FaceUp, 1});
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(ControlManager::IsEasyControl(0));
    EXPECT_FALSE(ControlManager::IsEasyControl(1));
}

TEST_F(DevicesTest, PullingOutTheFirstPlayersPadLeavesTheKeysInUseAndAnotherPlayersPadDoesNot) {
    UsePad();
    Send(PadChanged{0, PadElement::FaceUp, 0});
    Send(PadPlugged{1, {}});
    ASSERT_EQ(ControlManager::controlDevice(), eControlDevice::Pad);

    Send(PadUnplugged{1});
    EXPECT_EQ(ControlManager::controlDevice(), eControlDevice::Pad);
    Send(PadUnplugged{0});
    EXPECT_EQ(ControlManager::controlDevice(), eControlDevice::Keybord);

    UsePad();
    EXPECT_EQ(ControlManager::controlDevice(), eControlDevice::Pad);
}

TEST_F(DevicesTest, AMotorPlaysTheStrongestOfFiveKnocksAndRestsDuringAPause) {
    UsePad();
    // Only five knocks are kept at a time. The sixth, of 1.0, finds no room, which leaves 0.5 as
    // the strongest.
    for (const float magnitude : {0.1f, 0.5f, 0.2f, 0.3f, 0.4f, 1.0f}) {
        VibrationManager::Instance()->VibEvent(eVibEvent::TakeDamage, 0, 1, magnitude);
    }
    // A time scale of 0 silences the motor but doesn't end the knocks: at scale 1 the same 0.5 is
    // back.
    for (const auto& [scale, level] : {std::pair{1.0f, 0.5f}, {0.0f, 0.0f}, {1.0f, 0.5f}}) {
        Time::SetScale(scale);
        RunFrames(2);
        EXPECT_EQ(Controllers::FindPad(0)->rumble(), (Vector2{0, level}));
    }
    RunSeconds(0.1f);
    EXPECT_EQ(Controllers::FindPad(0)->rumble(), Vector2::zero);
}

TEST(GyroRotFilterTest, FollowsALargeSwingMoreSlowlyThanASmallOne) {
    for (const auto& [degrees, share] : {std::pair{10.0f, 0.0375f}, {30.0f, 0.0125f}, {90.0f, 0.01f}}) {
        GyroRotFilter filter;
        filter.Update(Quaternion::Euler(0, degrees, 0));
        filter.Update(Quaternion::Euler(0, degrees, 0));
        // After two equal updates 9.625 of 10 degrees are left, 29.625 of 30 and 89.1 of 90. The
        // share taken off falls from 3.75 to 1 percent as the angle grows.
        EXPECT_NEAR(Angle(filter.currentRotation(), Quaternion::identity), degrees * (1 - share), 0.02f);
    }
}

}  // namespace
}  // namespace zentrox
