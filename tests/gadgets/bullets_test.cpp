/*
 * Covers two projectiles: Bullet, checked for how long it lives and whether it hits at speed, and
 * BulletFloater, an orb that goes from Idle to Attacking and back. The orb is launched either by
 * calling Attack or by handing OnContactBegin a touch built by hand, which leaves the physics out
 * of the question of who may launch it. The side given at launch decides whether the orb goes at
 * all and which material it wears, and it is cleared again when the orb settles.
 */
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "gadgets/guns/bullet.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

class Bullets : public GadgetTest {
protected:
    // Without gravity the orb hangs where it is put. The default place is 3 units up and 6 ahead
    // of the origin, out of reach of a fighter standing there, so the touches made by hand are the
    // ones that count.
    Ref<BulletFloater> MakeOrb(Vector3 position = {0, 3, 6}) {
        const Ref<SceneObject> orb = Spawn(R"({
            "components": {
                "RigidBody": {"useGravity": false},
                "SphereCollider": {"radius": 0.5},
                "MeshRenderer": {},
                "BulletFloater": {"_lods": ["."], "_canDefend": "Reflect", "_attackType": "Enter",
                                  "_defaultMaterial": "materials/particles/beam",
                                  "_attackMaterials": ["materials/particles/spark", "materials/particles/fire"]}}})");
        orb->transform().SetPosition(position);
        return orb->GetComponent<BulletFloater>();
    }

    /// A touch of the orb by that part, as the physics would report it.
    static Collision TouchBy(const BulletFloater& orb, Ref<RigidBody> part) {
        Collision touch;
        touch.ownCollider = orb.GetComponent<Collider>();
        touch.ownBody = orb.rigidbody();
        touch.otherBody = part;
        // The part needs a collider on itself or below it for the touch to be complete.
        touch.otherCollider = part->GetComponentInChildren<Collider>();
        touch.otherObject = part->object();
        touch.pointCount = 1;
        touch.points[0].point = orb.transform().position();
        touch.points[0].normal = Vector3::up;
        return touch;
    }
};

TEST_F(Bullets, ABulletLivesItsLifetimeFromTheLastKeepAlive) {
    const auto make = [&](float lifetime) {
        return Spawn(R"({"components": {"RigidBody": {}, "Bullet": {"lifeTime": )" + std::to_string(lifetime) + "}}}")
            ->GetComponent<Bullet>();
    };
    // A lifetime of 0 means no limit: this bullet is still there after 0.8 + 0.8 + 0.4 + 10 = 12
    // seconds.
    const Ref<Bullet> lasting = make(0);
    const Ref<Bullet> brief = make(1);
    Play(0.8f);
    // Restarts the one-second life at 0.8. The bullet therefore outlives 1.6 seconds, and at 2.0,
    // which is 1.2 after this call, it is gone.
    brief->KeepAlive();
    Play(0.8f);
    EXPECT_TRUE(brief);
    Play(0.4f);
    EXPECT_FALSE(brief);
    Play(10);
    EXPECT_TRUE(lasting);
}

TEST_F(Bullets, AFastSmallBulletMeetsTheShellInItsPath) {
    const Fighter target = EnterSettled(eCreatureType::Zwi, {0, 0, 20}, 180, eTEAM_ID::P1);
    // At 240 units a second the ball covers its own width of 0.2 in under a millisecond, so a test
    // of overlap at the end of each step could miss the shell altogether.
    for (const float speed : {60.0f, 240.0f}) {
        // Read anew for each shot, because both strike the same target and the damage of the first
        // one stays.
        const float before = target.body->damageCount();
        const Ref<SceneObject> shot = Spawn(R"({"layer": 11, "components": {
            "RigidBody": {"useGravity": false, "mass": 0.2}, "SphereCollider": {"radius": 0.1},
            "Bullet": {"_attackType": "Enter", "_attackMass": 2, "_sharpNess": 1, "_teamId": "P0", "lifeTime": 2}}})");
        // Starts 12 units short of the target, which takes 0.2 seconds at the lower speed and 0.05
        // at the higher, both well within the half second played.
        shot->transform().SetPosition(target.body->centerPos() - Vector3{0, 0, 12});
        shot->GetComponent<RigidBody>()->SetVelocity(Vector3::forward * speed);
        Play(0.5f);
        EXPECT_GT(target.body->damageCount(), before) << speed;
    }
}

TEST_F(Bullets, AnOrbOfNoSideIsNeverLaunched) {
    const Ref<BulletFloater> orb = MakeOrb();
    orb->Attack(Vector3::forward, eTEAM_ID::UNDEF);
    EXPECT_EQ(orb->State(), BulletFloater::eState::Idle);
    orb->Attack(Vector3::forward, eTEAM_ID::P1);
    EXPECT_EQ(orb->State(), BulletFloater::eState::Attacking);
    // P1 wears the second entry of _attackMaterials.
    EXPECT_EQ(orb->GetComponent<Renderer>()->sharedMaterial()->id(), "materials/particles/fire");
}

TEST_F(Bullets, OnlyAPunchingOrGuardingArmLaunchesAnOrbForItsSide) {
    const Fighter fighter = EnterSettled(eCreatureType::Zwi);
    const Ref<PhysicsRotationSyncerArm> arm = fighter.arms->GetArmPhysics(0);
    const Ref<BulletFloater> orb = MakeOrb();
    orb->OnContactBegin(TouchBy(*orb, arm->lastBody()));
    EXPECT_EQ(orb->State(), BulletFloater::eState::Idle) << "the arm neither guards nor punches";

    // The one thing that differs between the two touches, so it alone accounts for the launch.
    arm->PunchingAttack = true;
    orb->OnContactBegin(TouchBy(*orb, arm->lastBody()));
    EXPECT_EQ(orb->State(), BulletFloater::eState::Attacking);
    EXPECT_EQ(orb->teamId(), eTEAM_ID::P0);
}

TEST_F(Bullets, ALaunchedOrbSpeedsUpForHalfASecondAndSettlesAfterFive) {
    const Ref<BulletFloater> orb = MakeOrb();
    Play(0.1f);
    // Any drift from before is removed, so that the speed measured below comes from the launch
    // alone.
    orb->rigidbody()->SetVelocity(Vector3::zero);
    orb->Attack(Vector3::forward, eTEAM_ID::P0);
    Play(0.5f);
    // A gain of 20 units a second in each second, kept up for half a second, gives 10.
    EXPECT_NEAR(orb->rigidbody()->velocity().z, 20 * 0.5f, 1.5f);
    // Brings the time since launch to 4.9 seconds, just short of the five; the next 0.2 go past
    // it.
    Play(4.4f);
    EXPECT_EQ(orb->State(), BulletFloater::eState::Attacking);
    Play(0.2f);
    EXPECT_EQ(orb->State(), BulletFloater::eState::Idle);
    EXPECT_EQ(orb->teamId(), eTEAM_ID::UNDEF);
}

}  // namespace
}  // namespace zentrox
