/*
 * Checks how tuning records turn into masses, torques and prices, and how those numbers then drive
 * bodies. The first tests parse small JSON records and compare the derived values by hand
 * arithmetic. Two more run a live scene, to see joints and chains follow the tuning. The posture
 * tests need no scene: each fills the inputs of a BodyControllerJob, calls DeriveRatios and then
 * Execute, and reads the outputs.
 */
#include "creatures/body/body_controller_job.h"
#include "creatures/joints/physics_rotation_syncer.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_tables.h"
#include "creatures/tuning/unit_param_obj.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

// Builds an asset straight from JSON text, with no file behind it. Fields that the text leaves out
// keep the defaults of T, and several expectations below count on those defaults.
template <class T>
AssetRef<T> Parse(std::string_view json) {
    const auto asset = std::make_shared<T>();
    asset->ReadFields(Json::Parse(json));
    return asset;
}

TEST(Tuning, MassesCombineTheRecordsFactorsWithTheBattles) {
    // The returned asset is dropped, yet its factors count below: reading a BattleParam is enough
    // to put it in force for the records.
    Parse<BattleParam>(R"({"_massMultiplyAll": 0.4, "_massMultiplyRatioLeg": 0.5})");
    const auto record = Parse<PCParameter>(R"({"m_LegMass": [1, 2, 3], "_massMultiplyArms": 2})");
    // The body counts 10 * 0.4 = 4. The limbs count 70 * 0.2 = 14, where 0.2 is the overall 0.4
    // times the leg ratio 0.5. Together that is 18.
    EXPECT_FLOAT_EQ(record->massSum(), 10 * 0.4f + (20 + 20 + 30) * 0.2f);

    // Overwrites the named field alone, so the limbs stay as they were. sumMass leaves the
    // battle's factors out: 12 for the body and 35 for the limbs, half of the 70 above.
    FromJsonOverwrite(R"({"_bodyMass": 12})", *record);
    EXPECT_FLOAT_EQ(record->sumMass(), 12 + 35);
}

TEST(Tuning, ShortTablesFallBack) {
    const auto table = Parse<ParameterTable>(R"({"_data": [{"_creature": "Mud", "_parameter": {
        "_legTorque": [1, 2, 3, 4], "_torqueMultiplyLegs": 10, "_legTorqueMod": [{"_index": 1, "_legTorque": [7]}],
        "_handTypes": ["Inner"]}}]})");
    ASSERT_EQ(table->GetData(eCreatureType::Zwi), nullptr);
    const PCParameter& record = *table->GetData(eCreatureType::Mud)->_parameter;

    // The second argument picks the override list. List 1 has 7 for entry 0, so 7 * 10 = 70. It
    // has nothing for entry 3, which falls back to the base table: 4 * 10 = 40.
    EXPECT_EQ(record.GetLegTorque(0, 1), 70);
    EXPECT_EQ(record.GetLegTorque(3, 1), 40);
    // No override has index 2, so the base table serves: 1 * 10. Entry 4 lies past its end and
    // falls back to the first entry, again 10.
    EXPECT_EQ(record.GetLegTorque(0, 2), 10);
    EXPECT_EQ(record.GetLegTorque(4, 2), 10);
    eHandType hand{};
    // Only one hand type is listed, so asking for index 1 still succeeds and yields that one.
    EXPECT_TRUE(record.GetHandType(hand, 1));
    EXPECT_EQ(hand, eHandType::Inner);
}

TEST(Tuning, AnEnemyTakesWhatItLacksFromItsBasesAndIsPricedByIt) {
    // The flags sit two bases up, so the lookup has to go on through a base that does not have
    // them either.
    const auto enemy = Parse<UnitParamObj>(R"({"_unitParam": {"_strengce": 0},
        "_baseParam": {"_baseParam": {"_aiLevel": 2, "_aiFlags": "Guard"}}})");
    EXPECT_EQ(enemy->aiFlags(), AI_FLAGS::Guard);
    EXPECT_EQ(enemy->souls(), 528 + 100);
    // A price of 0 that is written out counts as a price, and is not taken for a missing one to be
    // worked out.
    EXPECT_EQ(Parse<UnitParamObj>(R"({"_souls": 0})")->souls(), 0);
    EXPECT_EQ((UnitParam{._strengce = 1.1f, ._endurance = 5}.GetSoulLevel(0)), 2);
}

TEST_F(CreatureTest, SpringsFollowTheMassWhichNeverFallsBelowAFifth) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<RigidBody> hip = fighter.legs->GetLeg(0, 0)->bodies().front();
    // Reads the joint's settings anew on each call, so the same lambda serves before and after the
    // mass changes.
    const auto spring = [&] { return hip->GetComponent<Joint>()->settings().angularXDrive.spring; };
    const float fullMass = hip->mass();
    const float fullSpring = spring();

    // Asks for a tenth, below the floor of a fifth, so the hip must end at 0.2 of its mass. The
    // step after it lets the change reach the body and its joint.
    fighter.body->paramH()->SetApplyMass(0.1f);
    RunSteps(1);
    EXPECT_FLOAT_EQ(hip->mass(), fullMass * 0.2f);
    // Below a mass of 1 the spring goes with its root.
    EXPECT_FLOAT_EQ(spring(), fullSpring / fullMass * std::sqrt(hip->mass()));
}

TEST_F(EngineTest, AChainCopiesItsTargetsOutsideABattleAndFollowsByTorqueWhenForced) {
    Parse<BattleParam>(R"({"_syncForceTorque": 5})");
    const auto chain = Spawn(R"({"components": {"PhysicsRotationSyncerSimple": {
        "_bodies": ["Link"], "_targets": ["Target"], "_gravityMode": "None"}}, "children": {
        "Target": {"rotation": [0, 40, 0]},
        "Link": {"components": {"RigidBody": {"angularDrag": 20}, "SphereCollider": {}}}}})")
                           ->GetComponent<PhysicsRotationSyncerSimple>();
    const Ref<RigidBody> link = chain->bodies().front();
    const Ref<Transform> target = chain->targets().front();
    RunFrames(2);
    // Without a battle the link is kinematic: its rotation is written, not simulated, hence the
    // tight 0.1 tolerance.
    EXPECT_TRUE(link->isKinematic());
    EXPECT_LT(Angle(link->transform().rotation(), target->rotation()), 0.1f);

    target->SetEulerAngles({20, 0, 0});
    // Forcing physics makes the link dynamic again, so it has to be turned by torque and needs
    // time. The drag of 20 in its JSON damps the swing, and the tolerance is wider.
    chain->SetSyncMode(SyncMode::ForcePhysics);
    RunSeconds(2);
    EXPECT_FALSE(link->isKinematic());
    EXPECT_LT(Angle(link->rotation(), target->rotation()), 1);
}

TEST(Posture, DamageCostsControlOnlyOnceTheCreatureIsWinded) {
    // At full stamina 0.8 damage costs only 0.3, and winded it costs 0.8. Held aloft, 0.4 costs as
    // much as 0.8 does on the ground. Past 1 the loss fits a square: damage 1 with half the
    // control missing gives 1.5 * 1.5 = 2.25, and 4 gives 16, while the weight shift stops at 5.
    // Being hyper cancels both.
    const struct {
        float damage, controlRatio, stamina;
        bool isHeldAloft, isHyper;
        float controlLost, weightShift;
    } cases[] = {
        {0.8f, 1, 1, false, false, 0.3f, 0},   {0.8f, 1, 0.5f, false, false, 0.8f, 0.4f},
        {0.4f, 1, 0, true, false, 0.8f, 0.4f}, {1, 0.5f, 0, false, false, 2.25f, 2.25f},
        {4, 1, 0, false, false, 16, 5},        {4, 1, 0, false, true, 0, 0},
    };
    for (const auto& [damage, controlRatio, stamina, isHeldAloft, isHyper, controlLost, weightShift] : cases) {
        BodyControllerJob job;
        // Pitched up by a single degree, just enough to lean backwards, which is why the shift is
        // expected along negative z.
        job.update = {._transform_rotation = Quaternion::Euler(-1, 0, 0),
                      .controlRatio = controlRatio,
                      .body_isHyper = isHyper,
                      .body_isCollided = isHeldAloft,
                      .body_damageRatio = damage,
                      .bodyStamina = stamina};
        job.DeriveRatios();
        job.Execute();
        EXPECT_NEAR(job.update.controlTorqueDamageRatio, controlLost, 1e-4f);
        EXPECT_EQ(job.update.isControlTorqueActive, controlLost < 1);
        EXPECT_NEAR(job.outputs.CenterOfMass.z, -weightShift, 0.01f);
    }
}

TEST(Posture, ALessonCanLeadWhereTirednessDragsTheWeight) {
    // Tired and rolled onto its side, a creature's weight goes back towards the side it leans to, unless it is led.
    const struct {
        // The shift takes its direction from the lead and its length from the damage ratio of 0.8,
        // whatever way the body is rolled.
        Vector3 led, shift;
    } cases[] = {{Vector3::back, Vector3::back * 0.8f}, {Vector3::up, Vector3::up * 0.8f}};
    for (const auto& [led, shift] : cases) {
        BodyControllerJob job;
        job.update = {._transform_rotation = Quaternion::Euler(0, 0, 30),
                      .body_damageRatio = 0.8f,
                      .bodyStamina = 0,
                      ._tiredVectorOverride = led};
        job.DeriveRatios();
        job.Execute();
        EXPECT_THAT(job.outputs.CenterOfMass, IsNear(shift));

        // A zero vector means that nothing leads. Execute reads the override itself, so it is
        // enough to run it again on the ratios already derived.
        job.update._tiredVectorOverride = {};
        job.Execute();
        EXPECT_GT(std::abs(job.outputs.CenterOfMass.x), 0.1f) << "let go, it leans its own way again";
    }
}

TEST(Posture, TheRightingTorqueGrowsWithTheTiltAndActsInTheBodysOwnAxes) {
    // Half the gain for each degree off the legs' normal: reared up by 60 degrees, 90 about the body's own x.
    const struct {
        const char* what;
        Vector3 euler;
        float stamina, damage;
        LegState legs;
        bool isDown;
        Vector3 torque;
    } cases[] = {
        {"reared up", {-60, 0, 0}, 1, 0, LegState::WALK, false, {90, 0, 0}},
        {"reared up, facing sideways", {-60, 90, 0}, 1, 0, LegState::WALK, false, {90, 0, 0}},
        {"reared up, winded and hurt", {-60, 0, 0}, 0.5f, 0.5f, LegState::WALK, false, {45, 0, 0}},
        {"leaning on its side", {0, 0, 30}, 1, 0, LegState::WALK, false, {0, 0, -30}},
        {"leaning on its side in a dash", {0, 0, 30}, 1, 0, LegState::DASH, false, {0, 0, -45}},
        {"lying counted", {-60, 0, 0}, 1, 0, LegState::WALK, true, {}},
    };
    for (const auto& [what, euler, stamina, damage, legs, isDown, torque] : cases) {
        SCOPED_TRACE(what);
        BodyControllerJob job;
        // With half the gain per degree, 60 degrees about x give 0.5 * 3 * 60 = 90 and 30 about z
        // give 0.5 * 2 * 30 = 30. The y gain is far larger, so a mix-up of axes would stand out.
        job.param._bodyTorque = {3, 30, 2};
        job.update._transform_rotation = Quaternion::Euler(euler);
        job.update.bodyStamina = stamina;
        job.update.body_damageRatio = damage;
        job.update._legControllerState = legs;
        job.update.body_isLoserCounting = isDown;
        job.DeriveRatios();
        job.Execute();
        EXPECT_THAT(job.outputs.ControlTorque, IsNear(torque, 0.01f));
    }
}

TEST(Posture, TheWalkingForceDrivesHarderAgainstTheMotionAndRestsWhileADashGathers) {
    // Under standard gravity every push is 9.81 / 1.6 of the body's acceleration.
    constexpr float kGravityFactor = 9.81f / 1.6f;
    const struct {
        const char* what;
        float wish;
        Vector3 velocity;
        LegState legs;
        float force;
    } cases[] = {
        {"setting off", 1, {}, LegState::WALK, 45 * kGravityFactor},
        {"gathering for a dash", 1, {}, LegState::PREPARE_DASH, 0},
        // Full drive sixfold against the motion, and as much again as the motion is turned away from it.
        {"sliding back while asking for a little ahead", 0.2f, Vector3::back, LegState::WALK,
         (6 * 45 + 2 * 45) * kGravityFactor},
        {"backing away on purpose", -0.5f, Vector3::back, LegState::WALK, -6 * 22.5f * kGravityFactor},
    };
    // The expected forces are multiples of gravity, which is global, so it is set here instead of
    // being taken as some other test left it.
    Physics::SetGravity({0, -9.81f, 0});
    for (const auto& [what, wish, velocity, legs, force] : cases) {
        SCOPED_TRACE(what);
        BodyControllerJob job;
        job.param._bodyAccel = {45, 0, 45};
        job.update._rigidbody_velocity = velocity;
        job.update.forceRatio = Vector3::forward * wish;
        job.update._legControllerState = legs;
        job.DeriveRatios();
        job.Execute();
        EXPECT_THAT(job.outputs.WForce, IsNear(Vector3::forward * force, 0.01f));
        EXPECT_EQ(job.outputs.DashForce, Vector3::zero);
    }
}

TEST(Posture, StrugglingWeakensWithEachFall) {
    // The first entry spells out the pair type that the bare braces after it convert to. The share
    // is 1 at the first fall, a third at the third, and nothing at the fourth or sixth.
    for (const auto& [downs, share] : {std::pair{1.0f, 1.0f}, {3, 1 / 3.0f}, {4, 0}, {6, 0}}) {
        BodyControllerJob job;
        job.param._bodyTorque = {20, 0, 0};
        job.update = {._transform_rotation = Quaternion::Euler(0, 0, 180),
                      .body_isLoserCounting = true,
                      ._isStayGround = true,
                      .struggleDownCount = downs,
                      ._input_struggleCenterOfMass = Vector3::down,
                      ._input_StruggleTorque = Vector3::right};
        job.DeriveRatios();
        job.Execute();
        EXPECT_THAT(job.outputs.WTorque, IsNear(Vector3::right * share));
        // The weight moves by up to 3 along the input: 3 at the first fall, 3 / 3 = 1 at the
        // third.
        EXPECT_THAT(job.outputs.CenterOfMass, IsNear(Vector3::down * 3 * share));
    }
}

}  // namespace
}  // namespace zentrox
