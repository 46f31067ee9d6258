#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/scene/object_builder.h"
#include "framework/physics/layer_util.h"
#include "framework/util/object_extensions.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

constexpr int kRight = 1;

class ClawHold : public CreatureTest {
protected:
    /// A loose body as light as a small creature's leg, floating at `point`, that a claw can bite. Its transform trails
    /// the simulation through the frame, as a creature's links do.
    Ref<RigidBody> FloatLimb(Vector3 point) {
        // A body of its own below the creature's, which keeps the creature from gaining speed too fast.
        const Ref<SceneObject> rival = Spawn(R"({"components": {
            "RigidBody": {"useGravity": false, "frozenAxes": "All"}, "SphereCollider": {"radius": 0.1},
            "CreatureBody": {}, "ParameterHolder": {"_teamId": "P1", "_parametor": {}}},
            "children": {"Limb": {"components": {
                "RigidBody": {"useGravity": false, "mass": 1.4, "interpolate": true},
                "SphereCollider": {"radius": 0.12}}}}})");
        rival->transform().SetPosition(point + Vector3::up * 20);
        const Ref<RigidBody> limb = rival->transform().Find("Limb")->object().GetComponent<RigidBody>();
        limb->transform().SetPosition(point);
        RunFrames(1);
        return limb;
    }

    static Ref<Transform> Jaw(const Fighter& fighter, std::string_view name) {
        return FindByName(fighter.arms->GetArmPhysics(kRight)->transform(), name);
    }

    /// The claw's hold on that body; none when it holds something else or nothing.
    static Ref<Joint> HoldOn(const Fighter& fighter, Ref<RigidBody> held) {
        const Ref<RigidBody> claw = fighter.arms->GetArmPhysics(kRight)->mainRigidbody();
        for (const Ref<Joint>& joint : claw->GetComponents<Joint>()) {
            if (joint->connectedBody() == held) {
                return joint;
            }
        }
        return nullptr;
    }
};

TEST_F(ClawHold, ALimbCaughtInFlightIsHeldWhereTheSimulationHasIt) {
    // A claw catches during the frame, while a moving limb is shown up to a step behind where the simulation has it.
    // How far behind depends on where in the step the frame falls, and so on how far the limb has to fly.
    float place = 0;
    for (const float lead : {0.9f, 1.0f}) {
        const Fighter fighter = EnterSettled(eCreatureType::Mud, {place += 50, 0, 0});
        const Ref<AttackSensorScissor> claw = fighter.arms->GetAttackSensorScissor(kRight);
        const Ref<RigidBody> clawBody = fighter.arms->GetArmPhysics(kRight)->mainRigidbody();
        fighter.input->arms[kRight].bites = true;
        Play(0.2f);

        const Transform& tip = *Jaw(fighter, "JawTip");
        constexpr float kSpeed = 47;  // units a second, as a swung claw meets a limb
        const Ref<RigidBody> limb = FloatLimb(tip.position() - tip.forward() * 0.4f + tip.right() * lead);
        limb->SetVelocity(-tip.right() * kSpeed);
        ASSERT_TRUE(PlayUntil([&] { return claw->catching(); }, 0.2f)) << "lead " << lead;
        const Ref<Joint> joint = HoldOn(fighter, limb);
        ASSERT_TRUE(joint) << "lead " << lead;
        const JointSettings& hold = joint->settings();
        const float opened =
            Distance(clawBody->SimulatedPoint(hold.anchor), limb->SimulatedPoint(hold.connectedAnchor));
        EXPECT_LT(opened, 0.01f) << "lead " << lead;

        EXPECT_LT(WorstJointGapWithin(0.1f), 0.05f) << "lead " << lead;
    }
}

TEST_F(ClawHold, ABlastThatShovesAClawsHolderOntoTheFloorDoesNotPullItsHoldOnAHeavyShellOpen) {
    constexpr float kBlastHeight = 0.3f;  ///< over the holder's shell, where a grenade went off beside a hold
    constexpr float kMostOpen = 0.02f;    ///< units; a blast that pressed the holder into the floor opened it by 0.1
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Transform& tip = *Jaw(fighter, "JawTip");
    const Fighter rival = Enter(eCreatureType::Fidller, {tip.position().x, 0, tip.position().z + 1}, 180, eTEAM_ID::P1);
    Play(0.5f);
    const Ref<AttackSensorScissor> claw = fighter.arms->GetAttackSensorScissor(kRight);
    const Ref<RigidBody> clawBody = fighter.arms->GetArmPhysics(kRight)->mainRigidbody();
    // Its shell weighs some fifty of the claw's links.
    const Ref<RigidBody> shell = rival.body->object().GetComponent<RigidBody>();
    fighter.input->arms[kRight].bites = true;
    fighter.input->target = rival.body->transform();
    ASSERT_TRUE(PlayUntil([&] { return claw->catching(); }, 1.5f));
    const Ref<Joint> hold = HoldOn(fighter, shell);
    ASSERT_TRUE(hold) << "it holds the shell";
    Play(0.1f);

    // The rival's own team's blast: it shoves the holder alone, down onto the floor and away from the shell.
    Instantiate(LoadTemplate("effects/explosion"), fighter.position() + Vector3::up * kBlastHeight,
                Quaternion::identity)
        ->SetLayer(Layer::kP1Explosion);
    float widest = 0;
    for (int step = 0; step < 40; ++step) {
        RunSteps(1);
        ASSERT_TRUE(claw->catching()) << "step " << step;
        widest = std::max(widest, Distance(clawBody->SimulatedPoint(hold->settings().anchor),
                                           shell->SimulatedPoint(hold->settings().connectedAnchor)));
    }
    EXPECT_LT(widest, kMostOpen);
}

}  // namespace
}  // namespace zentrox
