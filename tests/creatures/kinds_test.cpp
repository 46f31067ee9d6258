/*
 * Puts the creature kinds that AllKinds() yields through the same scenarios, from standing still
 * to dying. A test enters a settled Fighter, writes its wishes into `fighter.input`, advances the
 * simulation with RunSteps, Play or PlayUntil, and reads the outcome from the body, legs and arms.
 * A button meant as a tap has to be released by the test itself. Hits on a watched body collect in
 * `blows`, which the combat tests compare with BattleParam. Several limits are ratios to the
 * creature's own height, speed or mass, since one number must suit all the kinds.
 */
#include <numeric>

#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/bounds/dead_altitude.h"
#include "creatures/joints/physics_rotation_syncer.h"
#include "creatures/legs/ground_sensor.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "framework/math/vector_extensions.h"
#include "framework/util/object_extensions.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

using eAliveState = CreatureBody::eAliveState;
using testing::ElementsAre;
using testing::FloatNear;

// Side index of the arm that attacks. Fighters face to face meet with opposite sides, so the guard
// test raises arm 0 of the defender against this one.
constexpr int kRight = 1;

/// What a creature did over a stretch of walking.
struct Walk {
    Vector3 velocity;    ///< in its frame at the start
    float turnRate = 0;  ///< degrees per second
    float slip = 0;      ///< the mean speed of a planted foot
    // Touchdowns of the foot that made the fewest, so that one dragging leg shows even if the
    // others step well.
    int fewestSteps = 0;
};

class EveryKind : public CreatureTest, public testing::WithParamInterface<eCreatureType> {
protected:
    // Follows the line from the body's origin through its centre of mass to twice that distance,
    // which is the far end when the mass sits midway. An origin at height 1 with its centre at 0.6
    // gives a tip at 0.2.
    static Vector3 FootTip(const Fighter& fighter, int side, int leg) {
        const Ref<RigidBody> foot = fighter.legs->GetLeg(side, leg)->GetLastBody();
        return LerpUnclamped(foot->position(), foot->worldCenterOfMass(), 2);
    }

    static Ref<Transform> PartOfArm(const Fighter& fighter, int right, std::string_view name) {
        return FindByName(fighter.arms->GetArmPhysics(right)->transform(), name);
    }

    // Sets the input, lets a second pass to reach a steady gait, then samples 150 steps. The input
    // is still held on return, so calls in a row go from one direction straight into the next.
    Walk Measure(const Fighter& fighter, Vector3 direction, float turn) {
        constexpr int kSteps = 150;
        constexpr float kSeconds = kSteps * Time::kStepSeconds;

        struct Foot {
            int side;
            int leg;
            Vector3 tip;
            // Starting as down keeps a foot that already stands from counting as a step. A foot in
            // the air is corrected at the first sample and counts once it lands.
            bool isDown = true;
            int steps = 0;
        };

        fighter.input->walk = direction;
        fighter.input->turn = turn;
        Play(1);
        std::vector<Foot> feet;
        // Even indices are side 0 and odd ones side 1, so index 5 is leg 2 of side 1.
        for (int index = 0; index < 2 * fighter.legs->legCount(); ++index) {
            feet.push_back({index % 2, index / 2, FootTip(fighter, index % 2, index / 2)});
        }

        Walk walk;
        int plantedCount = 0;
        for (int step = 0; step < kSteps; ++step) {
            RunSteps(1);
            walk.velocity += fighter.body->cachedInvRot() * fighter.velocity() / kSteps;
            walk.turnRate += fighter.body->mainRigidbody()->angularVelocity().y * kRadToDeg / kSteps;
            for (Foot& foot : feet) {
                const Vector3 before = std::exchange(foot.tip, FootTip(fighter, foot.side, foot.leg));
                const bool isDown = fighter.legs->GetGroundSensor(foot.side, foot.leg)->isOnGround();
                foot.steps += isDown && !std::exchange(foot.isDown, isDown) ? 1 : 0;
                // The exchange above is skipped while the foot is in the air, so this line is what
                // records the lift. Without it no later touchdown would count.
                foot.isDown = isDown;
                // Only the low part of the stroke counts as planted, which leaves out the sweep of
                // a foot that is just landing or lifting off.
                if (isDown && fighter.legs->GetLegSin(foot.side, foot.leg) < -0.5f) {
                    // Distance per step times steps per second gives a speed. Height is dropped,
                    // so a foot that rolls or sinks in place does not slip.
                    walk.slip += XZVector(foot.tip - before).magnitude() * kSteps / kSeconds;
                    ++plantedCount;
                }
            }
        }
        // If no foot was ever planted this is 0 / 0, a NaN, and the slip check in the walking test
        // fails instead of passing on an empty sample.
        walk.slip /= static_cast<float>(plantedCount);
        walk.fewestSteps = std::ranges::min(feet, {}, &Foot::steps).steps;
        return walk;
    }

    /// A ball that hangs in the air and takes hits as an enemy does, with its near side at `point`.
    Ref<CreatureBody> HangBag(Vector3 point, Vector3 direction) {
        const Ref<SceneObject> bag = Spawn(R"({"components": {
            "RigidBody": {"useGravity": false, "mass": 200, "frozenAxes": "All"}, "SphereCollider": {"radius": 1},
            "CreatureBody": {}, "ParameterHolder": {"_teamId": "P1", "_parametor": {}}}})");
        // The ball has radius 1, so `direction` must be a unit vector for the near side to land on
        // `point`.
        bag->transform().SetPosition(point + direction);
        RunFrames(1);
        return Watched(bag->GetComponent<CreatureBody>());
    }

    /// Notes its punches and bites in `blows`, but not the light damage of mere touching.
    Ref<CreatureBody> Watched(Ref<CreatureBody> victim) {
        victim->onDamage.Subscribe([this](float damage, float staminaDamage, Ref<Transform>, const Collision*) {
            if (staminaDamage > 0) {
                blows.push_back(damage);
            }
        });
        return victim;
    }

    // Holds the button until the arm is punching, for a second at most, then lets go so that one
    // press gives one punch. A failed ASSERT_TRUE leaves only this helper, and the calling test
    // runs on.
    void BeginPunch(const Fighter& fighter) {
        fighter.input->arms[kRight].punches = true;
        ASSERT_TRUE(PlayUntil([&] { return fighter.arms->IsPunchingState(kRight); }, 1));
        fighter.input->arms[kRight].punches = false;
    }

    // Damage of the counted hits in the order they landed, from whichever bodies are watched.
    // GoogleTest builds a new fixture for each test, so it starts empty.
    std::vector<float> blows;
};

TEST_P(EveryKind, StandsStillWithoutInput) {
    const Fighter fighter = EnterSettled(GetParam());
    Play(2);
    const Vector3 start = fighter.position();

    // The peak over all parts and steps, not a mean, so that a single twitching limb fails even
    // while the body as a whole stays put.
    float fastestPart = 0;
    for (int step = 0; step < 1500; ++step) {
        RunSteps(1);
        for (const Ref<RigidBody>& part : fighter.body->paramH()->allRigidbodies()) {
            fastestPart = std::max(fastestPart, part->velocity().magnitude());
        }
    }

    EXPECT_LT(Distance(fighter.position(), start), 0.2f);
    EXPECT_LT(fastestPart, 0.2f);
    EXPECT_LT(fighter.tilt(), 8);
    // A ratio to its own standing height, so the 20 percent of leeway grows with the creature.
    EXPECT_NEAR(fighter.position().y / fighter.body->groundHeight(), 1, 0.2f);
    EXPECT_LT(Physics::stats().worstJointGap, 0.02f);
}

TEST_P(EveryKind, WalksFourWaysAndTurnsOnFeetThatStepAndGrip) {
    const Fighter fighter = EnterSettled(GetParam());

    for (const Vector3 direction : {Vector3::forward, Vector3::right, Vector3::back, Vector3::left}) {
        SCOPED_TRACE(testing::PrintToString(direction));
        const Walk walk = Measure(fighter, direction, 0);
        EXPECT_GT(Dot(walk.velocity, direction), 2);
        EXPECT_LT(Angle(walk.velocity, direction), 20);
        // The allowance scales with speed: at 4 units per second a planted foot may slide at 1.
        EXPECT_LT(walk.slip, 0.25f * walk.velocity.magnitude());
        EXPECT_GE(walk.fewestSteps, 2);
    }
    for (const float turn : {1.0f, -1.0f}) {
        const Walk walk = Measure(fighter, {}, turn);
        // Multiplying by the sign of the input lets one limit serve both turns: -70 degrees per
        // second on an input of -1 counts as 70.
        EXPECT_GT(walk.turnRate * turn, 60);
        EXPECT_LT(walk.velocity.magnitude(), 2);
    }
}

TEST_P(EveryKind, DashesAndJumpsWithoutFalling) {
    const Fighter fighter = EnterSettled(GetParam());
    // Taps the dash for two steps and leaves the walk direction held.
    const auto dash = [&](Vector3 direction) {
        fighter.input->walk = direction;
        fighter.input->dashes = true;
        RunSteps(2);
        fighter.input->dashes = false;
    };
    // Releases walk and jump, then waits for the dash to end and the body to come almost to rest.
    // A down count of 0 shows that it never fell on the way.
    const auto land = [&] {
        fighter.input->walk = {};
        fighter.input->jumps = false;
        ASSERT_TRUE(PlayUntil([&] { return !fighter.body->isDash() && fighter.velocity().magnitude() < 0.2f; }, 8));
        EXPECT_EQ(fighter.body->downCount(), 0);
    };

    dash(Vector3::forward);
    EXPECT_TRUE(PlayUntil([&] { return fighter.velocity().z > 10; }, 1));
    Play(1);
    land();

    const float standingHeight = fighter.position().y;
    // Jump has to be held before the dash is tapped, as the tap runs the steps that read both.
    // With no direction the dash goes up instead of forward.
    fighter.input->jumps = true;
    dash({});
    EXPECT_TRUE(PlayUntil([&] { return fighter.position().y > standingHeight + 2; }, 2));
    land();
}

TEST_P(EveryKind, ClimbsAWall) {
    keepsCameras = true;
    // The wall is 10 deep around z = 12, so its near face stands at z = 7.
    AddScenery("WalkableWall", {0, 100, 12}, {200, 200, 10});
    const Fighter fighter = EnterSettled(GetParam());

    fighter.input->walk = Vector3::forward;
    fighter.input->dashes = fighter.input->takesWall = true;
    Play(2.5f);
    // Forward stays held, so for the last three seconds it has to keep to the wall by walking
    // alone.
    fighter.input->dashes = fighter.input->takesWall = false;
    Play(3);

    EXPECT_TRUE(fighter.legs->onWallWalk());
    EXPECT_GT(fighter.position().y, 10);
}

TEST_P(EveryKind, APlainPunchCostsATenthAndHurtsOnce) {
    const Fighter fighter = EnterSettled(GetParam());
    const Vector3 jaws = PartOfArm(fighter, kRight, "JawTip")->position();
    fighter.input->target = HangBag(jaws + Vector3::forward * 0.2f, Vector3::forward)->transform();

    BeginPunch(fighter);
    EXPECT_NEAR(fighter.arms->GetArmStamina(kRight), 0.9f, 0.005f);
    // Without the bonus for drawing the arm back.
    fighter.arms->GetArmPhysics(kRight)->actionMultiply = 1;
    Play(0.2f);
    // ElementsAre with one entry asks for exactly one hit, so a second one inside the window fails
    // as well as a miss.
    EXPECT_THAT(blows, ElementsAre(FloatNear(BattleParam::punchDamage, 1e-3f)))
        << "it lands within a fifth of a second";

    // The fist may still touch the bag while the arm draws back, and that contact must add no
    // further blow.
    Play(1.5f);
    EXPECT_EQ(blows.size(), 1u);
    EXPECT_LT(fighter.arms->GetCurrentBodyPosRatio(kRight).z, 0.2f);
}

TEST_P(EveryKind, AGuardStopsAPunchAndCanExhaustTheArm) {
    const Fighter attacker = EnterSettled(GetParam());
    const Fighter defender = Enter(GetParam(), {0, 0, 40}, 180, eTEAM_ID::P1);
    defender.input->arms[0].guards = true;
    Play(2);

    // Claw to claw.
    const Vector3 gap =
        PartOfArm(attacker, kRight, "JawTip")->position() - PartOfArm(defender, 0, "JawTip")->position();
    // The gap brings the two claws together in the horizontal plane, and the extra half unit
    // pushes the defender into the attacker. With jaws at z = 3 and z = 37 the defender moves from
    // 40 to 5.5, which leaves its jaw at 2.5.
    defender.body->WarpPosition(defender.position() + XZVector(gap) - Vector3::forward * 0.5f);
    attacker.input->target = defender.arms->armSettings(0).effectorParentBody()->transform();
    Watched(defender.body);
    Play(0.5f);

    // A punch costs about 0.1, so some 0.25 is left when the claws meet, little enough for one
    // guarded blow to empty the arm and put it to sleep.
    attacker.arms->SetArmStamina(kRight, 0.35f);
    BeginPunch(attacker);
    const Ref<PhysicsRotationSyncerArm> arm = attacker.arms->GetArmPhysics(kRight);
    ASSERT_TRUE(PlayUntil([&] { return arm->Guarded; }, 0.5f));
    EXPECT_EQ(arm->stamina(), 0);
    EXPECT_TRUE(arm->isSleep());
    Play(1);
    EXPECT_THAT(blows, testing::IsEmpty());
}

TEST_P(EveryKind, AClawHoldsHurtsAndBursts) {
    const Fighter fighter = EnterSettled(GetParam());
    const Ref<Transform> jaws = PartOfArm(fighter, kRight, "JawTip");
    // The near side starts 0.3 behind the jaw tip, so the ball already sits between the jaws when
    // they close.
    HangBag(jaws->position() - jaws->forward() * 0.3f, jaws->forward());
    const Ref<AttackSensorScissor> claw = fighter.arms->GetAttackSensorScissor(kRight);

    fighter.input->arms[kRight].bites = true;
    ASSERT_TRUE(PlayUntil([&] { return claw->catching(); }, 0.5f));
    const float caughtAt = Time::stepNow();
    ASSERT_TRUE(PlayUntil([&] { return claw->explodeCooling(); }, 3));

    constexpr float kHeldSeconds = 2;
    constexpr float kLeeway = 0.1f;  ///< seconds
    EXPECT_NEAR(Time::stepNow() - caughtAt, kHeldSeconds, kLeeway);
    // The damage of a bite is a rate per second, dealt in many small hits, so their sum is
    // compared with two seconds' worth and may be off by a tenth of a second's worth.
    EXPECT_NEAR(std::accumulate(blows.begin(), blows.end(), 0.0f), kHeldSeconds * BattleParam::scissorDamage,
                kLeeway * BattleParam::scissorDamage);
    EXPECT_TRUE(PlayUntil([&] { return !claw->catching(); }, 0.2f));
}

TEST_P(EveryKind, OnItsBackItStrugglesUpRecoversOrDies) {
    const Fighter fighter = EnterSettled(GetParam());
    // Time spent waiting here is gone for the next call, so calls in a row measure one continuous
    // timeline.
    const auto reaches = [&](eAliveState state, float seconds) {
        return PlayUntil([&] { return fighter.body->aliveState() == state; }, seconds);
    };
    // With this set to 1, the first count that runs out ends in recovery and the next one in
    // death. The fall it struggles out of first does not use it up.
    fighter.body->SetKnockDownSystemCount(1);

    TurnOver(fighter);
    ASSERT_TRUE(reaches(eAliveState::DOWN, 1));
    Play(0.3f);
    fighter.input->struggles = true;
    ASSERT_TRUE(reaches(eAliveState::NORMAL, 7));
    ASSERT_EQ(fighter.body->knockOutCount(), 0) << "struggling rights it";
    fighter.input->struggles = false;

    fighter.body->SetDamageCount(40);
    TurnOver(fighter);
    ASSERT_TRUE(reaches(eAliveState::DOWN, 1));
    // This wait is meant to run out. Together with the next line it places the start of recovery
    // between 2.8 and 3.4 seconds after the fall was seen.
    EXPECT_FALSE(reaches(eAliveState::RECOVERING, 2.8f));
    ASSERT_TRUE(reaches(eAliveState::RECOVERING, 0.6f));
    ASSERT_TRUE(reaches(eAliveState::NORMAL, 2.1f));
    Play(2);
    EXPECT_LT(fighter.tilt(), 15);
    EXPECT_EQ(fighter.body->damageCount(), 0);

    TurnOver(fighter);
    EXPECT_TRUE(reaches(eAliveState::DEAD, 4));
}

TEST_P(EveryKind, ACorpseKnockedOutWithAnArmOutKeepsEveryJointAsItDied) {
    const Fighter fighter = EnterSettled(GetParam());
    const std::vector<Ref<Joint>> joints = fighter.body->GetComponentsInChildren<Joint>();
    // Measures how far apart the two anchors of each joint lie. A joint without a connected body
    // reports 0, which keeps the results in step with `joints`.
    const auto gaps = [&] {
        std::vector<float> open;
        for (const Ref<Joint>& joint : joints) {
            const JointSettings& settings = joint->settings();
            const Ref<RigidBody> base = joint->connectedBody();
            open.push_back(base ? Distance(joint->body()->SimulatedPoint(settings.anchor),
                                           base->SimulatedPoint(settings.connectedAnchor))
                                : 0);
        }
        return open;
    };

    // Knocked out while down with an arm still out, as a stretching arm that had drawn in for the count would take
    // its reach up again.
    fighter.input->arms[kRight].punches = true;
    ASSERT_TRUE(PlayUntil([&] { return fighter.arms->GetArmPhysics(kRight)->punchingRatio > 0.5f; }, 1));
    fighter.body->SetAliveState(eAliveState::DOWN);
    Play(0.2f);
    fighter.body->Kill();
    ASSERT_TRUE(fighter.body->mainRigidbody()->isKinematic());
    // Taken right after the kill as the reference. The joints need not be closed, only stay within
    // 0.01 of how they were at death.
    const std::vector<float> died = gaps();

    Play(1);
    const std::vector<float> lying = gaps();
    for (size_t index = 0; index < joints.size(); ++index) {
        EXPECT_NEAR(lying[index], died[index], 0.01f) << joints[index]->object().path();
    }
}

TEST_P(EveryKind, DamageDecidesWhetherABlowTopplesIt) {
    // Each call enters a fresh fighter and destroys it afterwards, so the two runs differ in
    // nothing but the damage already counted.
    const auto isToppled = [&](float damage) {
        const Fighter fighter = EnterSettled(GetParam());
        fighter.body->SetDamageCount(damage);
        fighter.body->AddDamage(3, true);
        // An uppercut, in proportion to its weight.
        const float weight = fighter.body->paramH()->parametor().massSum();
        const Vector3 chin = fighter.body->transform().PointToWorld({0, 0, 1.5f});
        // Scaling by mass gives light and heavy kinds the same push per unit of mass: a massSum of
        // 200 makes it (0, 1200, -600). Lifting at a point 1.5 ahead of the body's origin tips it
        // over backward.
        fighter.body->mainRigidbody()->AddForceAt(Vector3{0, 6, -3} * weight, chin, Push::Impulse);

        const bool fell = PlayUntil([&] { return fighter.body->isLoserCounting(); }, 5);
        DestroyNow(fighter.body->object());
        return fell;
    };

    EXPECT_FALSE(isToppled(0));
    EXPECT_TRUE(isToppled(180));
}

TEST_P(EveryKind, FiftyDamageReadiesHyperModeAndLeavingTheArenaKills) {
    const Fighter fighter = EnterSettled(GetParam());
    fighter.body->object().AddComponent<HyperMode>();
    fighter.body->AddDamage(50, false);
    EXPECT_TRUE(PlayUntil([&] { return fighter.body->isHyperAvailable(); }, 0.1f));

    fighter.body->WarpPosition({0, DeadAltitude::altitude, 0});
    EXPECT_TRUE(PlayUntil([&] { return fighter.body->isDead(); }, 1.5f));
}

// The generator names each instance after its kind. GoogleTest requires these names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Creatures, EveryKind, testing::ValuesIn(AllKinds()),
                         [](const auto& info) { return EnumName(info.param); });

}  // namespace
}  // namespace zentrox
