/*
 * Tries out single mechanisms that move or measure parts of a creature, mostly on tiny scenes
 * spawned from JSON. Each scene holds just the component under test and the objects it names, and
 * the test runs the engine for some steps, frames or seconds before it reads a transform or a
 * flag. The last two tests need an entire creature, because there the legs react to its footing or
 * to its arm.
 */
#include "creatures/extras/collider_util.h"
#include "creatures/extras/velocity_cache.h"
#include "creatures/fish/bone_builder_fish.h"
#include "creatures/legs/ground_sensor.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

using MovingParts = EngineTest;

TEST_F(MovingParts, ATwoBoneLegReachesAsNearAsItCan) {
    const Ref<SceneObject> leg = Spawn(R"({
        "components": {"LegIk": {"_target": "Target", "_joints": ["Hip", "Knee", "Foot"]}},
        "children": {"Target": {}, "Hip": {"children": {"Knee": {"position": [2, 0, 0], "children": {
            "Foot": {"position": [0, -1, 0]}}}}}}})");
    // The bones are 2 and 1 long, so the foot can be 1 to 3 from the hip. The first target, 2.29
    // away, is met exactly. The one at 9 stops at 2.99, just short of a straight leg, and the one
    // at 0.2 stops at 1, with the leg folded.
    const std::pair<Vector3, Vector3> cases[] = {
        {{1, -2, 0.5f}, {1, -2, 0.5f}}, {{0, -9, 0}, {0, -2.99f, 0}}, {{0.2f, 0, 0}, {1, 0, 0}}};
    for (const auto& [target, foot] : cases) {
        leg->transform().Find("Target")->SetPosition(target);
        RunSteps(1);
        EXPECT_THAT(leg->transform().Find("Hip/Knee/Foot")->position(), IsNear(foot, 0.01f));
    }
}

TEST_F(MovingParts, ABuiltFishSwingsItsTailWithOrWithoutBodies) {
    for (const std::string physics : {"false", "true"}) {
        const auto builder = Spawn(R"({"components": {"BoneBuilderFish": {"_width": 6, "_buildRigids": false},
            "AnimatorFish": {"_physics": )" +
                                   physics + "}}}")
                                 ->GetComponent<BoneBuilderFish>();
        builder->BuildBones();
        // Building again must replace the first set of bones, hence the single child checked next.
        builder->BuildBones();
        ASSERT_EQ(builder->transform().childCount(), 1);

        float widest = 0;
        for (int frame = 0; frame < 180; ++frame) {
            RunFrames(1);
            widest = std::max(widest, Angle(builder->bones()[2]->localRotation(), Quaternion::identity));
        }
        // Without bodies the swing is pure animation and peaks close to 3 degrees. With bodies it
        // depends on the physics, so only a wide range is asked for.
        EXPECT_GT(widest, physics == "true" ? 0.1f : 2.9f);
        EXPECT_LT(widest, physics == "true" ? 41 : 3.1f);
    }
}

TEST_F(MovingParts, AHeadTurnsTowardTheAimAsFarAsItMay) {
    const Ref<SceneObject> creature = Spawn(R"({"components": {"InputBase": {}}, "children": {"Head": {
        "rotation": [0, 90, 0], "components": {"HeadLookAt": {"_angleOfFree": 30}}}}})");
    RunSeconds(1);
    // The head starts at 90 degrees and may turn by 30, so it stops at 60, short of the aim
    // straight ahead.
    EXPECT_NEAR(creature->transform().Find("Head")->eulerAngles().y, 60, 0.1f);
}

TEST_F(MovingParts, AKeptChainFallsOnlyToItsLength) {
    const Ref<SceneObject> chain = Spawn(R"({"components": {"DistanceKeeper": {"_rigidBodies": ["Top", "End"]}},
        "children": {"Top": {"components": {"RigidBody": {"kinematic": true}}},
                     "End": {"position": [0, 2, 0], "components": {"RigidBody": {"drag": 2}}}}})");
    RunSeconds(3);
    // The end starts 2 above the fixed top, and that distance is the length kept. It falls past
    // the top and hangs 2 below it.
    EXPECT_NEAR(chain->transform().Find("End")->position().y, -2, 0.15f);
}

TEST_F(MovingParts, AnImpactCountsLostSpinAsSpeed) {
    const auto ball = Spawn(R"({"components": {"RigidBody": {}, "SphereCollider": {}}})")->GetComponent<RigidBody>();
    ball->SetVelocity({3, 0, 0});
    ball->SetAngularVelocity({0, 5, 0});
    VelocityCache cache;
    // The speeds have to be recorded before the ball is stopped, since the impact is the
    // difference between the record and the body as it is now.
    cache.Record(*ball);

    ball->SetVelocity({});
    ball->SetAngularVelocity({});
    // Spin counts as its rate times the root of the inertia about that axis, and is added to the
    // linear part.
    EXPECT_NEAR(cache.CalcDifferenceSpeed(*ball), 3 + 5 * std::sqrt(ball->inertia().y), 1e-3f);
}

TEST_F(MovingParts, VolumeCountsSolidShapesAtTheirScale) {
    const Ref<SceneObject> thing = Spawn(R"({"scale": [2, 1, 1], "components": {"BoxCollider": {"size": [1, 2, 3]},
        "SphereCollider": {"radius": 1}, "CapsuleCollider": {"radius": 1, "height": 3}, "BoxCollider#2": {"trigger": true}}})");
    // The box gives 6, the sphere 4/3 pi, and the capsule another 4/3 pi plus 3 pi. The x scale
    // doubles the sum, and the trigger adds nothing.
    EXPECT_NEAR(ColliderUtil::CalcVolume(thing->GetComponents<Collider>()), 2 * (6 + (8 / 3.0f + 3) * kPi), 1e-3f);
}

TEST_F(MovingParts, ABoundWallShowsUntilFiveSecondsAfterTheLastTouch) {
    const auto wall = Spawn(R"({"components": {"BoxCollider": {}, "MeshRenderer": {"enabled": false},
        "CreatureBoundWall": {"_renderer": "."}}})")
                          ->GetComponent<Renderer>();
    const Ref<SceneObject> ball =
        Spawn(R"({"position": [0, 1, 0], "components": {"RigidBody": {}, "SphereCollider": {}}})");
    RunSeconds(0.2f);
    // Destroying the ball ends the touch and starts the five seconds: the wall still shows at 4.8
    // and is hidden by 5.2.
    DestroyNow(ball);
    RunSeconds(4.8f);
    EXPECT_TRUE(wall->enabled());
    RunSeconds(0.4f);
    EXPECT_FALSE(wall->enabled());
}

TEST_F(CreatureTest, ASwimmerPaddlesOnlyWithoutFooting) {
    const Fighter swimmer = EnterSettled(eCreatureType::Blue);
    const Ref<Transform> paddle = swimmer.legs->GetTarget(1, swimmer.legs->legCount() - 1);
    const float walkingWidth = paddle->localPosition().x;

    const Ref<SceneObject> water = Spawn(R"({"components": {"GravityUnderwater": {"_gravity": [0, -1, 0]}}})");
    swimmer.body->WarpPosition({0, 30, 0});
    Play(1);
    EXPECT_NEAR(paddle->localPosition().x, walkingWidth * 1.5f, 0.01f);
    // A pull of 1 lowers it by about 0.5 in the second, so it is still far from any footing when
    // the paddle is measured.
    EXPECT_GT(swimmer.position().y, 29);

    DestroyNow(water);
    Play(8);
    EXPECT_NEAR(paddle->localPosition().x, walkingWidth, 0.01f);
}

TEST_F(CreatureTest, LegsMakeWayForALongArmThatSwingsOut) {
    const Fighter fighter = EnterSettled(eCreatureType::Enkou);
    const auto frontFoot = [&](int side) {
        return fighter.body->transform().PointToLocal(fighter.legs->GetGroundSensor(side, 0)->worldCenterOfMass()).z;
    };
    const float lead = frontFoot(1) - frontFoot(0);

    fighter.input->arms[1].aim.x = 1;
    // Without friction, standing feet can slide to their new places instead of sticking where they
    // were.
    fighter.legs->SetLegMaterialModeOverride(LegController::eLegMaterialMode::ZEROFRICTION);
    Play(2);
    // Comparing the two front feet with each other cancels any shift of the whole body. The one
    // beside the swung arm must fall back by more than 0.3.
    EXPECT_LT(frontFoot(1) - frontFoot(0), lead - 0.3f);
}

}  // namespace
}  // namespace zentrox
