/*
 * Plays whole battles from short scripts of device events and checks what the creatures do. Play
 * writes a script, feeds it frame by frame and watches a condition; Travel wraps it to measure how
 * far each fighter moves. A Device holds the script lines for each deed, so that one set of tests
 * runs for the pad and for the keyboard with mouse. The remaining tests cover the camera of a dead
 * player, the locked cursor, four pads at once and rumble.
 */
#include "app/play_script.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/body_controller.h"
#include "engine/input/controllers/controllers.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "gadgets/gadget.h"
#include "input/control_manager.h"
#include "tests/battle/battle_fixture.h"

namespace zentrox {
namespace {

// The gap between the two fighters below which the tests stop walking and strike.
constexpr float kInReach = 5.5f;

/// A battle that is played by script, through the same queue as real devices.
class PlayerControlsTest : public BattleTest {
protected:
    /// Whether the condition held in any frame of the script.
    bool Play(std::string_view text, const std::function<bool()>& condition = [] { return false; }) {
        // Gathers the condition over all frames, so a state that lasts a single frame still
        // counts. An EXPECT_FALSE on the result therefore means that it never held.
        bool held = false;
        PlayScript script(dataFolder().Write("test.play", text));
        // The script advances before each frame, so the events it queues are there for that frame
        // to read.
        for (script.Advance(); !script.isFinished(); script.Advance()) {
            RunFrames(1);
            held |= condition();
        }
        return held;
    }

    /// How far each of the first fighters moves during the script.
    std::vector<float> Travel(std::string_view text, int fighters) {
        // Notes the starts first and measures the straight line to the end, so a fighter that
        // walks out and back counts as hardly moved.
        std::vector<Vector3> starts(fighters);
        for (int slot = 0; slot < fighters; ++slot) {
            starts[slot] = fighter(slot).cachedPos();
        }
        Play(text);
        std::vector<float> distances(fighters);
        for (int slot = 0; slot < fighters; ++slot) {
            distances[slot] = Distance(starts[slot], fighter(slot).cachedPos());
        }
        return distances;
    }

    static ArmController& arms() { return *fighter(0).armController(); }
    static float gap() { return Distance(fighter(0).cachedPos(), fighter(1).cachedPos()); }
};

TEST_F(PlayerControlsTest, ADeadPlayerFliesTheCameraWhichReturnsOnceLeftAlone) {
    // Four fighters, so that the battle goes on after the first one dies.
    Begin({.fighters = 4});
    Play("pad 0 leftstick");
    fighter(0).Kill();
    RunSeconds(5);
    ASSERT_FALSE(battle().isFinished());
    const Transform& eye = fighter(0).GetComponentInChildren<Camera>()->transform();
    // The checks follow the camera's parent, while the direction of flight comes from the camera
    // itself.
    const Transform& pivot = *eye.parent();
    const Vector3 atRest = pivot.position();
    // Flattened to the ground, so that climbing adds nothing to the distance flown ahead.
    const Vector3 ahead = ProjectOnPlane(eye.forward(), Vector3::up).normalized();

    // The left stick pushed forward flies ahead, then the right trigger climbs, 0.7 s each. Both
    // are let go, so the later waits run without input.
    Play("pad 0 lefty -1.0\nwait 0.7\npad 0 lefty 0.0\npad 0 righttrigger 1.0\nwait 0.7\npad 0 righttrigger 0.0");
    RunSeconds(2);
    EXPECT_GT(Dot(pivot.position() - atRest, ahead), 5);
    EXPECT_GT(pivot.position().y, atRest.y + 5);

    // With the 2 s before, the controls have now been left alone for 8 s.
    RunSeconds(6);
    EXPECT_THAT(pivot.position(), IsNear(atRest, 0.1f));
}

/// The script lines with which one device does each thing. Those that name an arm are for the right one.
struct Device {
    std::string name;
    // punch and claw hold no state of their own: the tests add " down" or " up" to them. The
    // others are played as they stand.
    std::string take, walk, stop, dash, raiseLeft, raiseRight, lower, punch, claw, purge, pickUp, hyper, struggle;
};

// GoogleTest finds this by its name and signature, and PrintToStringParamName makes the test names
// from it. A device's name may therefore hold just letters, digits and underscores.
void PrintTo(const Device& device, std::ostream* stream) { *stream << device.name; }

// One press of the d-pad sets the creature walking until dpdown stops it, and a second dpup 0.3 s
// after the first makes it a dash. To lower the arms, both sticks are pushed down for 0.7 s and
// then centred.
const Device kPad{.name = "Pad",
                  .take = "pad 0 leftstick",
                  .walk = "pad 0 dpup",
                  .stop = "pad 0 dpdown",
                  .dash = "pad 0 dpup\nwait 0.3\npad 0 dpup",
                  .raiseLeft = "pad 0 lefty -1.0",
                  .raiseRight = "pad 0 righty -1.0",
                  .lower = "pad 0 lefty 1.0\npad 0 righty 1.0\nwait 0.7\npad 0 lefty 0.0\npad 0 righty 0.0",
                  .punch = "pad 0 righttrigger",
                  .claw = "pad 0 rightshoulder",
                  .purge = "pad 0 b",
                  .pickUp = "pad 0 rightshoulder",
                  .hyper = "pad 0 back",
                  .struggle = "pad 0 leftx 1.0\npad 0 rightx 1.0"};

// Here walking lasts as long as W is held, and Space turns it into a dash. The mouse moves both
// arms together, so raiseLeft and raiseRight are the same line. To struggle, D is held while the
// mouse goes right in steps of 100.
const Device kKeyboardAndMouse{
    .name = "KeyboardAndMouse",
    // The first move pushes the arms' stick from the corner; the second brings it back to the middle, where the mouse
    // leaves it.
    .take = "mouse 640 600 move\nmouse 443 637 move\nkey 1",
    .walk = "key W down",
    .stop = "key W up",
    .dash = "key W down\nwait 0.3\nkey Space",
    .raiseLeft = "mouse 640 100 move",
    .raiseRight = "mouse 640 100 move",
    .lower = "mouse 640 600 move\nwait 1",
    .punch = "mouse 443 637 right",
    .claw = "key E",
    .purge = "key C",
    .pickUp = "key C",
    .hyper = "key R",
    .struggle = "key D down\nmouse 940 600 move\nwait 0.3\nmouse 1040 600 move\nwait 0.3\nmouse 1140 600 move"};

class DeviceTest : public PlayerControlsTest, public testing::WithParamInterface<Device> {
protected:
    void BeginDuel(eGadgetType gadget = eGadgetType::None) {
        Begin({.gadget = gadget});
        Play(device.take + "\nwait 1");
    }

    // Walks for at most 10 s until the gap is under kInReach, then stops and gives the creature
    // half a second to settle.
    void WalkUpToRival() {
        Play(device.walk);
        ASSERT_TRUE(RunUntil([] { return gap() < kInReach; }, 10));
        Play(device.stop + "\nwait 0.5");
    }

    const Device& device = GetParam();
};

TEST_P(DeviceTest, WalksStopsAndDashes) {
    BeginDuel();
    const float before = gap();
    // Plain walking must not count as a dash in any frame, the stop included. In that time the gap
    // has to shrink by more than 4.
    EXPECT_FALSE(Play(device.walk + "\nwait 1.5\n" + device.stop + "\nwait 1", [] { return fighter(0).isDash(); }));
    EXPECT_LT(gap(), before - 4);
    // After the stop, less than 0.7 of drift is allowed over a whole second.
    EXPECT_LT(Travel("wait 1", 1)[0], 0.7f);
    EXPECT_TRUE(Play(device.dash + "\nwait 1", [] { return fighter(0).isDash(); }));
}

TEST_P(DeviceTest, SteersEachArm) {
    BeginDuel();
    for (const int right : {0, 1}) {
        // Measured anew for each arm, after the other has been lowered, so that the rise is judged
        // from the arm's own rest.
        const float rest = arms().GetArmRatio(right).y;
        EXPECT_TRUE(Play((right ? device.raiseRight : device.raiseLeft) + "\nwait 0.7",
                         [&] { return arms().GetArmRatio(right).y > rest + 0.25f; }));
        Play(device.lower + "\nwait 1");
    }
}

TEST_P(DeviceTest, GuardsPunchesGrabsAndGoesHyper) {
    BeginDuel();
    // The claw alone, away from the rival, raises a guard on the right arm and not on the left.
    EXPECT_TRUE(Play(device.claw + " down\nwait 0.6\n" + device.claw + " up\nwait 0.5",
                     [] { return arms().IsGuarding(1) && !arms().IsGuarding(0); }));

    WalkUpToRival();
    EXPECT_TRUE(Play(device.punch + " down\nwait 0.5\n" + device.punch + " up\nwait 1",
                     [] { return arms().IsPunchingState(1); }));
    EXPECT_GT(fighter(1).damageCount(), 0);

    // Closes the gap again, so that the grab also starts within reach.
    WalkUpToRival();
    // Claw and punch held together make the grab, which shows as something caught by the right
    // arm's scissor sensor.
    EXPECT_TRUE(Play(device.claw + " down\n" + device.punch + " down\nwait 2",
                     [] { return static_cast<bool>(arms().GetAttackSensorScissor(1)->catching()); }));

    // The damage is dealt before the hyper line is played, with half a second between them.
    fighter(0).AddDamage(50, false);
    EXPECT_TRUE(Play("wait 0.5\n" + device.hyper + "\nwait 0.5", [] { return fighter(0).isHyper(); }));
}

TEST_P(DeviceTest, ThrowsAGadgetAndPicksItUpAgain) {
    BeginDuel(eGadgetType::Knife);
    const Ref<Gadget> knife = arms().GetGadget(1);
    // Being let go is not enough: in one and the same frame the knife has to be free and faster
    // than 14.
    EXPECT_TRUE(Play(device.purge + "\nwait 1",
                     [&] { return !knife->isEquiped() && knife->mainRigidbody()->velocity().magnitude() > 14; }));

    const Vector3 claw = arms().GetArmBodyPosWorld(1);
    // Lays the knife on its side below the right claw and takes away its speed and spin, so that
    // the pick-up does not depend on where the throw ended.
    knife->transform().SetPose({claw.x, 0.5f, claw.z}, Quaternion::Euler(0, 0, 90));
    knife->mainRigidbody()->SetVelocity({});
    knife->mainRigidbody()->SetAngularVelocity({});
    Play("wait 3\n" + device.pickUp + "\nwait 1.5");
    EXPECT_EQ(arms().GetGadget(1), knife);
}

TEST_P(DeviceTest, StrugglesOffItsBack) {
    BeginDuel();
    TurnOver(fighter(0));
    fighter(0).bodyController()->SetControlRatio(1);
    // Without input the creature must stay down for half a second, so that getting up later can be
    // put down to the struggle.
    EXPECT_FALSE(Play("wait 0.5", [] { return fighter(0).isAliveNormal(); }));
    EXPECT_TRUE(Play(device.struggle + "\nwait 7", [] { return fighter(0).isAliveNormal(); }));
}

// Runs the five DeviceTest cases for both devices, ten tests in all.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceTest, testing::Values(kPad, kKeyboardAndMouse),
                         testing::PrintToStringParamName());

TEST_F(PlayerControlsTest, TheMouseLeavesTheArmsWhereItPutThemAndIsHeldInTheWindowOnlyWhileTheyFollowIt) {
    Begin({});
    Play(kKeyboardAndMouse.take + "\nwait 1");
    ASSERT_TRUE(Input::isCursorLocked());

    // One push away, and the mouse rests.
    Play("mouse 640 100 move\nwait 1");
    const auto raised = [] { return arms().GetArmRatio(0).y > 0.85f && arms().GetArmRatio(1).y > 0.85f; };
    ASSERT_TRUE(raised());
    // Play reports whether the negated condition ever held, so one frame with either arm at 0.85
    // or below fails the check.
    EXPECT_FALSE(Play("wait 3", std::not_fn(raised))) << "an arm sank while the mouse rested";

    Play("key Escape\nwait 0.5");
    EXPECT_FALSE(Input::isCursorLocked()) << "the pause menu is pointed at";
    Play("key Escape\nwait 0.5");
    EXPECT_TRUE(Input::isCursorLocked());

    QueueInput(input_events::FocusLost{});
    RunFrames(5);
    EXPECT_FALSE(Input::isCursorLocked()) << "another window has the focus";
    // Losing the focus also has to bring the mouse's stick back to the middle, so that no old push
    // goes on moving the arms.
    EXPECT_EQ(ControlManager::Instance()->mouseStick().value(), Vector2::zero);
    QueueInput(input_events::FocusGained{});
    RunFrames(5);
    EXPECT_TRUE(Input::isCursorLocked());
}

TEST_F(PlayerControlsTest, FourPadsDriveFourCreaturesAndOneMayBeUnplugged) {
    Begin({.fighters = 4});
    Play("pad 3 leftstick\nwait 1");
    // Only the fighter with the pad's own number may travel more than 1.5. Comparing the two
    // booleans catches both a pad that moves nobody and one that moves someone else.
    const auto expectOnlyOneWalks = [this](int pad) {
        const std::vector<float> moved = Travel(Format("pad {0} dpup\nwait 1\npad {0} dpdown\nwait 1", pad), 4);
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(moved[slot] > 1.5f, slot == pad) << "pad " << pad << ", fighter " << slot;
        }
    };
    for (int pad = 0; pad < 4; ++pad) {
        expectOnlyOneWalks(pad);
    }

    // The shoulder is still down as the pad goes, and no release is scripted. The guard has to end
    // all the same.
    Play("pad 2 rightshoulder down\nwait 0.5\npad 2 unplug\nwait 0.5");
    EXPECT_FALSE(fighter(2).armController()->IsGuarding(1));
    Play("pad 2 plug\nwait 0.2");
    // After the pad returns it must drive the same fighter as before, and no other.
    expectOnlyOneWalks(2);
}

TEST_F(PlayerControlsTest, APunchTakenRumblesBothMotorsOfThatPad) {
    Begin({});
    // Pad 1 is put to use as well, since its motors are the ones to rumble when fighter 1 is hit.
    Play("pad 1 leftstick\npad 0 dpup");
    ASSERT_TRUE(RunUntil([] { return gap() < kInReach; }, 10));
    Play("pad 0 dpdown\nwait 1\npad 0 righttrigger down");
    ASSERT_TRUE(RunUntil([] { return fighter(1).damageCount() > 0; }, 2));

    const auto bothRun = [] {
        const Vector2 motors = Controllers::Player(1).firstPad()->rumble();
        return motors.x > 0 && motors.y > 0;
    };
    ASSERT_TRUE(RunUntil(bothRun, 2));
    // The clock starts once both motors run and stops as soon as either rests, which has to take
    // between 0.25 and 0.35 s.
    const float began = Time::now();
    ASSERT_TRUE(RunUntil(std::not_fn(bothRun), 2));
    EXPECT_NEAR(Time::now() - began, 0.3f, 0.05f);
}

}  // namespace
}  // namespace zentrox
