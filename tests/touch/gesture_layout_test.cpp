/*
 * Tests the gesture layout by playing a finger in a running battle and reading what the controls,
 * the arms and the layout's signs report. The fixture chooses the gestures in its constructor,
 * before a test begins its battle, and sets the signs again in its destructor. The first tests
 * settle which layout is in use; the others work the arms' halves of the screen and the gadget
 * button.
 */
#include "touch/layouts/gesture_layout.h"

#include "battle/battle_initializer.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "engine/physics/rigid_body.h"
#include "framework/settings/configure.h"
#include "gadgets/gadget.h"
#include "gadgets/guns/gadget_gun.h"
#include "tests/touch/touch_fixture.h"

namespace zentrox {
namespace {

/// The same battle, with the gestures chosen in the settings.
class GestureLayoutTest : public TouchBattleTest {
protected:
    GestureLayoutTest() { Configure::SetTouchLayout(TouchLayout::Gestures); }
    ~GestureLayoutTest() override { Configure::SetTouchLayout(TouchLayout::Signs); }

    static ArmController& arms() { return *fighter(0).armController(); }
    // The button is looked up at each call, so the layout must already exist: call it after
    // `Begin`.
    static Vector2 GadgetButton(int right) {
        const Ref<Transform> button = layout().transform().Find(right ? "RightArm/Trigger" : "LeftArm/Trigger");
        return At(button->position());
    }

    /// The finger lands, moves by `way` over `frames`, and lifts.
    void Swipe(Vector2 from, Vector2 way, int frames) {
        // With 10 frames the finger makes nine moves, to 1/9, 2/9 and so on up to the whole way,
        // and lifts there. A single frame skips the loop, and with it a division by zero.
        Press(0, from);
        for (int frame = 1; frame < frames; ++frame) {
            Move(0, from + way * (static_cast<float>(frame) / static_cast<float>(frames - 1)));
        }
        Lift(0, from + way);
    }
};

TEST_F(GestureLayoutTest, TheSettingChoosesTheLayout) {
    Begin({});
    EXPECT_TRUE(controls().voskScreen().As<UITouchToStickScreenEasy>());
    const auto layouts = controls().GetComponentsInChildren<UITouchToStickScreenEasy1>(true);
    // Several layouts may hang below the controls, but just one may be visible.
    EXPECT_EQ(std::ranges::count_if(layouts, [](const auto& shown) { return shown->isVisible(); }), 1);
}

// The lessons' words, lit controls and fingers are made for the gestures.
TEST_F(GestureLayoutTest, ALessonRunsOnTheGesturesWhicheverLayoutIsChosen) {
    // This replaces the fixture's choice; with the gestures still chosen, the test could not tell
    // the lesson's layout from the setting's.
    Configure::SetTouchLayout(TouchLayout::Manual);
    OpenScene("tutorial_hyper");
    ASSERT_TRUE(RunUntil([] { return Tutorial::tutorialExec(); }));
    EXPECT_EQ(UITouchToStick::layoutInUse(), TouchLayout::Gestures);
    EXPECT_TRUE(controls().voskScreen().As<UITouchToStickScreenEasy>());
    EXPECT_TRUE(controls().currentScreen().As<UITouchToStickScreenEasy>());
    EXPECT_TRUE(controls().currentScreen()->isVisible());
    EXPECT_EQ(Configure::touchLayout(), TouchLayout::Manual) << "the choice waits for the next battle";
}

TEST_F(GestureLayoutTest, ThePracticeArenaKeepsTheChosenLayout) {
    Configure::SetTouchLayout(TouchLayout::PlainSigns);
    // The mode is static state that is set ahead of `Begin`, so that the battle starts with it.
    BattleInitializer::battleMode = BattleInitializer::BattleMode::PRACTICE;
    Begin({.fighters = 1, .players = 1});
    ASSERT_TRUE(Tutorial::isExists()) << "the arena is a lesson that teaches nothing";
    EXPECT_EQ(UITouchToStick::layoutInUse(), TouchLayout::PlainSigns);
    EXPECT_FALSE(controls().voskScreen().As<UITouchToStickScreenEasy>());
}

// Each gesture of the left arm's finger: its drag in pixels, its frames, and what the arm then does.
TEST_F(GestureLayoutTest, EachGestureOfAnArmsFingerDoesItsOwnThing) {
    Begin({});
    struct Gesture {
        const char* name;
        Vector2 way;
        int frames;
        bool punches;
        bool reaches;
        bool guards;
    };
    // The rows share one battle, so their order counts: the flick up leaves the arm reaching, and
    // the next tap ends that instead of punching. Neighbouring rows also bracket the time limits:
    // 11 frames in place are a tap and 13 a hold, while 150 pixels down are a flick in 17 frames
    // (about 9.4 a move) and a mere drag in 25 (about 6.3).
    const std::vector<Gesture> gestures{
        {"tap", {}, 11, true, false, false},
        {"hold", {}, 13, false, false, false},
        {"flick up", {0, 150}, 17, true, true, false},
        {"tap while reaching", {}, 4, false, false, false},
        {"flick down", {0, -150}, 17, false, false, true},
        {"slow drag down", {0, -150}, 25, false, false, false},
        {"flick outwards", {-150, 0}, 10, false, false, false},
    };
    for (const auto& [name, way, frames, punches, reaches, guards] : gestures) {
        Swipe(kLeftHalf, way, frames);
        // A wait that runs out answers false, so the same line checks both that a punch comes and
        // that none does.
        EXPECT_EQ(RunUntil([] { return arms().IsPunchingState(0); }, 0.3f), punches) << name;
        // Reaching and guarding are read well after the finger has lifted, so they must outlast
        // the touch.
        RunSeconds(0.7f);
        EXPECT_EQ(controls().GetArmStreaching(0), reaches) << name;
        EXPECT_EQ(controls().GetGuard(0), guards) << name;
        EXPECT_EQ(layout().IsButtonActive(Sign::Streach, 0), reaches) << name;
        EXPECT_EQ(layout().IsButtonActive(Sign::Guard, 0), guards) << name;
        if (way.x != 0) {
            EXPECT_LT(controls().GetStick(0).magnitude(), 0.1f) << name << ": the flick leaves the arm where it was";
        }
    }
    // Every finger so far was on the left half, so the right arm must not be punching.
    EXPECT_FALSE(arms().IsPunchingState(1));
}

TEST_F(GestureLayoutTest, AFingerThatBeganOnTheGadgetButtonGuardsOnAHoldAndThrowsOnAFlickOutwards) {
    Begin({.gadget = eGadgetType::Sword});
    const Ref<Gadget> sword = arms().GetGadget(1);
    ASSERT_TRUE(sword);
    const Vector2 button = GadgetButton(1);
    Press(0, button);
    EXPECT_FALSE(controls().GetGuard(1));
    // The guard must be absent on landing and present after 20 frames, which shows that the hold
    // brings it and not the touch itself.
    Frames(20);
    EXPECT_TRUE(controls().GetGuard(1));
    Lift(0, button);
    RunSeconds(0.5f);
    EXPECT_FALSE(controls().GetGuard(1));
    EXPECT_FALSE(arms().IsPunchingState(1)) << "a touch on the button is no tap";
    // The throw below needs the sword still in hand, so the test stops here if the hold has lost
    // it.
    ASSERT_EQ(arms().GetGadget(1), sword);

    // Outwards is to the right for the right arm, the mirror of the left arm's flick of -150 in
    // the table above.
    Swipe(button, {150, 0}, 10);
    // The throw shows first as a punch of the arm, and the sword leaves the hand in the course of
    // it, so the two are awaited in this order.
    ASSERT_TRUE(RunUntil([] { return arms().IsPunchingState(1); }, 0.5f));
    EXPECT_TRUE(RunUntil([&] { return !sword->isEquiped(); }, 2));
    EXPECT_FALSE(controls().GetThrowing(1)) << "a throw is asked for once";
}

// A gun's button is its trigger, which the two-enemy lesson teaches with a tap; a sword's button guards.
TEST_F(GestureLayoutTest, AFingerOnTheButtonOfAGunFiresIt) {
    Begin({.gadget = eGadgetType::Revolver});
    const Ref<GadgetGun> gun = arms().GetGadget(1).As<GadgetGun>();
    ASSERT_TRUE(gun);
    Frames(2);
    const int rounds = gun->ammmoCount();
    // Six frames are well within a tap, given that 11 still count as one in the table above.
    Tap(GadgetButton(1), 6);
    EXPECT_TRUE(RunUntil([&] { return gun->ammmoCount() < rounds; }, 1));
    EXPECT_FALSE(arms().IsPunchingState(1)) << "a tap on the button is no punch";

    // The count is taken again after the shot, so that the second tap is measured on its own.
    const int left = gun->ammmoCount();
    Tap(kRightHalf, 6);
    RunSeconds(0.5f);
    EXPECT_EQ(gun->ammmoCount(), left) << "a tap beside it punches and does not fire";
}

TEST_F(GestureLayoutTest, AFlickInwardsFetchesTheNearestGadget) {
    Begin({.gadget = eGadgetType::Sword});
    const Ref<Gadget> sword = arms().GetGadget(1);
    arms().Purge(1, false, false);
    const Vector3 landing = fighter(0).transform().PointToWorld({5, 0, 3});
    // The condition also acts: each time it is asked, it puts the sword back at the landing place
    // and stops its motion, until the sword reports that it is idle. Without this it could roll or
    // bounce elsewhere. The place is 5 to the side and 3 ahead in the fighter's own space.
    ASSERT_TRUE(RunUntil([&] {
        sword->transform().SetPose(landing, Quaternion::Euler(0, 0, 90));
        sword->mainRigidbody()->SetVelocity({});
        sword->mainRigidbody()->SetAngularVelocity({});
        return sword->state() == Gadget::eSTATE::Idle;
    }));
    RunSeconds(1);

    Swipe(kRightHalf, {-150, 0}, 10);
    EXPECT_EQ(controls().ArmPickupHoming(1), sword);
    EXPECT_TRUE(layout().IsButtonActive(Sign::Pickup, 1));
    // Only the presence of a target is checked; its value is not compared with the sword's place.
    Vector3 target;
    EXPECT_TRUE(controls().CustomTargetPosition(target));
    EXPECT_TRUE(RunUntil([&] { return arms().GetGadget(1) == sword; }, 3));
    // The homing and its sign are allowed a moment to clear after the sword is back in the hand.
    RunSeconds(0.1f);
    EXPECT_FALSE(controls().ArmPickupHoming(1));
    EXPECT_FALSE(layout().IsButtonActive(Sign::Pickup, 1));
}

}  // namespace
}  // namespace zentrox
