/*
 * Runs touch battles on the plainer sign layout, where a lit sign is an order that stands until it
 * is tapped away or, for a reach, used up. The tests tap signs and halves of the screen, run the
 * battle on, and compare the layout's sign with what the controls report and the arms do. A
 * second, parameterised fixture covers choosing an enemy by touching its body, for the three
 * layouts that share this. Both fixtures set the layout in their constructors, before the battle
 * begins.
 */
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "framework/settings/configure.h"
#include "gadgets/gadget.h"
#include "input/ai/vosk_ai.h"
#include "tests/touch/touch_fixture.h"
#include "touch/layouts/sign_layout_plain.h"
#include "touch/widgets/touch_skill.h"

namespace zentrox {
namespace {

/// The same battle, with the plainer signs chosen in the settings.
class PlainSignLayoutTest : public TouchBattleTest {
protected:
    PlainSignLayoutTest() { Configure::SetTouchLayout(TouchLayout::PlainSigns); }
    // The setting is shared by the whole program, so it goes back to the signs here; otherwise the
    // next test would start with this layout.
    ~PlainSignLayoutTest() override { Configure::SetTouchLayout(TouchLayout::Signs); }

    // The second argument is 0 for the left arm and 1 for the right.
    static Vector2 SignAt(Sign sign, int right) { return At(layout().SignPosition(sign, right)); }
    static ArmController& arms() { return *fighter(0).armController(); }
};

TEST_F(PlainSignLayoutTest, TheSettingChoosesTheLayout) {
    Begin({});
    EXPECT_TRUE(controls().voskScreen().As<UITouchToStickScreenEasy2>());
    const auto layouts = controls().GetComponentsInChildren<UITouchToStickScreenEasy1>(true);
    // The search includes hidden layouts, so it would also find a second one that was left visible
    // behind the chosen one.
    EXPECT_EQ(std::ranges::count_if(layouts, [](const auto& shown) { return shown->isVisible(); }), 1);
    EXPECT_TRUE(layout().isVisible());
}

// Each step: where the finger taps, whether the arm punches at once, and the sign that is lit after it.
TEST_F(PlainSignLayoutTest, SignsStandThroughTapsOnTheHalfExceptAReachThatWasLitAsTheFingerLanded) {
    Begin({});
    const Vector2 guard = SignAt(Sign::Guard, 0);
    const Vector2 reach = SignAt(Sign::Streach, 0);
    struct Step {
        Vector2 place;
        bool punches;
        Sign sign;
    };
    // Guard is lit, survives a punch from the left half and goes out on its second tap. Reach
    // punches at once and lights; a tap on the half then puts it out without a punch. Lit again,
    // it goes out when its own button is tapped, again without a punch.
    const std::vector<Step> steps{{guard, false, Sign::Guard},    {kLeftHalf, true, Sign::Guard},
                                  {guard, false, Sign::None},     {reach, true, Sign::Streach},
                                  {kLeftHalf, false, Sign::None}, {reach, true, Sign::Streach},
                                  {reach, false, Sign::None}};
    for (int step = 0; step < std::ssize(steps); ++step) {
        const auto& [place, punches, sign] = steps[step];
        Tap(place);
        EXPECT_EQ(RunUntil([] { return arms().IsPunchingState(0); }, 0.3f), punches) << step;
        // The second lets the punch finish, so that the next step does not mistake the arm still
        // moving for a new punch.
        RunSeconds(1);
        EXPECT_EQ(layout().GetButtonSign(0), sign) << step;
        EXPECT_EQ(controls().GetGuard(0), sign == Sign::Guard) << step;
        EXPECT_EQ(controls().GetArmStreaching(0), sign == Sign::Streach) << step;
    }
}

TEST_F(PlainSignLayoutTest, ALitThrowStandsAndThrowsEveryGadgetThatArmTakesWithItsNextPunch) {
    Begin({.gadget = eGadgetType::Sword});
    const Ref<Gadget> sword = arms().GetGadget(1);
    ASSERT_TRUE(layout().IsButtonActive(Sign::Throw, 1));
    Tap(SignAt(Sign::Throw, 1));
    ASSERT_TRUE(RunUntil([&] { return !sword->isEquiped(); }, 2));
    RunSeconds(1);
    EXPECT_EQ(layout().GetButtonSign(1), Sign::Throw);
    // The sign stays lit although its button is gone, as the arm holds nothing that could be
    // thrown.
    EXPECT_FALSE(layout().IsButtonActive(Sign::Throw, 1));

    // Back in the claw, it stays there until the next punch, which throws it again.
    ASSERT_TRUE(RunUntil([&] { return sword->state() == Gadget::eSTATE::Idle; }, 5));
    // The sword is put back by code and not by a touch, so nothing but the standing order could
    // make the arm throw it.
    arms().Equip(sword, 1, false);
    RunSeconds(1);
    EXPECT_TRUE(sword->isEquiped());
    // Its button is back, and shows that the order stands.
    ASSERT_TRUE(layout().IsButtonActive(Sign::Throw, 1));
    EXPECT_TRUE(layout().transform().Find("RightArm/Throw")->object().GetComponent<Animator>()->IsInState("loop"));
    EXPECT_FALSE(controls().GetPunching(1) || controls().GetThrowing(1));
    Tap(kRightHalf);
    ASSERT_TRUE(RunUntil([] { return arms().IsPunchingState(1); }, 0.5f));
    // Asked twice on purpose: reading the order must not use it up, as more than one reader may
    // ask within a frame.
    EXPECT_TRUE(controls().GetThrowing(1) && controls().GetThrowing(1));
    EXPECT_TRUE(RunUntil([&] { return !sword->isEquiped(); }, 2));
}

TEST_F(PlainSignLayoutTest, OnItsBackEveryTouchStrugglesAndNoSignChanges) {
    Begin({});
    Tap(SignAt(Sign::Guard, 0));
    TurnOver(fighter(0));
    ASSERT_TRUE(RunUntil([] { return layout().isStrugging(); }, 1));

    // One finger on the left arm's guard button has to punch with both arms, because while the
    // creature struggles the place of a touch no longer matters.
    Press(0, SignAt(Sign::Guard, 0));
    EXPECT_TRUE(controls().IsTouchActive(eTouchType::Struggle));
    EXPECT_TRUE(controls().GetPunching(0) && controls().GetPunching(1));
    Lift(0, SignAt(Sign::Guard, 0));
    // The guard lit before the fall is still lit, so the touch on its button was not taken as the
    // tap that puts it out.
    EXPECT_EQ(layout().GetButtonSign(0), Sign::Guard);
}

/// The layouts without enemy markers choose an enemy by a touch on it.
class EnemyTouchTest : public TouchBattleTest, public testing::WithParamInterface<TouchLayout> {
protected:
    EnemyTouchTest() { Configure::SetTouchLayout(GetParam()); }
    ~EnemyTouchTest() override { Configure::SetTouchLayout(TouchLayout::Signs); }
};

TEST_P(EnemyTouchTest, TouchingAnEnemyChoosesItAndStillPunches) {
    Begin({.fighters = 4, .players = 1});
    RunSeconds(1);
    const Camera& camera = *CameraManager::Instance()->GetCamera(0)->realCamera();
    // The second round starts from the target that the first one chose, so it shows that a choice
    // can be replaced by a later touch.
    for (int change = 0; change < 2; ++change) {
        const Ref<CreatureBody> before = fighter(0).voskAi()->targetBody();
        ASSERT_TRUE(before);
        // If the first enemy is the target now, the touch goes to fighter 3, otherwise to fighter
        // 1, so each round asks for a change.
        CreatureBody& other = before.get() == &fighter(1) ? fighter(3) : fighter(1);
        // A part of it that lies clear of the skill button, and of the walk controls along the bottom.
        constexpr float kWalkControlsTop = 400;
        const Vector2 skillButton = At(controls().voskScreen()->touchSkill()->transform().position());
        const auto bodies = other.GetComponentsInChildren<RigidBody>();
        const auto part = std::ranges::find_if(bodies, [&](const Ref<RigidBody>& body) {
            const Vector3 place = camera.WorldToScreenPoint(body->position());
            // A positive depth means that the part lies in front of the camera; a point behind it
            // would also project to a place on the screen, but a wrong one.
            return place.z > 0 && place.y > kWalkControlsTop && Distance(At(place), skillButton) > 150;
        });
        ASSERT_NE(part, bodies.end());
        Tap(At(camera.WorldToScreenPoint((*part)->position())));
        EXPECT_EQ(controls().tapTarget(), &other);
        EXPECT_TRUE(RunUntil([] { return fighter(0).armController()->IsAnyArmPunching(); }, 0.5f));
        // The touch is known to the controls at once, while the creature's own target is read only
        // after a second.
        RunSeconds(1);
        EXPECT_EQ(fighter(0).voskAi()->targetBody(), &other);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, EnemyTouchTest,
                         testing::Values(TouchLayout::PlainSigns, TouchLayout::Gestures, TouchLayout::Manual));

}  // namespace
}  // namespace zentrox
