/*
 * Plays short simulated fights to check how guns, the drill and the tank turret behave in a
 * creature's claw, in flight or on a tank. Each fixture enters its creatures and hands over a
 * gadget in SetUp. A test then writes to the input fields or calls the gadget directly, lets
 * simulated time run, and reads counts, states and positions back. Input fields keep their value
 * until they are written again, so a trigger stays held across steps until a test lets go of it.
 * Waits for an event run under a time limit, so a gadget that never gets there fails the test
 * instead of hanging it.
 */
#include <optional>

#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/tuning/battle_param.h"
#include "engine/animation/animator.h"
#include "engine/render/effects/line_renderer.h"
#include "engine/scene/scenes.h"
#include "framework/math/math.h"
#include "framework/physics/raycast_manager.h"
#include "gadgets/effects/line_effects.h"
#include "gadgets/guns/gadget_homing.h"
#include "gadgets/guns/gadget_revolver.h"
#include "gadgets/guns/gadget_shotgun.h"
#include "gadgets/guns/gadget_turret.h"
#include "gadgets/guns/laser_pointer.h"
#include "input/ai/input_ai.h"
#include "input/ai/input_player_dummy.h"
#include "input/ai/vosk_ai.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

/// A shooter facing a rival twelve units off.
class Guns : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        shooter = EnterSettled(eCreatureType::Zwi);
        rival = EnterSettled(eCreatureType::Zwi, {0, 0, 12}, 180, eTEAM_ID::P1);
    }

    // The second of play lets the gun come to rest in the claw before a test reads its pose or
    // pulls its trigger. The tests work the trigger through arms[0], so the gun has to be in that
    // arm.
    Ref<GadgetGun> Arm(eGadgetType type) {
        const Ref<GadgetGun> gun = Give(shooter, type).As<GadgetGun>();
        Play(1);
        return gun;
    }

    /// Presses and lets go of the trigger within the same tenth of a second.
    void Tap() {
        // Stamina is filled first because a tired arm does not shoot, and a long row of taps must
        // fail or pass on the gun alone. The press and the release each get two steps, so that the
        // gun sees both; the shot belongs to the release.
        shooter.arms->SetArmStamina(0, 1);
        shooter.input->arms[0].guards = true;
        RunSteps(2);
        shooter.input->arms[0].guards = false;
        RunSteps(2);
    }

    /// Taps, and waits out the action and the least time between two shots.
    void TapAndWait() {
        // A second tap made sooner could fall within the pause between shots and spend nothing,
        // which would upset tests that count one round for each tap.
        Tap();
        Play(0.8f);
    }

    // The length of the result is the distance to the rival, not 1. It is worked out from where
    // the muzzle is at the moment of the call, so take it just before the shot.
    Vector3 AtRival(const GadgetGun& gun) const { return rival.body->centerPos() - gun.muzzlePos()->position(); }

    // Gives the line of each tracer found in the scene at this moment. Tracers fade within half a
    // second, so a test has to look right after the shot.
    std::vector<Ref<LineRenderer>> Tracers() const {
        std::vector<Ref<LineRenderer>> lines;
        for (const Ref<LineFadeout>& tracer : Scenes::FindAll<LineFadeout>()) {
            lines.push_back(tracer->GetComponent<LineRenderer>());
        }
        return lines;
    }

    Fighter shooter;
    Fighter rival;
};

TEST_F(Guns, EachTapSpendsARoundAndATapOnAnEmptyGunReloadsIt) {
    for (const eGadgetType type : {eGadgetType::Revolver, eGadgetType::Shotgun, eGadgetType::Heavy}) {
        SCOPED_TRACE(EnumName(type));
        const Ref<GadgetGun> gun = Arm(type);
        const int full = gun->defaultAmmo();
        ASSERT_GT(full, 0);

        // Holding for a whole second and then letting go must leave the count at full. This runs
        // before the taps, so the countdown below starts from a full gun.
        shooter.input->arms[0].guards = true;
        Play(1);
        shooter.input->arms[0].guards = false;
        Play(0.2f);
        EXPECT_EQ(gun->ammmoCount(), full) << "a held trigger is no tap";

        // With a full count of 6, the first tap must leave 5 and the sixth 0. A tap that fired
        // twice or not at all fails in its own round instead of only at the end.
        for (int round = 1; round <= full; ++round) {
            TapAndWait();
            EXPECT_EQ(gun->ammmoCount(), full - round);
        }
        EXPECT_FALSE(gun->guardDisable());
        TapAndWait();
        EXPECT_TRUE(gun->isReloading());
        EXPECT_EQ(gun->ammmoCount(), 0) << "the reload refills only once it is done";
        // This tap falls inside the reload, so it must neither shoot nor cut the reload short. The
        // wait for the refill comes after it.
        Tap();
        EXPECT_EQ(gun->ammmoCount(), 0) << "no shot while reloading";
        ASSERT_TRUE(PlayUntil([&] { return !gun->isReloading(); }, 3));
        EXPECT_EQ(gun->ammmoCount(), full);
        // The arm lets go of the gun before the gun is destroyed, which leaves the claw empty for
        // the next type in the loop.
        shooter.arms->Purge(0, false, false);
        DestroyNow(gun->object());
    }
}

TEST_F(Guns, TheRevolverTurnsItsCylinderAndHidesTheRoundsThatItFired) {
    const Ref<GadgetRevolver> revolver = Arm(eGadgetType::Revolver).As<GadgetRevolver>();
    // Counts the cartridges that are switched on in the model, by each one's own switch. The
    // children must be named Round0 to Round5 under the cylinder.
    const auto shownRounds = [&] {
        int shown = 0;
        for (int chamber = 0; chamber < 6; ++chamber) {
            shown += revolver->transform()
                         .Find("Model/Swing/Cylinder/Round" + std::to_string(chamber))
                         ->object()
                         .activeSelf();
        }
        return shown;
    };
    TapAndWait();
    TapAndWait();
    // Two shots turn the cylinder from 0 to 2 and hide two of six cartridges, which leaves 4
    // showing.
    EXPECT_EQ(revolver->currentCylinder(), 2);
    EXPECT_EQ(shownRounds(), 4);
    // Four more taps make six in all and empty the gun. The index stops at 5 instead of going on
    // to 6 or back to 0, and only five cartridges are hidden, so one still shows although the
    // count is 0.
    for (int round = 0; round < 4; ++round) {
        TapAndWait();
    }
    EXPECT_EQ(revolver->ammmoCount(), 0);
    EXPECT_EQ(revolver->currentCylinder(), 5) << "the last round leaves its cartridge";
    EXPECT_EQ(shownRounds(), 1);

    // This seventh tap finds the gun empty and so starts the reload, which has to bring all six
    // cartridges back into view.
    TapAndWait();
    ASSERT_TRUE(PlayUntil([&] { return !revolver->isReloading(); }, 3));
    EXPECT_EQ(shownRounds(), 6);
}

TEST_F(Guns, TheAxeGunReloadsAfterEveryShot) {
    const Ref<GadgetGun> axe = Arm(eGadgetType::AxeGun);
    // One tap is enough here: the reload follows the shot by itself, where the other guns wait for
    // a further tap on an empty gun.
    TapAndWait();
    EXPECT_TRUE(axe->isReloading());
    ASSERT_TRUE(PlayUntil([&] { return !axe->isReloading(); }, 3));
    EXPECT_EQ(axe->ammmoCount(), axe->defaultAmmo());
}

/// Two computers nine units apart, one of them with a gun. A computer fires only when the ray along its barrel meets a
/// body, so its shots show whether the barrel points at the rival while it holds and swings the gun.
class ComputerGunner : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        Make<RaycastManager>();
    }

    // Swaps the input that Enter provided for an InputAi, so that the computer alone drives the
    // creature. The input field of the returned Fighter is not updated to the new component, so do
    // not steer the creature through it.
    Fighter EnterComputer(Vector3 position, float heading, eTEAM_ID team) {
        const Fighter fighter = Enter(eCreatureType::Zwi, position, heading, team);
        DestroyNow(fighter.input);
        fighter.body->object().AddComponent<InputAi>();
        fighter.body->voskAi()->SetAiLevel(3);
        return fighter;
    }

    /// The rounds that the gun in that claw spent in a fight of that many seconds.
    int RoundsFiredIn(eGadgetType type, int right, float seconds) {
        const Fighter gunner = EnterComputer({}, 0, eTEAM_ID::P0);
        const Fighter rival = EnterComputer({0, 0, 9}, 180, eTEAM_ID::P1);
        const Ref<GadgetGun> gun = Give(gunner, type, right).As<GadgetGun>();

        // The axe gun refills after every shot, so each round is counted as it goes.
        int fired = 0;
        int before = gun->ammmoCount();
        // The count is compared after every single step. A fall from 1 to 0 adds one shot, while
        // the refill from 0 to 1 gives -1, which max turns into 0. Comparing only the first and
        // last count would lose the shots that a reload had made good.
        for (int step = 0; step < RoundToInt(seconds / Time::kStepSeconds) && gun; ++step) {
            RunSteps(1);
            fired += std::max(0, before - gun->ammmoCount());
            before = gun->ammmoCount();
        }
        // The same test calls this once for each claw, so both fighters and the gun are removed at
        // once. Left standing, they would take part in the second fight.
        DestroyNow(gunner.body->object());
        DestroyNow(rival.body->object());
        if (gun) {
            DestroyNow(gun->object());
        }
        return fired;
    }
};

TEST_F(ComputerGunner, FiresTheAxeGunFromEitherClaw) {
    for (const int right : {kLeft, kRight}) {
        SCOPED_TRACE(right == kLeft ? "left claw" : "right claw");
        // Thirty seconds give the swinging barrel time to cross the rival more than once, since
        // the computer holds its fire while the ray meets no body.
        const int fired = RoundsFiredIn(eGadgetType::AxeGun, right, 30);
        EXPECT_GE(fired, 2) << "a shot now and then, not one lucky swing";
    }
}

TEST_F(Guns, AShotHurtsTheRivalItMeetsAndItsTracerEndsThere) {
    const Ref<GadgetGun> gun = Arm(eGadgetType::Revolver);
    // Shoot is called with an explicit direction, which leaves the trigger and the resting pose of
    // the claw out of the test. The ray is sure to be aimed at the rival's centre.
    gun->Shoot(AtRival(*gun));
    EXPECT_NEAR(rival.body->damageCount(), BattleParam::punchDamage * 3, 1e-3f);  // a round is worth three punches
    ASSERT_EQ(Tracers().size(), 1U);
    const Ref<LineRenderer> tracer = Tracers()[0];
    // The end point can be compared with a position in the world only if the line is in world
    // space, so this is checked first. The 2.5 units leave room for a hit on the outside of the
    // body, short of its centre.
    EXPECT_TRUE(tracer->usesWorldSpace());
    EXPECT_LT((tracer->points()[1] - rival.body->centerPos()).magnitude(), 2.5f);
    EXPECT_EQ(shooter.body->damageCount(), 0);
}

TEST_F(Guns, AShotIntoTheSkyDrawsAWholeTracerAndHurtsNobody) {
    const Ref<GadgetGun> gun = Arm(eGadgetType::Revolver);
    gun->Shoot(Vector3::up);
    ASSERT_EQ(Tracers().size(), 1U);
    // A shot that meets nothing leaves its tracer in local space, and this is how the test tells a
    // miss from a hit.
    EXPECT_FALSE(Tracers()[0]->usesWorldSpace());
    Play(0.5f);
    EXPECT_EQ(rival.body->damageCount(), 0);
    EXPECT_TRUE(Tracers().empty()) << "it has gone back to its pool";
}

TEST_F(Guns, AShotgunBlastCostsOneRoundAndUsesItsBarrelsInTurn) {
    const Ref<GadgetShotgun> shotgun = Arm(eGadgetType::Shotgun).As<GadgetShotgun>();
    const int full = shotgun->ammmoCount();
    EXPECT_EQ(shotgun->muzzleIndex(), 0);
    Tap();
    EXPECT_EQ(shotgun->ammmoCount(), full - 1);
    EXPECT_EQ(shotgun->muzzleIndex(), 1);
    // One tap costs a single round yet draws six lines. They are counted before the 0.8 seconds of
    // play, by which time they would have faded.
    EXPECT_EQ(Tracers().size(), 6U) << "one for each pellet";
    Play(0.8f);
    Tap();
    EXPECT_EQ(shotgun->muzzleIndex(), 0);
}

TEST_F(Guns, ATiredArmNeitherShootsNorReloads) {
    const Ref<GadgetGun> gun = Arm(eGadgetType::Revolver);
    // The tap is written out because Tap would fill the stamina again. The trigger is pressed with
    // a fresh arm and the stamina drops to 0.04 before the release, so the refusal is tested at
    // the moment when the shot would go off.
    shooter.input->arms[0].guards = true;
    RunSteps(2);
    shooter.arms->SetArmStamina(0, 0.04f);
    shooter.input->arms[0].guards = false;
    Play(0.8f);
    EXPECT_EQ(gun->ammmoCount(), gun->defaultAmmo());
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

using eHomingState = GadgetHoming::eHomingState;

/// A drill and its holder.
class DrillTest : public GadgetTest {
protected:
    /// Throws the drill ahead, which sets it `flying`, and answers how far from where it was thrown it flew before it
    /// turned for home; none when it had not turned within `seconds`.
    std::optional<float> ThrowAndMeasureItsFlight(eHomingState flying, float seconds) {
        const Vector3 from = drill->position();
        Throw(holder, Vector3::forward + Vector3::up * 0.2f);
        EXPECT_EQ(drill->homingState(), flying);
        float farthest = 0;
        // The condition also does the measuring: each check updates the greatest distance before
        // it looks at the state. With distances of 5, 18 and 24 at successive checks and the turn
        // seen at the last, the answer is 24. If time runs out the distance is dropped, so a drill
        // that never turned cannot pass for one with a long flight.
        if (!PlayUntil(
                [&] {
                    farthest = std::max(farthest, Distance(drill->position(), from));
                    return drill->homingState() == eHomingState::Return;
                },
                seconds)) {
            return std::nullopt;
        }
        return farthest;
    }

    // This class leaves both unset. The SetUp of each derived fixture has to fill them before a
    // throw is measured.
    Fighter holder;
    Ref<GadgetDril> drill;
};

class Drill : public DrillTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        holder = EnterSettled(eCreatureType::Zwi);
        drill = Give(holder, eGadgetType::Dril).As<GadgetDril>();
        Play(1);
    }
};

TEST_F(Drill, ItSpinsOnlyWhileTheTriggerIsHeldAndSpendsItsEnergy) {
    EXPECT_FALSE(drill->isSpinning());
    // Holding is what drives the drill, unlike the guns, which want a short tap. One second must
    // cost more than a fifth of the energy.
    holder.input->arms[0].guards = true;
    Play(1);
    EXPECT_TRUE(drill->isSpinning());
    EXPECT_LT(drill->energy(), 0.8f);
    EXPECT_FALSE(holder.arms->IsAnyArmGuarding()) << "the trigger is the drill's";
    holder.input->arms[0].guards = false;
    Play(0.2f);
    EXPECT_FALSE(drill->isSpinning());
}

TEST_F(Drill, ThrownItBoresAwayTurnsAndComesBackToWhereItWasThrown) {
    const Vector3 from = drill->position();
    const std::optional<float> farthest = ThrowAndMeasureItsFlight(eHomingState::Boost, 6);
    ASSERT_TRUE(farthest) << "it turns for home";
    EXPECT_GT(*farthest, 20);
    // The model is looked at right after the turn, while the drill is still on its way back; once
    // it has landed these signs of the return need not hold.
    const Ref<Transform> model = drill->transform().Find("Model");
    EXPECT_TRUE(model->Find("Vanes")->object().GetComponent<Animator>()->IsInState("reverse"))
        << "its vanes swing round to steer it home tail first";
    EXPECT_TRUE(model->Find("Surge")->object().activeInHierarchy());
    ASSERT_TRUE(PlayUntil([&] { return drill->homingState() == eHomingState::None; }, 10));
    EXPECT_LT(Distance(drill->position(), from), 3);
}

TEST_F(Drill, ThrownWithLittleEnergyLeftItStopsFlyingWhereTheEnergyRunsOut) {
    // A full arm can keep the trigger held for the four seconds that drain the drill. The
    // assertion on the energy makes sure that the throw really starts with little left.
    holder.arms->SetArmStamina(0, 1);
    holder.input->arms[0].guards = true;
    Play(4);
    holder.input->arms[0].guards = false;
    ASSERT_LT(drill->energy(), 0.3f);

    const Vector3 from = drill->position();
    Throw(holder, Vector3::forward + Vector3::up * 0.2f);
    ASSERT_TRUE(PlayUntil([&] { return drill->homingState() == eHomingState::None; }, 5));
    EXPECT_GT(Distance(drill->position(), from), 10) << "it gave out on the way, not at home";
}

TEST_F(Drill, WithAFixedOwnerItComesBackToTheClawAndSpendsNothingOnTheWay) {
    // The flag is set before the throw, so the whole flight is made with a fixed owner.
    drill->SetFlag(eGadgetFlags::FixedOwner);
    Throw(holder, Vector3::forward + Vector3::up * 0.2f);
    // Keeps the lowest energy seen on the way out and on the way back. Since each check feeds it,
    // a brief dip would show even if the energy were full again at the end.
    float least = drill->energy();
    ASSERT_TRUE(PlayUntil(
        [&] {
            least = std::min(least, drill->energy());
            return drill->homingState() == eHomingState::Return;
        },
        6));
    // Measures to where the claw is now, not to the point of the throw, because the holder may
    // have moved in the meantime.
    const auto arrives = [&] {
        least = std::min(least, drill->energy());
        return Distance(drill->position(), holder.arms->GetArmPhysics(0)->endTargetPosition()) < 2;
    };
    ASSERT_TRUE(PlayUntil(arrives, 12));
    // Three more seconds show that arriving does not end the return. Without a fixed owner the
    // state goes to None at the end of the flight; here it stays Return.
    Play(3);
    EXPECT_EQ(drill->homingState(), eHomingState::Return) << "it waits at the claw to be taken";
    EXPECT_LT(Distance(drill->position(), holder.arms->GetArmPhysics(0)->endTargetPosition()), 2);
    EXPECT_FLOAT_EQ(least, 1);
}

TEST_F(Drill, WhenItsThrowerIsGoneOnTheWayBackItStopsFlyingAndComesToRest) {
    Throw(holder, Vector3::forward + Vector3::up * 0.2f);
    ASSERT_TRUE(PlayUntil([&] { return drill->homingState() == eHomingState::Return; }, 6));
    // The holder is removed only once the drill is heading back, so it loses the thrower it was
    // returning to in mid-flight. It must give up within half a second and then come to rest like
    // any loose body.
    Destroy(holder.body->object());
    ASSERT_TRUE(PlayUntil([&] { return drill->homingState() == eHomingState::None; }, 0.5f));
    Play(5);
    EXPECT_LT(drill->purgedRigidBody()->velocity().magnitude(), 1);
}

/// A holder that can go into hyper mode.
class HyperDrill : public DrillTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        holder = Enter(eCreatureType::Zwi);
        hyper = SetUpSkills(holder, eSkillFlags::HYPER);
        // A failure here ends SetUp and keeps the test body from running, so the tests can use
        // hyper without checking it.
        ASSERT_TRUE(hyper);
        drill = Give(holder, eGadgetType::Dril).As<GadgetDril>();
        Play(1);
    }

    // Sets the trigger and the stretch of the arm together, since the drill's hyper state needs
    // both. Passing false lets go of both, and the stamina is filled either way.
    void SpinAndStretch(bool on) {
        holder.arms->SetArmStamina(0, 1);
        holder.input->arms[0].guards = on;
        holder.input->arms[0].punches = on;
    }

    Ref<HyperMode> hyper;
};

TEST_F(HyperDrill, SpunWithTheArmStretchedInHyperModeItTakesTheHyperModeAndDragsItsHolderUntilThatEnds) {
    SpinAndStretch(true);
    // The same hold is tried first without hyper mode, for 1.4 seconds. That matches the longest
    // wait allowed below, 1.1 plus 0.3 seconds, so time alone cannot explain the change.
    Play(1.4f);
    EXPECT_EQ(drill->homingState(), eHomingState::None) << "not without hyper mode";
    // Letting go for a while makes the second try a new hold, not a continuation of the first.
    SpinAndStretch(false);
    Play(1.5f);

    EnterHyperMode(holder);
    SpinAndStretch(true);
    Play(1.1f);
    // Shortly before the change, neither the state nor the hyper mode may have moved: hyper mode
    // is used up when the drill turns hyper, not when the hold begins.
    EXPECT_EQ(drill->homingState(), eHomingState::None);
    EXPECT_FALSE(hyper->consumed());
    ASSERT_TRUE(PlayUntil([&] { return drill->homingState() == eHomingState::Hyper; }, 0.3f));
    EXPECT_TRUE(hyper->consumed());
    EXPECT_FALSE(drill->canParry()) << "a parry cannot knock a hyper drill loose";

    // The start is noted before the joint check, which takes up the 1.5 seconds in which the drill
    // pulls. The holder has to move along without its joints coming apart by 0.1 or more.
    const Vector3 start = holder.position();
    EXPECT_LT(WorstJointGapWithin(1.5f), 0.1f);
    EXPECT_GT(Distance(start, holder.position()), 1) << "the drill drags its holder along";

    SpinAndStretch(false);
    Play(1);
    EXPECT_EQ(drill->homingState(), eHomingState::Hyper) << "it stays hyper while the arm rests";
    // Letting go does not end the state; the end of the holder's hyper mode does, and the drill
    // gets a tenth of a second to follow.
    ASSERT_TRUE(PlayUntil([&] { return !hyper->isHyperMode(); }, 15));
    Play(0.1f);
    EXPECT_EQ(drill->homingState(), eHomingState::None);
}

TEST_F(HyperDrill, ThrownInHyperItFliesOnPastTheTurningPointUntilTheThrowEnds) {
    EnterHyperMode(holder);
    SpinAndStretch(true);
    ASSERT_TRUE(PlayUntil([&] { return drill->homingState() == eHomingState::Hyper; }, 2));
    // The arm rests before the throw. The drill stays hyper meanwhile, so the throw starts as
    // HyperBoost and not as Boost.
    SpinAndStretch(false);

    const Vector3 from = drill->position();
    const std::optional<float> farthest = ThrowAndMeasureItsFlight(eHomingState::HyperBoost, 4);
    ASSERT_TRUE(farthest) << "it turns for home";
    EXPECT_GT(*farthest, 40) << "a hyper boost flies on past where a boost turns";
    ASSERT_TRUE(PlayUntil([&] { return drill->homingState() == eHomingState::None; }, 15));
    EXPECT_LT(Distance(drill->position(), from), 3);
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

/// A turret pinned where its tank would hold it, and a rival off to one side.
class Turret : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        rival = EnterSettled(eCreatureType::Zwi, {6, 0, 10}, 180, eTEAM_ID::P1);
        const Ref<SceneObject> built = Spawn(R"({
            "components": {
                "RigidBody": {},
                "BoxCollider": {"size": [1, 1, 1]},
                "FixedJoint": {},
                "GadgetTurretTank": {"_turret": "Turret", "_gun": "Turret/Gun", "_muzzlePos": "Turret/Gun/Muzzle",
                                     "isTankMode": true,
                                     "_turretAnglesZDelta": 90, "_turretAnglesXDelta": 90, "_tankJoint": "."}},
            "children": {"Turret": {"children": {"Gun": {"children": {"Muzzle": {"position": [0, -1.5, 0], "rotation": [90, 0, 0]}}}}}}})");
        built->transform().SetPosition({0, 2, 0});
        // The muzzle's 90 degrees about x and this -90 cancel out, so the barrel starts along the
        // world's z axis. The rival stands 6 units to the side and 10 ahead, which leaves the
        // turret a real angle to close.
        built->transform().SetEulerAngles({-90, 0, 0});  // its barrel points down its y axis
        turret = built->GetComponent<GadgetTurretTank>();
    }

    Fighter rival;
    Ref<GadgetTurretTank> turret;
};

TEST_F(Turret, OnItsTankItAimsAtTheNearestAndFiresEveryFiveToTenSeconds) {
    EXPECT_GE(turret->nextShotTime(), 5);
    EXPECT_LE(turret->nextShotTime(), 10);
    // Works out the angle between the barrel and the line to the rival's centre anew at each call,
    // so before has to be stored ahead of the three seconds of aiming.
    const auto offAim = [&] {
        const Transform& muzzle = *turret->muzzlePos();
        return Angle(muzzle.forward(), rival.body->centerPos() - muzzle.position());
    };
    const float before = offAim();
    Play(3);
    EXPECT_LT(offAim(), before / 2);
    // Three seconds have passed and the first shot is due after five at the soonest, so this still
    // reads the first appointment. A changed value means that the turret has fired and set the
    // next one: a move from 7 to 13 is an interval of 6.
    const float first = turret->nextShotTime();
    ASSERT_TRUE(PlayUntil([&] { return turret->nextShotTime() != first; }, 15));
    const float interval = turret->nextShotTime() - first;
    EXPECT_GE(interval, 5);
    EXPECT_LE(interval, 10);
}

TEST_F(Turret, ItsBarrelNeverTiltsPastItsStops) {
    for (const Vector3 target : {Vector3{0, 90, 5}, Vector3{0, -90, 5}}) {
        // Both targets lie at about 87 degrees, almost straight up or down. AimTurret is called
        // 200 times for each with no simulation between, so the barrel has time to run against its
        // stop even if one call turns it only a little.
        for (int frame = 0; frame < 200; ++frame) {
            turret->AimTurret(target);
        }
        // Euler angles can name one tilt in two ways, such as -10 and 350, so the angle is
        // normalised before it is compared with the stops.
        const float tilt = Math::NormalizeAngle(turret->transform().Find("Turret/Gun")->localEulerAngles().x);
        EXPECT_GE(tilt, GadgetTurret::kLowestTilt - 0.01f);
        EXPECT_LE(tilt, GadgetTurret::kHighestTilt + 0.01f);
    }
}

TEST_F(Turret, KnockedOffItsTankItIsOfferedToAnyClaw) {
    ASSERT_TRUE(turret->isOnTank());
    turret->Break();
    // The turret is looked up through the manager as a claw would find it, within 5 units of its
    // own position. It must have left tank mode by then.
    Play(0.1f);
    EXPECT_FALSE(turret->isOnTank());
    EXPECT_FALSE(turret->isTankMode());
    EXPECT_EQ(BattleGadgetManager::Instance()->GetNearestStage(turret->position(), Vector3::forward, 5), turret);
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

TEST_F(Guns, TheLaserShowsOnlyForAPlayersGun) {
    const Ref<GadgetGun> gun = Arm(eGadgetType::Revolver);
    const Ref<LineRenderer> laser = gun->transform().Find("Laser")->object().GetComponent<LineRenderer>();
    Play(0.5f);
    EXPECT_FALSE(laser->enabled()) << "its holder is no player";
    EXPECT_FALSE(gun->HasFlag(eGadgetFlags::GunCastHit));
}

// A laser that bent towards its target, then went out while the gun could not shoot, is laid along the barrel again
// before it bends anew, so that it is drawn where the next shot goes.
TEST_F(Guns, ALaserShownAgainAfterABendIsDrawnAlongTheShotItGives) {
    // From five units to the side, the rival at z 12 lies about 23 degrees off straight ahead, so
    // the laser has something to bend towards.
    Fighter player = Enter(eCreatureType::Zwi, {5, 0, 0});
    DestroyNow(player.input);
    player.body->object().AddComponent<InputPlayerDummy>();
    Play(2);
    const Ref<GadgetGun> gun = Give(player, eGadgetType::Revolver).As<GadgetGun>();
    const Ref<LaserPointer> laser = gun->GetComponent<LaserPointer>();
    const Ref<LineRenderer> line = gun->transform().Find("Laser")->object().GetComponent<LineRenderer>();
    // Modify turns the shot in place, as the gun's own aim would be turned. Each call starts from
    // the muzzle's present direction, so the shot carries one bend only and shows up a line that
    // carries two.
    const auto drawnOffShot = [&] {
        Vector3 shot = gun->muzzlePos()->forward();
        laser->Modify(shot);
        return Angle(line->transform().forward(), shot);
    };

    ASSERT_TRUE(RunUntil([&] { return laser->isBent(); }, 3)) << "the rival stands off the barrel, within reach";
    EXPECT_LT(drawnOffShot(), 1);

    // The gun is fired directly, because the player's input was replaced above. The laser must be
    // seen to go out before the wait for its return, or that wait would end at once on the old
    // line.
    gun->TriggerGun();
    ASSERT_TRUE(RunUntil([&] { return !line->enabled(); }, 1)) << "out while the gun recovers from its shot";
    ASSERT_TRUE(RunUntil([&] { return line->enabled(); }, 2));
    EXPECT_LT(drawnOffShot(), 1) << "turned twice, by the old bend and the new";
}

}  // namespace
}  // namespace zentrox
