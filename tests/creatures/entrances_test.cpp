/*
 * Plays the ways in which a creature enters the arena, then the dragon that drops its rider and
 * fetches it back. The entrance tests describe a stage in JSON, and EnterBy runs the entrance
 * template found there on a fresh fighter. The dragon tests share one small dragon: SetMaster
 * begins a drop that ends in Idle, and from Idle a low rider with little damage sets off
 * SaveTarget, Riseup, Return and Droping, back to Idle. Damage therefore serves as the switch with
 * which a test holds back or releases a rescue.
 */
#include "battle/campaign/campaign_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/entrances/creature_starter.h"
#include "creatures/entrances/dragon.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "framework/math/math.h"
#include "gadgets/disposed_gadget.h"
#include "gadgets/gadget.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

class EntranceTest : public CreatureTest {
protected:
    /// The inactive template named "Entrance", among the children of a stage object.
    Ref<CreatureStarter> Stage(const std::string& children) {
        const Ref<SceneObject> stage = Spawn(R"({"children": )" + children + "}");
        return stage->transform().Find("Entrance")->GetComponent<CreatureStarter>();
    }

    Fighter EnterBy(Ref<CreatureStarter> entrance, Vector3 position = {}) {
        entrance->SpawnPositionMod(position);
        const Fighter fighter = Enter(eCreatureType::Zwi, position);
        RunFrames(3);
        // The creature has had three frames to start by now. The template is inactive and so is
        // its copy, which has to be switched on by hand.
        Instantiate(entrance, fighter.body->lookTarget())->object().SetActive(true);
        RunFrames(1);
        return fighter;
    }

    // Compares the whole set of frozen axes, so a body with further axes frozen, or with none,
    // doesn't count as held.
    static bool IsHeld(const Fighter& fighter) {
        return fighter.body->mainRigidbody()->frozenAxes() == FrozenAxes::RotationX;
    }
};

TEST_F(EntranceTest, TheGlowFadesInASecondAndTheStagesGadgetIsTakenUp) {
    const Fighter fighter = EnterBy(Stage(R"({
        "Rack": {"position": [9, 1, 0], "components": {"DisposedGadget": {"_gadget": "Sword"}}},
        "Entrance": {"active": false,
                     "components": {"CreatureStarterEquip": {"_disposedGadget": "Rack", "_right": 1}}}})"));
    const AssetRef<Material> shell = fighter.body->GetComponent<Renderer>()->sharedMaterial();

    Play(0.5f);
    EXPECT_TRUE(IsHeld(fighter));
    EXPECT_NEAR(shell->GetColor("_EmissionColor").r, 1.4f, 0.15f);

    // Brings the total to 1.1 seconds, just past the end of the fade.
    Play(0.6f);
    EXPECT_FALSE(IsHeld(fighter));
    EXPECT_EQ(shell->GetColor("_EmissionColor").r, 0);
    EXPECT_TRUE(PlayUntil([&] { return static_cast<bool>(fighter.arms->GetGadget(1)); }, 2));
}

TEST_F(EntranceTest, ABuriedCreatureRisesToTheHeightOfTheEffect) {
    const Ref<CreatureStarter> entrance = Stage(R"({
        "Dust": {"active": false, "position": [0, 3, 0],
                 "components": {"ParticleEmitter": {"loop": true}, "ParticleController": {}}},
        "Entrance": {"active": false, "components": {"CreatureStarterUnderGround": {"_effects": "Dust"}}}})");
    EXPECT_FALSE(entrance->needCast());
    const Fighter fighter = EnterBy(entrance, {7, 0, 0});
    // The creature starts below ground and rises at 5 per second to the effect's height of 3. From
    // -7, for example, the depth would be 10 and the rise would take 2 seconds: still held at 1.8,
    // free at 2.2.
    const float depth = 3 - fighter.position().y;

    Play(depth / 5 - 0.2f);
    EXPECT_TRUE(IsHeld(fighter));
    Play(0.4f);
    EXPECT_FALSE(IsHeld(fighter));

    Play(2);
    EXPECT_GT(fighter.position().y, 0);
    EXPECT_NEAR(fighter.position().x, 7, 1);
}

TEST_F(EntranceTest, TheDragonsRiderStartsAtItsJoint) {
    const Fighter fighter = EnterBy(Stage(R"({
        "Dragon": {"components": {"Dragon": {"_joint": "Saddle"}},
                   "children": {"Saddle": {"position": [20, 30, 0],
                                           "components": {"RigidBody": {"kinematic": true}, "SixAxisJoint": {}}}}},
        "Entrance": {"active": false, "components": {"CreatureStarterDragon": {"_dragon": "Dragon"}}}})"));
    // EnterBy was given the origin, so only the entrance can have brought the fighter up here.
    EXPECT_THAT(fighter.position(), IsNear(Vector3(20, 30, 0), 4));
    EXPECT_EQ(Scenes::Find<Dragon>()->master(), fighter.body);
}

/// A dragon that circles 6 from the axis, with a wall, that counts anything below 5 as falling.
class DragonTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        dragon = Spawn(R"({"position": [0, 4, 0],
            "components": {"Dragon": {"_dragon": "Model", "_joint": "Saddle", "_safeWall": "Wall", "_safeAltutude": 5,
                                      "_dropHeight": 3, "_releaseHeight": 4}},
            "children": {"Wall": {"components": {"BoxCollider": {"enabled": false, "center": [0, 40, 0]}}},
                         "Model": {"rotation": [0, 90, 0], "children": {"Saddle": {"position": [6, 0, 0],
                             "components": {"RigidBody": {"kinematic": true}, "SixAxisJoint": {}}}}}}})")
                     ->GetComponent<Dragon>();
        // The wall's box is the only collider below the dragon, so the search by type finds it
        // even though it starts disabled.
        wall = dragon->GetComponentInChildren<Collider>();
    }
    void TearDown() override {
        // The difficulty is static and would otherwise carry over into the tests that follow.
        CampaignManager::SetDifficulty(0);
        CreatureTest::TearDown();
    }

    /// Drops in a rider too battered to rescue, and runs until the dragon has turned back to circling.
    Fighter Ride() {
        const Fighter rider = EnterSettled(eCreatureType::Zwi, {6, 0, 0});
        // A creature standing on the floor is already below the safe altitude of 5, so without
        // this damage the dragon would dive for it as soon as it is idle. Tests lower the damage
        // afterwards to allow the rescue.
        rider.body->SetDamageCount(1000);
        dragon->SetMaster(rider.body);
        EXPECT_TRUE(PlayUntil([&] { return dragon->state() == Dragon::eState::Idle; }, 8));
        return rider;
    }

    Ref<Dragon> dragon;
    Ref<Collider> wall;
};

TEST_F(DragonTest, CirclesSlowlyWhileItDropsAndFastWhileItDives) {
    Play(0.5f);
    // Without a rider it turns 60 degrees per second. During the drop below that falls to 6 per
    // second, or 3 in half a second, and in the dive it rises to 6 per step, or 30 in five steps.
    EXPECT_NEAR(dragon->rotY(), -30, 1.5f);

    const Fighter rider = EnterSettled(eCreatureType::Zwi, {6, 0, 0});
    rider.body->SetDamageCount(1000);
    dragon->SetMaster(rider.body);
    float before = dragon->rotY();
    Play(0.5f);
    EXPECT_NEAR(dragon->rotY() - before, -3, 0.5f);

    ASSERT_TRUE(PlayUntil([&] { return dragon->state() == Dragon::eState::Idle; }, 8));
    // Across the circle from the saddle, so that the dive has to sweep round to it.
    const Vector3 saddle = dragon->joint()->transform().position();
    rider.body->WarpPosition({-saddle.x, 0, -saddle.z});
    rider.body->SetDamageCount(0);
    RunSteps(1);
    ASSERT_EQ(dragon->state(), Dragon::eState::SaveTarget);
    before = dragon->rotY();
    RunSteps(5);
    // The angle may wrap during the dive, so the difference is normalized before it is compared.
    EXPECT_NEAR(Math::NormalizeAngle(dragon->rotY() - before), -30, 2);
}

TEST_F(DragonTest, RescuesOnlyARiderThatHasNotTakenTooMuch) {
    struct Case {
        int difficulty;
        float damage;
        bool rescued;
    };
    // At difficulty 0 the limit is exactly 100, which itself is too much; at difficulty 1 it lies
    // somewhere between 150 and 250.
    for (const Case& test : {Case{1, 150, true}, Case{1, 250, false}, Case{0, 99, true}, Case{0, 100, false}}) {
        CampaignManager::SetDifficulty(test.difficulty);
        // A case that ended in a rescue leaves the dragon in SaveTarget, with a rider that is
        // gone.
        dragon->SetState(Dragon::eState::Idle);
        const Fighter rider = Ride();
        rider.body->SetDamageCount(test.damage);
        RunSteps(2);
        EXPECT_EQ(dragon->state() == Dragon::eState::SaveTarget, test.rescued) << test.damage;
        // Takes the old rider out of play at once; its destruction is completed by the frame that
        // follows, before the next case enters its own.
        rider.body->object().SetActive(false);
        Destroy(rider.body->object());
        RunFrames(1);
    }
}

TEST_F(DragonTest, ARiderCaughtFarFromTheSaddleIsFlownInNotFlung) {
    // Fallen far outside the dragon's circle: the dive lines the saddle up with it 24 away.
    const Fighter rider = Ride();
    rider.body->WarpPosition({30, 0, 0});
    // The damage is still 1000 here, so the rider can come to rest at its new place before the
    // dive is allowed.
    Play(1);
    rider.body->SetDamageCount(0);
    ASSERT_TRUE(PlayUntil([&] { return dragon->isCarrying(); }, 3));

    const RigidBody& body = *rider.body->mainRigidbody();
    float fastest = 0;
    float hardestStep = 0;
    Vector3 before = body.velocity();
    // The bound keeps a dragon that never lets go from hanging the test; the check after the loop
    // then reports it.
    for (int step = 0; step < 250 && dragon->isCarrying(); ++step) {
        RunSteps(1);
        fastest = std::max(fastest, body.velocity().magnitude());
        // The exchange stores the new velocity and hands back the previous one, so this is the
        // change within a single step. Going from 10 to 22 in the same direction counts as 12, a
        // jolt that still passes.
        hardestStep = std::max(hardestStep, (body.velocity() - std::exchange(before, body.velocity())).magnitude());
    }
    EXPECT_FALSE(dragon->isCarrying());
    EXPECT_LT(fastest, 75);
    EXPECT_LT(hardestStep, 15);
    // Let go where the carrying point ends, over the middle of the arena.
    EXPECT_LT(Vector2(body.position().x, body.position().z).magnitude(), 2);
}

TEST_F(DragonTest, ALiftedRiderCannotBeTargetedAndTheWallStandsUntilThreeSecondsAfterTheDrop) {
    const Fighter rider = EnterSettled(eCreatureType::Zwi, {6, 0, 0});
    rider.body->SetDamageCount(1000);
    dragon->SetMaster(rider.body);
    EXPECT_TRUE(wall->enabled());
    EXPECT_TRUE(rider.body->isTargetable());
    ASSERT_TRUE(PlayUntil([&] { return dragon->state() == Dragon::eState::Idle; }, 8));
    EXPECT_FALSE(dragon->isCarrying());
    // Together with the next wait this brackets the three seconds: the wall still stands at 2.8
    // and is gone at 3.2.
    Play(2.8f);
    EXPECT_TRUE(wall->enabled());
    Play(0.4f);
    EXPECT_FALSE(wall->enabled());

    // Low enough and fresh enough to be saved: the dragon dives, sweeps round to it and lifts it out of reach.
    rider.body->SetDamageCount(0);
    ASSERT_TRUE(PlayUntil([&] { return dragon->state() == Dragon::eState::Riseup; }, 3));
    EXPECT_TRUE(dragon->isCarrying());
    EXPECT_FALSE(rider.body->isTargetable());
    ASSERT_TRUE(PlayUntil([&] { return dragon->state() == Dragon::eState::Return; }, 8));
    // The rider can be targeted again as soon as the dragon heads back, while the wall is already
    // up for the coming drop.
    EXPECT_TRUE(rider.body->isTargetable());
    EXPECT_TRUE(wall->enabled());
}

// A rider thrown off again at once is caught while the wall from its drop is still to go off: that pending switch-off
// must not take down the wall of the next drop.
TEST_F(DragonTest, ARescueRightAfterADropKeepsTheWallUpForTheNextOne) {
    // Returns just as the drop ends, with the wall's switch-off still to come.
    const Fighter rider = Ride();
    ASSERT_TRUE(wall->enabled());
    rider.body->SetDamageCount(0);
    ASSERT_TRUE(PlayUntil([&] { return dragon->state() == Dragon::eState::Droping; }, 3));
    // Looks after every step, because a wall that vanished only briefly would be missed by a check
    // at the end.
    for (int step = 0; step < 400 && dragon->state() != Dragon::eState::Idle; ++step) {
        RunSteps(1);
        ASSERT_TRUE(wall->enabled()) << "in " << static_cast<int>(dragon->state()) << " after " << step << " steps";
    }
}

}  // namespace
}  // namespace zentrox
