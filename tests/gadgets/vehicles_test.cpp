/*
 * Seats a creature on a scooter, seal or tank, or gives it a rocket to hold, then steers it
 * through its input and checks what the vehicle does in the physics steps that follow. Many tests
 * sample speed or joint gap after every step and keep the worst value, because a limit broken for
 * a single step would be gone by the end. Tests that loop over hands or vehicle types let go of
 * the vehicle and destroy it before the next round. The tank tests build on the same rider and add
 * a hull with its turret.
 */
#include "creatures/animals/earless_seal_character.h"
#include "creatures/appearance/material_replacer.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/object_builder.h"
#include "framework/math/math.h"
#include "framework/physics/layer_util.h"
#include "gadgets/guns/gadget_turret.h"
#include "gadgets/vehicles/gadget_jet.h"
#include "gadgets/vehicles/gadget_rider_scooter.h"
#include "gadgets/vehicles/gadget_rider_seal.h"
#include "gadgets/vehicles/gadget_rider_tank.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

// Leaves out the vertical part, so that dropping or bouncing does not count as driving speed.
float FlatSpeed(const RigidBody& body) {
    const Vector3 velocity = body.velocity();
    return Vector3{velocity.x, 0, velocity.z}.magnitude();
}

// Every test starts with one settled creature, and drives it by writing to its input between
// steps. What is written there stays until the test changes it, so a held button must be let go
// explicitly.
class Vehicles : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        rider = EnterSettled(eCreatureType::Zwi);
    }

    // Gives the scooter to hand 0 or 1 and waits half a second, so that callers begin with the
    // rider already on it.
    Ref<GadgetRiderScooter> Mount(int right = 0) {
        const Ref<GadgetRiderScooter> scooter = Give(rider, eGadgetType::Scooter, right).As<GadgetRiderScooter>();
        Play(0.5f);
        return scooter;
    }

    Fighter rider;
};

TEST_F(Vehicles, AScooterCarriesItsRiderInEitherHandAndLetsGoOnADrop) {
    for (const int right : {0, 1}) {
        SCOPED_TRACE(right);
        const Ref<GadgetRiderScooter> scooter = Mount(right);
        ASSERT_TRUE(scooter);
        // Each hand has its own riding flag, so the check also shows that the right hand was used,
        // not just that the creature rides.
        const auto flag = right == 1 ? CreatureBody::BodyFlags::RideonR : CreatureBody::BodyFlags::RideonL;
        EXPECT_TRUE(rider.body->HasBodyFlag(flag));
        EXPECT_TRUE(rider.body->isRideon());
        Play(1);
        EXPECT_TRUE(scooter->isOnGround());
        EXPECT_TRUE(rider.body->isOnGround()) << "the rider stands where its vehicle does";
        // Measured in the scooter's own frame, so the check holds whichever way the scooter faces.
        EXPECT_GT(scooter->transform().PointToLocal(rider.position()).y, 1) << "the rider stands on the deck";

        rider.arms->Purge(right, false, true);
        Play(0.2f);
        EXPECT_FALSE(rider.body->isRideon());
        EXPECT_FALSE(scooter->rider());
        // Removed so that the second hand's round does not begin with the first scooter still
        // standing under the rider.
        Destroy(scooter->object());
        Play(1);
    }
}

TEST_F(Vehicles, AScooterMountedOrTakenFromTheGroundDrawsItsBarToTheClawWithoutTearingIt) {
    const Ref<Gadget> mounted = Give(rider, eGadgetType::Scooter);
    EXPECT_LT(WorstJointGapWithin(1.5f), 0.1f) << "mounted at once, as a creature enters on one";
    rider.arms->Purge(0, false, true);
    Play(1);
    // The first scooter must be gone before the second is laid, or the rider could meet both.
    DestroyNow(mounted->object());

    // The second half uses the other hand, and places the scooter relative to that claw: a unit
    // and a half to the side and half a unit lower, so the bar has a real distance to cover.
    const Vector3 claw = rider.arms->GetHandNode(1, eGadgetCategory::Sword)->position();
    const Ref<Gadget> laid = Lay(eGadgetType::Scooter, claw + Vector3{1.5f, -0.5f, 0.5f});
    rider.input->arms[1].takes = true;
    EXPECT_LT(WorstJointGapWithin(2), 0.1f) << "taken from the ground";
    EXPECT_TRUE(laid->isEquiped());
    EXPECT_TRUE(rider.body->isRideon());
}

TEST_F(Vehicles, AScooterDrivesOnTheStickButNeverFasterThanItsLimit) {
    const Ref<GadgetRiderScooter> scooter = Mount();
    const Vector3 start = rider.position();
    rider.input->walk = {0, 0, 1};
    float fastest = 0;
    // The top speed is taken over every step, since a reading at the end would miss a short burst
    // above the limit.
    for (int step = 0; step < 300; ++step) {
        RunSteps(1);
        fastest = std::max(fastest, FlatSpeed(*scooter->mainRigidbody()));
    }
    const Vector3 travelled = rider.position() - start;
    EXPECT_GT(Vector3(travelled.x, 0, travelled.z).magnitude(), 5);
    EXPECT_LE(fastest, scooter->maxSpeed + 0.01f);
    EXPECT_TRUE(rider.body->isRideon());
}

// A rider's leg dash pushes its own shell, and only the seat passes that push on to the deck: the limit, read before
// the step, never saw it.
TEST_F(Vehicles, ARiderDashingOnItsScooterNeverCarriesItPastItsLimit) {
    const Ref<GadgetRiderScooter> scooter = Mount();
    // Starts with a full arm, so that tiredness left from mounting does not hold back the punches
    // below.
    rider.arms->SetArmStamina(0, 1);
    rider.input->walk = {0, 0, 1};
    Play(2);
    float fastest = 0;
    int dashing = 0;
    for (int step = 0; step < 400; ++step) {
        // Four rounds of 100 steps: the dash is held for the first 50 and the punch for the first
        // 10. Letting go between rounds makes each one a fresh press.
        rider.input->dashes = step % 100 < 50;
        rider.input->arms[0].punches = step % 100 < 10;
        RunSteps(1);
        dashing += rider.legs->isDash() ? 1 : 0;
        fastest = std::max(fastest, FlatSpeed(*scooter->mainRigidbody()));
    }
    // These two checks keep the limit check honest: without a dash, or at a crawl, the speed would
    // stay under the limit and prove nothing.
    EXPECT_GT(dashing, 0) << "the rider dashes";
    EXPECT_GT(fastest, scooter->maxSpeed - 1) << "it reaches its limit";
    EXPECT_LE(fastest, scooter->maxSpeed + 0.01f);
    EXPECT_TRUE(rider.body->isRideon());
}

TEST_F(Vehicles, APunchOpensTheThrottleOnceAndRidingIsFreeAtFirst) {
    const Ref<GadgetRiderScooter> scooter = Mount();
    rider.arms->SetArmStamina(0, 1);
    rider.input->walk = {0, 0, 1};
    Play(1);
    EXPECT_EQ(scooter->ridingStaminaDamage(), 0) << "no cost in the grace after mounting";

    rider.input->arms[0].punches = true;
    EXPECT_TRUE(PlayUntil([&] { return scooter->dashTime() > 0; }, 1));
    // The punch stays pressed through the next 0.3 seconds. If holding it restarted the dash, the
    // time left would jump back up instead of having fallen.
    const float dash = scooter->dashTime();
    Play(0.3f);
    EXPECT_LT(scooter->dashTime(), dash) << "a punch held on does not restart it";
    rider.input->arms[0].punches = false;
    // No dash can outlast its full length, so that length is a sufficient wait even though part of
    // the time has already passed.
    EXPECT_TRUE(PlayUntil([&] { return scooter->dashTime() == 0; }, GadgetRiderScooter::kDashSeconds));
}

TEST_F(Vehicles, AScooterWithoutItsEngineSoundStillDashesOnAPunch) {
    const Ref<GadgetRiderScooter> scooter = Mount();
    // Taken away at once, after the mount, so that the whole of the drive and the punch runs
    // without it.
    DestroyNow(scooter->GetComponent<AudioSource>());
    rider.arms->SetArmStamina(0, 1);
    rider.input->walk = {0, 0, 1};
    Play(0.5f);

    rider.input->arms[0].punches = true;
    EXPECT_TRUE(PlayUntil([&] { return scooter->dashTime() > 0; }, 1));
}

TEST_F(Vehicles, ACreatureCountingDownCannotMount) {
    const Ref<Gadget> scooter = Lay(eGadgetType::Scooter, rider.position() + Vector3{0, 0, 3});
    const Ref<AttackSensorScissor> claw = rider.arms->armSettings(0).scissors;
    ASSERT_TRUE(claw);
    // The same claw and scooter are asked before and after, with only the creature's state changed
    // in between; the first answer shows that nothing else, such as distance, was forbidding the
    // mount.
    EXPECT_TRUE(scooter->CanEquip(claw));
    rider.body->SetAliveState(CreatureBody::eAliveState::DOWN);
    EXPECT_FALSE(scooter->CanEquip(claw));
}

// Mounting turns the rider's shell onto its seat. Turned as a pose, up to three quarters of a radian in a step, it left
// a rival's claw that held it units off its hold, and its own limbs open until their projection caught up.
TEST_F(Vehicles, ARiderTurnedOntoItsSeatTurnsWhatHoldsItsShellAlong) {
    // The lever makes a turn visible as a gap. At 1.5 units out, a turn of three quarters of a
    // radian moves the held point by about 1.1 units, far beyond the 0.05 allowed.
    constexpr float kLever = 1.5f;       ///< units from the shell's centre, where a claw bites
    constexpr float kClawShare = 0.05f;  ///< of the shell's mass: a claw that holds a heavy creature
    constexpr float kMostOpen = 0.05f;   ///< units; turned as a pose, the hold stood 1.5 open
    constexpr float kMostSpin = 20;      ///< radians a second; left turning back against its limbs, it spun at 40
    TurnOver(rider);
    rider.posture->SetControlRatio(0);
    const Ref<RigidBody> shell = rider.body->mainRigidbody();
    const Ref<SceneObject> claw = Spawn(R"({"components": {"RigidBody": {"useGravity": false},
        "SphereCollider": {"radius": 0.1}}})");
    claw->SetLayer(Layer::kParked);
    claw->transform().SetPosition(shell->position() + Vector3::right * kLever);
    const Ref<RigidBody> clawBody = claw->GetComponent<RigidBody>();
    clawBody->SetMass(shell->mass() * kClawShare);
    const Ref<SixAxisJoint> hold = claw->AddComponent<SixAxisJoint>();
    // Locking the linear axes pins the claw to a point on the shell, so any distance between the
    // two anchors is the joint being forced open.
    hold->Edit().SetLinearMotion(AxisMotion::Locked);
    hold->SetConnectedBody(shell);
    RunSteps(1);

    const Ref<Gadget> scooter = MakeGadget(eGadgetType::Scooter, rider.arms->GetArmBodyPosWorld(0));
    rider.arms->Equip(scooter, 0, true);
    float widest = 0;
    float fastest = 0;
    for (int step = 0; step < 40; ++step) {
        RunSteps(1);
        // Each anchor is carried through its own body, and a hold that is shut gives a distance of
        // zero. The settings are read again each step, in case the joint's anchors have been
        // changed.
        const JointSettings& settings = hold->settings();
        widest = std::max(widest, Distance(clawBody->SimulatedPoint(settings.anchor),
                                           shell->SimulatedPoint(settings.connectedAnchor)));
        fastest = std::max(fastest, shell->angularVelocity().magnitude());
    }
    EXPECT_TRUE(rider.body->isRideon());
    // Above 0.9 means the shell's up lies within about 26 degrees of the scooter's. It also shows
    // that the turn took place, without which the small gap would mean little.
    EXPECT_GT(Dot(shell->rotation() * Vector3::up, scooter->transform().up()), 0.9f) << "it sits upright on the seat";
    EXPECT_LT(widest, kMostOpen);
    EXPECT_LT(fastest, kMostSpin) << "the turn that its limbs held back leaves the shell still, not spinning back";
}

// An online copy of a rider that has fallen too far behind its owner's facing is turned at once, limbs and claws
// included; its vehicle, which hangs from no claw, stayed as it was, and the bar stood open by the turn.
TEST_F(Vehicles, ARiderTurnedOrMovedAtOnceTakesItsVehicleAlong) {
    constexpr float kTurn = 120;  // degrees, past the angle at which a copy is turned at once
    // Four rounds: both vehicles, each turned and then moved.
    for (const bool turned : {true, false}) {
        for (const eGadgetType type : {eGadgetType::Scooter, eGadgetType::Seal}) {
            SCOPED_TRACE(std::string(EnumName(type)) + (turned ? " turned" : " moved"));
            const Ref<Gadget> vehicle = Give(rider, type);
            Play(1);
            ASSERT_TRUE(rider.body->isRideon());
            // The rider's place is kept in the vehicle's frame, where it stays the same only if
            // both go together.
            const Vector3 seat = vehicle->transform().PointToLocal(rider.position());

            if (turned) {
                // Multiplying from the left turns the body about the world's vertical and keeps
                // whatever lean it had.
                rider.body->WarpRotation(Quaternion::AngleAxis(kTurn, Vector3::up) *
                                         rider.body->transform().rotation());
            } else {
                rider.body->WarpPosition(rider.body->transform().position() + Vector3{5, 0, 3});
            }
            // Read before any step runs, so the joints get no chance to pull the two together
            // first. A vehicle left behind by the move of 5 and 3 units would show up as about 5.8
            // units here.
            EXPECT_LT(Distance(vehicle->transform().PointToLocal(rider.position()), seat), 0.05f)
                << "the rider sits where it sat";
            EXPECT_LT(WorstJointGapWithin(0.2f), 0.1f);
            EXPECT_TRUE(rider.body->isRideon());
            rider.arms->Purge(0, false, true);
            Play(0.2f);
            Destroy(vehicle->object());
            Play(0.5f);
        }
    }
}

// A rider that finishes its mount in the air, its scooter held off by something else (a rival's winch hooked on the
// deck), had its seat made with the two apart: projected shut in one step, the deck was thrown units off that hold.
TEST_F(Vehicles, ARiderMountingAScooterHeldAwayTakesItsSeatWhereItIsAndDrawsItIn) {
    constexpr float kMostStepMove = 0.3f;  ///< units the deck goes in a step; thrown shut, it went the whole gap
    constexpr float kSeatShut = 0.1f;      ///< units, once the seat has glided in
    // Three units aside and one and a half up puts the scooter about 3.35 units from the rider,
    // which is the gap the seat must cross.
    const Vector3 aside = rider.position() + Vector3{3, 1.5f, 0};
    const Ref<Gadget> scooter = Lay(eGadgetType::Scooter, aside);
    // Kinematic, so it does not give way: the rider has to come to the scooter rather than the
    // scooter to the rider.
    const Ref<SceneObject> winch = Spawn(R"({"components": {"RigidBody": {"kinematic": true}}})");
    winch->transform().SetPosition(aside);
    const Ref<SixAxisJoint> hook = winch->AddComponent<SixAxisJoint>();
    hook->Edit().SetLinearMotion(AxisMotion::Locked);
    hook->SetConnectedBody(scooter->mainRigidbody());
    rider.posture->SetControlRatio(0);
    RunSteps(1);

    rider.arms->Equip(scooter, 0, true);
    const Ref<RigidBody> deck = scooter->mainRigidbody();
    Vector3 last = deck->position();
    float widest = 0;
    for (int step = 0; step < 120; ++step) {
        RunSteps(1);
        // The move of the deck since the last step, not since the start: a slow drift is allowed,
        // a jump is not.
        widest = std::max(widest, Distance(deck->position(), last));
        last = deck->position();
    }
    ASSERT_TRUE(rider.body->isRideon()) << "a rider that mounts rides";
    const Ref<RigidBody> shell = rider.body->mainRigidbody();
    Ref<SixAxisJoint> seat;
    // The seat is recognised by what it joins: of all the joints under the scooter, the one whose
    // other end is the rider's shell. If several matched, the last would be taken, and with none
    // the assertion below stops the test.
    for (const Ref<SixAxisJoint>& joint : scooter->GetComponentsInChildren<SixAxisJoint>(true)) {
        seat = joint->connectedBody() == shell ? joint : seat;
    }
    ASSERT_TRUE(seat);
    const JointSettings& settings = seat->settings();
    // Checked only after all 120 steps, as the seat is allowed to start open and close gradually.
    EXPECT_LT(Distance(deck->SimulatedPoint(settings.anchor), shell->SimulatedPoint(settings.connectedAnchor)),
              kSeatShut);
    EXPECT_GT(scooter->transform().PointToLocal(rider.position()).y, 1) << "the rider sits on the deck";
    EXPECT_LT(widest, kMostStepMove);
}

// A creature at nearly nine times its full damage, with no stamina and no control left, has a tired ratio in the
// hundreds: its vehicle's weight went that far above the deck, and the seat and bar then swung about it.
TEST_F(Vehicles, AWornOutRiderMountingOnTheTiltLeavesItsVehiclesWeightOnItAndHoldsTheSeatAndBar) {
    for (const eGadgetType type : {eGadgetType::Scooter, eGadgetType::Seal}) {
        for (const float tilt : {30.0f, 120.0f}) {
            SCOPED_TRACE(testing::Message() << EnumName(type) << " tilted " << tilt);
            // The place depends on the tilt, x 7.5 for 30 degrees and x 30 for 120, and lies 20
            // units along z from the origin, away from the fixture's own rider.
            const Fighter worn = EnterSettled(eCreatureType::Zwi, {tilt / 4, 0, 20});
            // Applied again before each step, so that no recovery during the run can bring the
            // creature back from its worst state.
            const auto wear = [&] {
                worn.body->SetDamageRatio(8.8f);
                worn.posture->SetBodyStamina(0);
            };
            wear();
            RunSteps(10);
            Transform& body = worn.body->transform();
            // Lifted two units to make room for the roll, which is multiplied from the right and
            // so turns about the body's own forward axis.
            body.SetPose(worn.position() + Vector3::up * 2, body.rotation() * Quaternion::Euler(0, 0, tilt));
            worn.posture->SetControlRatio(0);
            wear();
            RunSteps(1);

            const Ref<Gadget> vehicle = Give(worn, type, 1);
            float worst = 0;
            for (int step = 0; step < 100; ++step) {
                wear();
                RunSteps(1);
                // The figure is read after each step and the largest kept, because a joint that
                // swings open may be shut again by the last step.
                worst = std::max(worst, Physics::stats().worstJointGap);
            }
            EXPECT_TRUE(worn.body->isRideon());
            EXPECT_LT(vehicle->mainRigidbody()->centerOfMass().magnitude(), 6) << "its weight stays on the vehicle";
            EXPECT_LT(worst, 0.05f);

            worn.arms->Purge(1, false, true);
            DestroyNow(vehicle->object());
            // This creature was entered for one round only, so it goes as well as the vehicle; the
            // fixture's rider remains.
            DestroyNow(worn.body->object());
            Play(0.2f);
        }
    }
}

TEST_F(Vehicles, AHeldRocketBurnsOnTheTriggerDragsItsHolderAndGoesOutWhenLetGo) {
    const Ref<GadgetJet> jet = Give(rider, eGadgetType::Jet).As<GadgetJet>();
    ASSERT_TRUE(jet);
    Play(1);
    const Vector3 start = rider.position();
    rider.input->arms[0].guards = true;
    // Kept to two steps because the extra cost of a press is brief: a second later the same value
    // must be exactly zero.
    RunSteps(2);
    EXPECT_TRUE(jet->isJetPlaying());
    EXPECT_GT(jet->startWeight(), 0.9f) << "a fresh press costs more";
    Play(1);
    EXPECT_TRUE(jet->isJetPlaying());
    EXPECT_EQ(jet->startWeight(), 0);
    EXPECT_LT(jet->energy(), 1);
    EXPECT_GT(Distance(rider.position(), start), 1) << "the flame drags its holder";

    // Flame and sound are followed separately. The flame must be out 0.2 seconds after release,
    // while the sound may still play then but must have ended by 0.7 seconds.
    const Ref<AudioSource> roar = jet->GetComponent<AudioSource>();
    EXPECT_TRUE(roar->isPlaying());

    rider.input->arms[0].guards = false;
    Play(0.2f);
    EXPECT_FALSE(jet->isJetPlaying());
    EXPECT_TRUE(roar->isPlaying()) << "it fades rather than stopping dead";
    Play(0.5f);
    EXPECT_FALSE(roar->isPlaying());
}

TEST_F(Vehicles, ARocketThrownWhileItBurnsFliesOnItsFlame) {
    const Ref<GadgetJet> jet = Give(rider, eGadgetType::Jet).As<GadgetJet>();
    Play(1);
    rider.input->arms[0].guards = true;
    Play(0.2f);
    ASSERT_TRUE(jet->isJetPlaying());
    // The throw comes before the trigger is released. The other way round, the flame would go out
    // in the hand and there would be nothing to keep burning in flight.
    Throw(rider, Vector3::forward);
    rider.input->arms[0].guards = false;
    Play(0.2f);
    EXPECT_TRUE(jet->isThrowing());
    EXPECT_TRUE(jet->isJetPlaying()) << "the let-go trigger does not put out a flame in flight";
}

TEST_F(Vehicles, ARocketDoesNotBurnForACreatureThatIsDown) {
    const Ref<GadgetJet> jet = Give(rider, eGadgetType::Jet).As<GadgetJet>();
    Play(1);
    rider.body->SetAliveState(CreatureBody::eAliveState::DOWN);
    // Called directly instead of through the input, so the refusal is the rocket's own. The call
    // still returns true; only the flame stays out.
    EXPECT_TRUE(jet->TriggerStayAction());
    EXPECT_FALSE(jet->isJetPlaying());
}

TEST_F(Vehicles, ASealCarriesItsRiderInEitherHandAndStretchesItsReinsToTheClaw) {
    for (const int right : {0, 1}) {
        SCOPED_TRACE(right);
        const Ref<GadgetRiderSeal> seal = Give(rider, eGadgetType::Seal, right).As<GadgetRiderSeal>();
        ASSERT_TRUE(seal);
        Play(1.5f);
        EXPECT_TRUE(rider.body->isRideon());
        EXPECT_TRUE(seal->isOnGround());
        EXPECT_GT(seal->transform().PointToLocal(rider.position()).y, 1) << "the rider sits on its back";
        // Kept as a world position and used again after the release, where the grip must have
        // moved more than 0.05 units from where the claw last held it.
        const Vector3 hand = rider.arms->GetHandNode(right, eGadgetCategory::Ride)->position();
        EXPECT_LT(Distance(seal->reinHandle()->position(), hand), 0.01f) << "the grip stays in the claw";

        rider.arms->Purge(right, false, true);
        Play(0.3f);
        EXPECT_FALSE(rider.body->isRideon());
        EXPECT_GT(Distance(seal->reinHandle()->position(), hand), 0.05f) << "let go, the grip settles back";
        Destroy(seal->object());
        Play(1);
    }
}

TEST_F(Vehicles, ASealDrivenOnTheStickCrawlsForwardAndAnimatesAsItGoes) {
    const Ref<GadgetRiderSeal> seal = Give(rider, eGadgetType::Seal).As<GadgetRiderSeal>();
    Play(1.5f);
    const Vector3 start = rider.position();
    rider.input->walk = {0, 0, 1};
    Play(3);
    const Vector3 travelled = rider.position() - start;
    // Height is left out, so settling or bumping does not count as distance crawled.
    EXPECT_GT(Vector3(travelled.x, 0, travelled.z).magnitude(), 3);
    EXPECT_GT(seal->seal()->forwardSpeed, 0.9f) << "its walk follows the stick";
    EXPECT_TRUE(rider.body->isRideon());
    EXPECT_LT(Angle(seal->transform().up(), Vector3::up), 30) << "it keeps upright";
}

TEST_F(Vehicles, ASealBitesWhenItsRiderStrikes) {
    const Ref<GadgetRiderSeal> seal = Give(rider, eGadgetType::Seal).As<GadgetRiderSeal>();
    Play(1.5f);
    const Ref<Animator> animator = seal->seal()->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    // Shows that the animator was not already attacking, so the state seen below comes from the
    // call in between.
    EXPECT_FALSE(animator->IsInState("attack"));
    seal->SetAttackTrail(true, 0);
    EXPECT_TRUE(animator->IsInState("attack"));
}

TEST_F(Vehicles, ABlowOnASealTiresTheArmOnItsReinsHalfAsMuchWhileItGuards) {
    const Ref<GadgetRiderSeal> seal = Give(rider, eGadgetType::Seal).As<GadgetRiderSeal>();
    Play(1.5f);
    const Ref<PhysicsRotationSyncerArm> arm = rider.arms->GetArmPhysics(0);
    // Refills the arm before each blow, so that the open and the guarded blow start from the same
    // stamina and their losses can be compared. If the open blow cost 0.2, the guarded one would
    // have to cost 0.1, give or take 0.01.
    const auto lossOfABlow = [&] {
        rider.arms->SetArmStamina(0, 1);
        const float before = arm->stamina();
        seal->StaminaDamage(0.2f);
        return before - arm->stamina();
    };
    const float open = lossOfABlow();
    EXPECT_GT(open, 0.1f);
    rider.input->arms[0].guards = true;
    // A guard takes time to come up after the button is pressed, so the second blow waits until
    // the arm reports it.
    ASSERT_TRUE(PlayUntil([&] { return arm->isGuarding(); }, 2));
    EXPECT_NEAR(lossOfABlow(), open / 2, 0.01f);
    rider.arms->SetArmStamina(0, 1);
    // Had the NaN reached the stamina, the result would be NaN too, which equals nothing and so
    // fails the check for exactly 1.
    seal->StaminaDamage(std::nanf(""));
    EXPECT_EQ(arm->stamina(), 1) << "nothing for a number that is none";
}

TEST_F(Vehicles, ASealHandedOverTakesItsRidersColourAndFollowsItButOnePickedUpKeepsItsOwn) {
    const Ref<MaterialReplacer> colours = rider.body->GetComponentInParent<MaterialReplacer>();
    ASSERT_TRUE(colours);
    const auto coat = [](const Ref<GadgetRiderSeal>& seal) {
        const Ref<Renderer> torso = seal->transform().Find("Model/Torso")->object().GetComponent<Renderer>();
        return torso->sharedMaterial()->GetVector("_Color");
    };
    // Made before the rider's colour is changed and never handed over, so its coat serves as the
    // reference for the seals' own colour.
    const Ref<GadgetRiderSeal> laid = MakeGadget(eGadgetType::Seal).As<GadgetRiderSeal>();
    const auto own = coat(laid);

    // The colour must be set before the seal is given, as the first comparison is about what it
    // takes on when handed over.
    colours->SetColor(2);
    const Ref<GadgetRiderSeal> handed = Give(rider, eGadgetType::Seal).As<GadgetRiderSeal>();
    const auto second = coat(handed);
    EXPECT_NE(second, own);
    // Raises the event itself, so what is tested is that the seal listens after it has been handed
    // over.
    colours->onChangeColor.Raise(3);
    EXPECT_NE(coat(handed), second) << "it follows a later change";
    EXPECT_NE(coat(handed), own);

    rider.arms->Purge(0, false, true);
    Play(0.5f);
    // Equipped directly rather than through Give, which is what sets a picked-up seal apart from
    // one handed over.
    rider.arms->Equip(laid, 1, true);
    Play(1);
    EXPECT_EQ(coat(laid), own) << "a seal that is picked up keeps its coat";
}

/// A tank as a stage offers it: its turret welded on, standing on open ground before the rider.
class Tanks : public Vehicles {
protected:
    // The rider has to enter first, through the base fixture. Hull and turret are then each let go
    // and stood still, and half a second passes so that both have settled before a test begins.
    void SetUp() override {
        Vehicles::SetUp();
        const Ref<SceneObject> built =
            Instantiate(LoadTemplate("testing/tank"), {0, 0, 6}, Quaternion::Euler(0, 90, 0));
        tank = built->transform().Find("Hull")->object().GetComponent<GadgetRiderTank>();
        turret = built->transform().Find("Turret")->object().GetComponent<GadgetTurretTank>();
        tank->OnPurge(false);
        tank->SetKinematic(true);
        turret->OnPurge(false);
        turret->SetKinematic(true);
        Play(0.5f);
    }

    Ref<GadgetRiderTank> tank;
    Ref<GadgetTurretTank> turret;
};

TEST_F(Tanks, WithItsTurretATankCrawlsOnByItselfAndNoClawMayTakeIt) {
    // Both were looked up by name in the template, so a missing one stops the test here rather
    // than at its first use.
    ASSERT_TRUE(tank && turret);
    EXPECT_FALSE(tank->isBroken());
    EXPECT_TRUE(turret->isTankMode());
    EXPECT_FALSE(tank->CanEquip(rider.arms->armSettings(0).scissors));
    const Vector3 start = tank->position();
    Play(2);
    EXPECT_GT(Distance(tank->position(), start), 1) << "it drives itself";
    EXPECT_LT(Distance(turret->position(), tank->position()), 3) << "the turret rides along";
    EXPECT_LT(Angle(tank->transform().up(), Vector3::up), 10);
}

TEST_F(Tanks, APunchKnocksTheTurretOffAndTheHullCanThenBeRiddenForwardAndBackForNothing) {
    rider.input->target = tank->transform();
    rider.input->walk = {0, 0, 1};
    // The condition does work of its own: each time it is asked, it punches again before looking
    // at the tank, for up to ten seconds.
    ASSERT_TRUE(PlayUntil(
        [&] {
            Punch(rider);
            return tank->isBroken();
        },
        10));
    EXPECT_FALSE(turret->isTankMode());
    EXPECT_TRUE(tank->CanEquip(rider.arms->armSettings(0).scissors));

    rider.arms->Equip(tank, 0, true);
    Play(2);
    ASSERT_TRUE(rider.body->isRideon());
    rider.arms->SetArmStamina(0, 1);
    // Projects the rider's position on the tank's present forward axis. Two readings can be
    // compared only while the tank keeps its heading, which is why the stick is pushed straight
    // forward and then straight back.
    const auto along = [&] { return Dot(rider.position(), tank->transform().forward()); };
    const float start = along();
    rider.input->walk = {0, 0, 1};
    Play(1.5f);
    EXPECT_GT(along(), start + 1);
    EXPECT_EQ(tank->ridingStaminaDamage(), 0) << "the engine pays for the drive";
    // Reversing is measured from the furthest reading so far, not from the start, so it need not
    // undo the whole drive forward.
    const float ahead = along();
    rider.input->walk = {0, 0, -1};
    Play(2);
    EXPECT_LT(along(), ahead - 1) << "it reverses";

    // The stick is released before the claw lets go, so the rider does not walk off during the
    // last check.
    rider.input->walk = {};
    rider.arms->Purge(0, false, true);
    Play(0.3f);
    EXPECT_FALSE(rider.body->isRideon());
}

TEST_F(Tanks, ATurretTakenStraightIntoAClawLetsGoOfItsTankAtOnce) {
    // Taken at once, as a creature that starts with it takes it, the turret is in the claw before the next step; a weld
    // left to the end of the frame held it to its tank through that step, open by 0.47 of the hull's length.
    rider.arms->Equip(turret, 0, false);
    RunSteps(1);
    // The figure belongs to the single step just run, the first with the turret in the claw.
    EXPECT_LT(Physics::stats().worstJointGap, 0.1f);
    EXPECT_TRUE(tank->isBroken());
}

TEST_F(Tanks, ATankThatLosesItsTurretByAnyMeansBreaksInTheNextStep) {
    // Neither punched nor taken: the turret simply ceases to exist, and the tank has to notice
    // that by itself.
    Destroy(turret->object());
    RunSteps(2);
    EXPECT_TRUE(tank->isBroken());
}

}  // namespace
}  // namespace zentrox
