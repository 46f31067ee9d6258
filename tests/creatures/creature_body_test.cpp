/*
 * Checks a creature's body through its life: damage and its records, blocking, lying down and
 * being counted out, knock-out, death, revival and hyper mode. Most tests share a settled creature
 * and either apply damage directly, or turn it over and take away its posture control so that it
 * stays down until the count begins. Time then passes in steps or seconds, and the body's state
 * and counters are compared with what is expected. The later tests enter other kinds, alone or in
 * pairs, and watch speeds and joint gaps for signs of a violent physics response.
 */
#include "creatures/attacks/attack_coli.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/bounds/dead_altitude.h"
#include "creatures/extras/on_dead_gain.h"
#include "creatures/extras/resurrect_action.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/down_tester.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/object_builder.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "framework/save/save_data_manager.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

using Hyper = HyperMode::eSTATE;
using enum eAttackType;

class ACreature : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        fighter = Enter(eCreatureType::Zwi);
        body = fighter.body;
        // A second lets the creature land and settle, so that the landing does not mix with what a
        // test measures.
        Play(1);
    }

    /// Something far away touches the shell at that speed, and the answer is the damage done.
    float Touch(eAttackType type, float speed) {
        // The weapon is made once and kept, so that repeated touches come from the same attacker.
        // The tests of lasting contact depend on that.
        if (!_weapon) {
            _weapon = Make<RigidBody>("Weapon");
        }
        const float before = body->damageCount();
        body->ApplyDamage({.attacker = _weapon, .bodyCollider = body->colliders().front(), .type = type},
                          {.relativeVelocity = Vector3::forward * speed, .pointCount = 1});
        return body->damageCount() - before;
    }

    /// Fires a bullet of the enemy's from in front of a point.
    Ref<AttackColi> Shoot(Vector3 point, std::string_view canDefend) {
        // The bullet starts 5 units in front and flies at 20 units a second without gravity, so it
        // needs at most a quarter of a second to reach the point, within the 0.3 seconds played
        // below.
        const Ref<SceneObject> bullet = Spawn(R"({"components": {"RigidBody": {"useGravity": false},
            "SphereCollider": {"radius": 0.3}, "AttackColi": {"_attackType": "Enter", "_sharpNess": 1, "_teamId": "P1",
            "_canDefend": ")" + std::string(canDefend) +
                                              R"("}}})");
        // The layer puts the bullet on the enemy's side for the physics, as the team id does for
        // the attack itself.
        bullet->SetLayer(Layer::kP1GadgetInner);
        bullet->transform().SetPosition(point + Vector3::forward * 5);
        bullet->GetComponent<RigidBody>()->SetVelocity(Vector3::back * 20);
        Play(0.3f);
        // The bullet is still in the scene, so the caller can ask whether it was reflected, or
        // destroy it before firing another.
        return bullet->GetComponent<AttackColi>();
    }

    Fighter fighter;
    Ref<CreatureBody> body;

private:
    Ref<RigidBody> _weapon;
};

TEST(DamageMagnitude, FollowsSpeedSharpnessAndMass) {
    // A sharp hit at speed 10 gives 15 whether the mass is 1 or 0.2, while a blunt one gives half
    // of that and does depend on mass. Blunt damage grows faster than speed: four times the speed
    // turns 7.5 into 84.85, not 30.
    const struct {
        eAttackType type;
        float sharpness, mass, speed;
        // Whether the contact lasts matters for the limit: a fixed attack at 150 keeps its 150
        // while it stays, but is cut to 100 on entry.
        bool stay;
        float expected;
    } cases[] = {
        {Enter, 1, 1, 10, false, 15},
        {Enter, 0, 1, 10, false, 7.5f},
        {Enter, 0, 1, 40, false, 84.85f},
        {Enter, 0, 1, 100, false, 100},
        {Enter, 1, 0.2f, 10, false, 15},
        {Enter, 0, 0.2f, 20, false, 6},
        {StayV, 1, 1, 2, true, 15},
        {StayConstV, 1, 2, 0, true, 30},
        {EnterStayFixed, 1, 1, 150, true, 150},
        {EnterStayFixed, 1, 1, 150, false, 100},
    };
    for (const auto& [type, sharpness, mass, speed, stay, expected] : cases) {
        EXPECT_NEAR(CreatureBody::CalcDamageMagnitude(type, sharpness, mass, speed, stay), expected, 0.01f);
    }
}

TEST_F(ACreature, IsHurtAgainByARestingBladeOnlyAsItSpeedsUp) {
    // A blade's magnitude is one and a half times its speed.
    EXPECT_FLOAT_EQ(Touch(eAttackType::Enter, 10), 15 * BattleParam::collideDamage);
    // Speed 8 gives a magnitude of 12, below the 15 already paid for, so nothing is added.
    EXPECT_FLOAT_EQ(Touch(eAttackType::Enter, 8), 0);
    // Speed 14 gives 21, and only the 6 above the recorded 15 are charged.
    EXPECT_NEAR(Touch(eAttackType::Enter, 14), 6 * BattleParam::collideDamage, 1e-4f);
    // After this pause the record has lapsed, and the same touch costs its full 15 again.
    Play(0.6f);
    EXPECT_NEAR(Touch(eAttackType::Enter, 10), 15 * BattleParam::collideDamage, 1e-4f);
}

TEST_F(ACreature, TakesALastingContactByTheStepEvenWithoutARecord) {
    // A lasting contact is charged by time: the magnitude of 15 at the stay rate, for the length
    // of one step.
    const float perStep = 15 * BattleParam::stayDamage * Time::kStepSeconds;
    EXPECT_FLOAT_EQ(Touch(EnterStay, 10), 15 * BattleParam::collideDamage);
    // The step separates the entry, charged in full, from the stay that follows it.
    RunSteps(1);
    EXPECT_NEAR(Touch(EnterStay, 10), perStep, 1e-4f);

    body->SetDamageCount(0);
    // The attacker is the creature's own arm, marked as punching. ApplyDamage returns no record
    // for it, yet the damage must still be added at the rate for a step.
    const Attack byPunchingArm{.attacker = fighter.arms->GetArmPhysics(0)->GetLastBody()};
    fighter.arms->armSettings(0).SetPunchingAttack(true);
    EXPECT_EQ(body->ApplyDamage(byPunchingArm, {.relativeVelocity = {10, 0, 0}, .pointCount = 1}), nullptr);
    EXPECT_NEAR(body->damageCount(), perStep, 1e-4f);
}

TEST_F(ACreature, BlocksOrReturnsBulletsOnlyWithARaisedGuard) {
    // The claw's position is read again for each shot, because raising the guard moves it.
    const auto claw = [&] { return fighter.arms->armSettings(1).effectorParentBody()->worldCenterOfMass(); };
    Destroy(Shoot(claw(), "Damage")->object());
    EXPECT_GT(body->damageCount(), 2);

    body->SetDamageCount(0);
    fighter.input->arms[1].guards = true;
    // The guard gets a full second to come up, as an arm that is still rising does not block yet.
    Play(1);
    Destroy(Shoot(claw(), "Damage")->object());
    EXPECT_EQ(body->damageCount(), 0);
    // The same guard turns a bullet back when its attack is of the kind that can be reflected.
    EXPECT_TRUE(Shoot(claw(), "Reflect")->reflected());
}

TEST_F(ACreature, GainsAtMostFiveUnitsOfSpeedInAStep) {
    // The body asks for 20 units a second upward and gets about 5 after one step. The tolerance of
    // 1 leaves room for gravity and the legs.
    body->SetVelocity({0, 20, 0});
    RunSteps(1);
    EXPECT_NEAR(fighter.velocity().y, 5, 1);
}

TEST_F(ACreature, StaysInTheFightOnItsBackWhileInvincible) {
    body->SetInvicible(true);
    TurnOver(fighter);
    // Without posture control the creature does not right itself, so it is still on its back when
    // the pose is checked a second later.
    fighter.posture->SetControlRatio(0);
    Play(1);
    EXPECT_TRUE(body->isDownPose());
    EXPECT_TRUE(body->isAliveNormal());
}

TEST_F(ACreature, LyingStillOnALooseThingWhenItsCountRunsOutIsKnockedOut) {
    // A crate that is not the stage's ground, far from where it went down.
    const Ref<SceneObject> crate =
        Spawn(R"({"position": [30, 0.5, 0], "components": {"BoxCollider": {"size": [8, 1, 8]}}})");
    crate->SetLayer(Layer::kDefault);
    TurnOver(fighter);
    fighter.posture->SetControlRatio(0);
    ASSERT_TRUE(PlayUntil([&] { return body->isLoserCounting(); }, 2));

    // The move comes after the count has begun, so the creature goes down on the stage's ground
    // and is on the crate when the count ends.
    body->WarpPosition({30, 3, 0});
    // downTime is what remains of the count, so waiting that long and a second more is enough.
    ASSERT_TRUE(PlayUntil([&] { return body->isCountZero(); }, body->downTime() + 1));
    // A knock-out may either be counted or end in death, and both are accepted here.
    EXPECT_TRUE(PlayUntil([&] { return body->knockOutCount() > 0 || body->isDead(); }, 4));
}

TEST_F(ACreature, HeldOnItsBackOffTheGroundWhenItsCountRunsOutWaitsAWhileAndIsThenKnockedOut) {
    TurnOver(fighter);
    fighter.posture->SetControlRatio(0);
    ASSERT_TRUE(PlayUntil([&] { return body->isLoserCounting(); }, 2));

    // As when its own legs or horns hold the shell up: nothing touches it, however long the knock-out waits.
    body->WarpPosition(fighter.position() + Vector3::up * 6);
    // With all axes frozen it hangs where it is and can never land, which is the condition the
    // knock-out would otherwise wait for.
    body->mainRigidbody()->SetFrozenAxes(FrozenAxes::All);
    ASSERT_TRUE(PlayUntil([&] { return body->isCountZero(); }, body->downTime() + 1));

    Play(1);
    EXPECT_EQ(body->knockOutCount(), 0) << "a creature in the air still lands first";
    // The wait for a landing has a limit: it is over within four more seconds.
    EXPECT_TRUE(PlayUntil([&] { return body->knockOutCount() > 0 || body->isDead(); }, 4));
}

TEST_F(ACreature, ThatMayNotStandUpIsKnockedOutAsItsCountRunsOutEvenOnItsFeet) {
    TurnOver(fighter);
    fighter.posture->SetControlRatio(0);
    ASSERT_TRUE(PlayUntil([&] { return body->isLoserCounting(); }, 2));

    // As a lesson's teacher that a push rolled back onto its feet during its count.
    body->SetFlag(CreatureBody::BodyFlags::DownImmidiate);
    // Turned upright with its rotation locked, the creature stays on its feet for the rest of the
    // count. Without the flag, standing would pause the count and then end it.
    body->mainRigidbody()->RotateTo(Quaternion::identity);
    body->mainRigidbody()->SetFrozenAxes(FrozenAxes::Rotation);
    ASSERT_TRUE(PlayUntil([&] { return body->isCountZero(); }, body->downTime() + 1));
    // One second is allowed here, not four, because there is no landing to wait for.
    EXPECT_TRUE(PlayUntil([&] { return body->knockOutCount() > 0 || body->isDead(); }, 1));
}

TEST_F(ACreature, ItsCountWaitsWhileItStandsAndGoesOnOnceItTipsAgain) {
    const Ref<RigidBody> shell = body->mainRigidbody();
    // Set down on its feet, or on its back, where the legs do not reach into the floor.
    const auto holdAt = [&](float roll) {
        // The axes are freed for the move and the rotation is locked again only after the new pose
        // is set, so the shell keeps this roll while it can still drop onto the floor.
        shell->SetFrozenAxes(FrozenAxes::None);
        body->SetVelocity(Vector3::zero);
        body->transform().SetPose(XZVector(fighter.position()) + Vector3::up * (body->groundHeight() + 0.3f),
                                  Quaternion::Euler(0, 0, roll));
        shell->SetFrozenAxes(FrozenAxes::Rotation);
    };
    const auto setOnItsFeet = [&] {
        holdAt(0);
        // The pause depends on standing on the ground, so the timing below starts only once the
        // feet have touched down.
        return PlayUntil([&] { return body->isOnGround(); }, 1);
    };
    TurnOver(fighter);
    fighter.posture->SetControlRatio(0);
    ASSERT_TRUE(PlayUntil([&] { return body->isLoserCounting(); }, 2));
    Play(1);

    ASSERT_TRUE(setOnItsFeet());
    const float paused = body->downTime();
    // Standing for 0.9 seconds stops the count but does not end it, so the time left is exactly
    // what it was.
    Play(0.9f);
    EXPECT_FLOAT_EQ(body->downTime(), paused);
    ASSERT_TRUE(body->isLoserCounting());

    holdAt(180);
    Play(0.5f);
    // Half a second on its back takes half a second off, so the count resumes where it paused
    // instead of starting over.
    EXPECT_NEAR(body->downTime(), paused - 0.5f, 0.05f);
    ASSERT_TRUE(setOnItsFeet());
    // Added together, the two spells of 0.9 seconds would be well over what ends the count. That
    // it still runs, and ends within another 0.3 seconds, shows that only unbroken standing of
    // roughly one second counts.
    Play(0.9f);
    EXPECT_TRUE(body->isLoserCounting()) << "the time it stood before does not count again";
    EXPECT_TRUE(PlayUntil([&] { return body->isAliveNormal(); }, 0.3f));
    EXPECT_EQ(body->knockOutCount(), 0);
}

TEST_F(ACreature, KilledWhileItRecoversFromAKnockOutStaysDead) {
    // With this count at 1 the knock-out leads into a recovery and not straight to death, which is
    // the state that the test has to interrupt.
    body->SetKnockDownSystemCount(1);
    TurnOver(fighter);
    fighter.posture->SetControlRatio(0);
    ASSERT_TRUE(PlayUntil([&] { return body->aliveState() == CreatureBody::eAliveState::RECOVERING; }, 6));

    // As when its player gives up from the pause menu while it is being turned back onto its feet.
    Play(0.5f);
    body->KillForce();
    // Three seconds give the interrupted recovery time to finish, so a leftover of it would show
    // by bringing the creature back to life.
    Play(3);
    EXPECT_TRUE(body->isDead());
    EXPECT_FALSE(body->isRecovering());
    EXPECT_TRUE(body->mainRigidbody()->isKinematic());
}

TEST_F(ACreature, DiesBelowTheArenaAndPaysItsSouls) {
    Spawn(R"({"position": [0, -20, 0], "components": {"DeadAltitude": {}}})");
    body->object().AddComponent<OnDeadGain>()->souls = 7;
    // The souls belong to shared save data and may not start at 0, so the test compares the gain
    // and not the total.
    const int soulsBefore = SaveDataManager::Instance()->souls();

    // This far to the side there is no floor, so the creature falls past the altitude of -20.
    body->WarpPosition({400, 0, 0});
    ASSERT_TRUE(PlayUntil([&] { return body->isDead(); }, 6));
    // Death comes once the body is wholly below the line, hence one body radius under -20.
    EXPECT_NEAR(body->deadPosition().y, -20 - body->bodyRadius(), 0.5f);
    EXPECT_EQ(SaveDataManager::Instance()->souls(), soulsBefore + 7);
}

TEST_F(ACreature, IsRevivedByATeamMateOnceHalfItsDamageIsGone) {
    const Fighter mate = Enter(eCreatureType::Zwi, {0, 0, 5.3f}, 180);
    // The action is added to both creatures. The one on the mate does the reviving, so its ratio
    // is the one that is read.
    body->object().AddComponent<ResurrectAction>();
    const Ref<ResurrectAction> revival = mate.body->object().AddComponent<ResurrectAction>();
    Play(1);
    body->SetDamageCount(79);
    body->Kill();
    // Two seconds at half a point each take the damage from 79 to 80.
    Play(2);
    EXPECT_NEAR(body->damageCount(), 80, 0.05f) << "the dead gain half a point each second";
    // The corpse comes to rest one unit below the place of death.
    EXPECT_NEAR(body->transform().position().y, body->deadPosition().y - 1, 0.1f);

    mate.input->revives = true;
    Play(2);
    // At 0.45 after two seconds the revival needs about 4.4 seconds in all, which the next wait of
    // five more covers.
    EXPECT_NEAR(revival->resurrectingRatio(), 0.45f, 0.05f);
    ASSERT_TRUE(PlayUntil([&] { return body->isAliveNormal(); }, 5));
    Play(1);
    // About half of the 79 it died with is left. The tolerance takes in the little it gained while
    // dead.
    EXPECT_NEAR(body->damageCount(), 39.5f, 0.5f);
    EXPECT_TRUE(fighter.posture->canWalkOnGround());
}

TEST_F(ACreature, EarnsHyperModeWithDamageAndPaysMoreEachTime) {
    const Ref<HyperMode> hyper = body->object().AddComponent<HyperMode>();
    // The state is worked out in the simulation and not in AddDamage, so a few steps pass before
    // it is read. A damage of 0 merely lets those steps run.
    const auto stateAfter = [&](float damage) {
        body->AddDamage(damage, false);
        RunSteps(3);
        return hyper->state();
    };
    // The first time costs 50 points: 49 are not enough, and one more makes it ready.
    EXPECT_EQ(stateAfter(49), Hyper::NORMAL);
    EXPECT_EQ(stateAfter(1), Hyper::READY);

    fighter.input->wantsHyper = true;
    EXPECT_EQ(stateAfter(0), Hyper::HYPERMODE);
    fighter.input->wantsHyper = false;
    stateAfter(20);
    // The 20 points taken in hyper mode count as 10, so 50 becomes 60.
    EXPECT_FLOAT_EQ(body->damageCount(), 60);
    Play(16);
    EXPECT_EQ(hyper->state(), Hyper::HYPERMODE) << "it lasts until a skill has used it";

    // Using it up is what ends the mode, not the passing of time.
    hyper->SetConsumed(true);
    EXPECT_EQ(stateAfter(0), Hyper::AFTER);
    Play(1);
    // The second time costs 70 points instead of 50: after 69 the state is still normal, and the
    // 70th makes it ready.
    EXPECT_EQ(stateAfter(69), Hyper::NORMAL);
    EXPECT_EQ(stateAfter(1), Hyper::READY);
}

/// A corpse is out of the world's collisions, so an enemy may stand beside or over it when it is revived.
struct RevivalCase {
    eCreatureType revived;
    eCreatureType enemy;
    // Smaller than the radius of the recovery sphere in the cases below, so the enemy stands where
    // the sphere grows.
    float enemyAhead;  ///< units
};

class ARevivedCreature : public CreatureTest, public testing::WithParamInterface<RevivalCase> {};

TEST_P(ARevivedCreature, ShovesOffAnEnemyThatStoodByItsCorpseWithoutFlingingEither) {
    const Fighter fighter = EnterSettled(GetParam().revived);
    // The sphere that clears the room is given to the body before it dies, and hangs from it so
    // that it grows around the creature.
    fighter.body->SetDownSphere(Instantiate(LoadTemplate("gadgets/down_sphere"), fighter.body->transform()));
    fighter.body->Kill();
    Play(1);
    // The enemy enters only after the death, since a living creature would not let it stand this
    // close.
    const Fighter enemy = EnterSettled(GetParam().enemy, {0, 0, GetParam().enemyAhead}, 180, eTEAM_ID::P1);
    const Vector3 enemyBefore = enemy.position();
    fighter.body->StartRecover(false);
    ASSERT_TRUE(fighter.body->isRecovering());
    // The place is read after the recovery has begun, so a shift made by the start itself is not
    // counted as flinging.
    const Vector3 revivedAt = fighter.position();

    float fastest = 0;
    for (int step = 0; step < 150; ++step) {
        RunSteps(1);
        // The highest speed over the steps is kept, because a short burst would be over by the
        // time the loop ends.
        fastest = std::max({fastest, fighter.velocity().magnitude(), enemy.velocity().magnitude()});
    }
    EXPECT_LT(fastest, 15) << "the recovery sphere shoves the enemy off at the pace it grows";
    // Both stay within the room that the sphere clears.
    constexpr float kSphereRadius = 4.5f;
    // The limit is the sphere's diameter, 2 * 4.5 = 9 units, measured on the ground plane.
    EXPECT_LT(XZVector(fighter.position() - revivedAt).magnitude(), 2 * kSphereRadius);
    EXPECT_LT(XZVector(enemy.position() - enemyBefore).magnitude(), 2 * kSphereRadius);
    EXPECT_TRUE(fighter.body->isAliveNormal());
}

INSTANTIATE_TEST_SUITE_P(Cases, ARevivedCreature,
                         testing::Values(RevivalCase{eCreatureType::Zwi, eCreatureType::Zwi, 3},
                                         RevivalCase{eCreatureType::Zwi, eCreatureType::Mitten, 3},
                                         RevivalCase{eCreatureType::Mecha, eCreatureType::Tasmanian, 3},
                                         RevivalCase{eCreatureType::Blue, eCreatureType::Deer, 1.5f}));

/// A corpse meets nothing, so the mate who revives it may stand in the very space that it comes back to.
struct MateRevivalCase {
    eCreatureType revived;
    // At 0 the mate stands right in the corpse's place.
    float mateAhead;  ///< units
};

class ACreatureRevivedInsideItsMate : public CreatureTest, public testing::WithParamInterface<MateRevivalCase> {};

TEST_P(ACreatureRevivedInsideItsMate, ComesBackWithoutTearingEither) {
    const Fighter fighter = EnterSettled(GetParam().revived);
    // It dies on its back, so that the recovery also has to turn it over inside the mate.
    TurnOver(fighter);
    fighter.body->Kill();
    Play(3);
    const Fighter mate = EnterSettled(eCreatureType::Hair, {0, 0, GetParam().mateAhead}, 90);
    fighter.body->StartRecover(false);

    float worstGap = 0;
    float fastest = 0;
    float mateFastest = 0;
    for (int step = 0; step < 150; ++step) {
        RunSteps(1);
        // The gap is the worst in the whole simulation, so it covers the joints of both creatures.
        worstGap = std::max(worstGap, Physics::stats().worstJointGap);
        fastest = std::max(fastest, fighter.velocity().magnitude());
        mateFastest = std::max(mateFastest, mate.velocity().magnitude());
    }
    EXPECT_LT(worstGap, 0.05f);
    EXPECT_LT(fastest, 8);
    EXPECT_LT(mateFastest, 8);
}

// Four kinds are each revived with the mate at 0, 1 and 2 units, from full overlap to a partial
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ACreatureRevivedInsideItsMate,
    testing::Values(MateRevivalCase{eCreatureType::Zwi, 0}, MateRevivalCase{eCreatureType::Zwi, 1},
                    MateRevivalCase{eCreatureType::Zwi, 2}, MateRevivalCase{eCreatureType::Asahi, 0},
                    MateRevivalCase{eCreatureType::Asahi, 1}, MateRevivalCase{eCreatureType::Asahi, 2},
                    MateRevivalCase{eCreatureType::Mecha, 0}, MateRevivalCase{eCreatureType::Mecha, 1},
                    MateRevivalCase{eCreatureType::Mecha, 2}, MateRevivalCase{eCreatureType::Deer, 0},
                    MateRevivalCase{eCreatureType::Deer, 1}, MateRevivalCase{eCreatureType::Deer, 2}));

TEST_F(CreatureTest, AHeldBoostDrainsStaminaAndThenHurts) {
    const Fighter machine = EnterSettled(eCreatureType::Mecha);
    machine.input->walk = Vector3::forward;
    machine.input->dashes = true;

    Play(1);
    // For the first second the boost is paid from stamina alone. After five it is empty, and the
    // boost goes on at the price of damage.
    EXPECT_EQ(machine.body->damageCount(), 0);
    Play(4);
    EXPECT_TRUE(machine.legs->isDash());
    EXPECT_EQ(machine.posture->bodyStamina(), 0);
    EXPECT_GT(machine.body->damageCount(), 5);
}

TEST_F(CreatureTest, ADeersSkullTurnedHalfRoundOnItsNeckIsTurnedBackWithinAStep) {
    const Fighter deer = EnterSettled(eCreatureType::Deer);
    const Ref<RigidBody> skull = deer.body->transform().Find("Skull")->GetComponent<RigidBody>();
    // The skull's rotation is taken relative to the shell, so a turn of the whole creature does
    // not count as a turn of the neck.
    const Quaternion seated = deer.body->mainRigidbody()->rotation().inverse() * skull->rotation();
    // As a spin of the shell tore it round, with both antlers hanging from it.
    skull->transform().SetRotation(skull->rotation() * Quaternion::AngleAxis(175, Vector3::up));
    // One step must bring the skull from 175 degrees off to less than 11, and the joints must hold
    // together in the second after it.
    Play(Time::kStepSeconds);
    EXPECT_LT(Angle(deer.body->mainRigidbody()->rotation().inverse() * skull->rotation(), seated), 11);
    EXPECT_LT(WorstJointGapWithin(1), 0.1f);
}

TEST_F(CreatureTest, AGiantStandsWithoutBouncing) {
    const Ref<SceneObject> original = LoadTemplate("creatures/fighters/zwi/battle");
    // The template itself is doubled, and before the creature enters, so that the creature is
    // built at that size.
    original->transform().SetLocalScale(Vector3::one * 2);
    const Fighter giant = EnterSettled(eCreatureType::Zwi, {0, 1.6f, 0});
    Play(3);
    // The wait is meant to run out: true would mean that the standing creature moved faster than
    // 0.2 units a second.
    EXPECT_FALSE(PlayUntil([&] { return giant.velocity().magnitude() > 0.2f; }, 2));
    EXPECT_FALSE(giant.posture->touchOnGround());
}

TEST_F(CreatureTest, TheDownTesterFindsTheDamageAtWhichACreatureFallsByItself) {
    const Fighter fighter = Enter(eCreatureType::Zwi);
    // The creature is switched off before it is handed to the tester as a child, so it does not
    // act on its own in the meantime.
    fighter.body->object().SetActive(false);
    RunFrames(2);
    fighter.body->transform().SetParent(Make<DownTester>()->transform());

    // The tester reports a fall in the log, so its first such line tells that the damage can be
    // read.
    ASSERT_TRUE(RunUntil([&] { return CountLogged(" Down:") == 1; }));
    EXPECT_NEAR(fighter.body->damageCount(), 140, 30);
}

}  // namespace
}  // namespace zentrox
