/*
 * Drives a jointed limb towards targets and checks where its joints end up. Each test builds a
 * limb, moves the target in the body's space and runs a frame so that the chain solves. Positions
 * are read back in that same space, except where the additive rotation is checked in world space.
 */
#include "engine/animation/ik_chain.h"

#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

class IkChainTest : public EngineTest {
protected:
    /// Five links of length 1 and a tip, along z and bent about x, on a turned and doubled body.
    void BuildLimb(float bend) {
        // A test may build more than one limb, so the joints of the last one must not stay in the
        // list.
        joints.clear();
        body = SceneObject::Create("Body")->transform();
        body->SetPose({3, 4, 5}, Quaternion::Euler(0, 90, 0));
        body->SetLocalScale({2, 2, 2});
        for (int i = 0; i < 6; ++i) {
            joints.emplace_back(SceneObject::Create("Joint", i == 0 ? body : joints.back())->transform());
            // The root pitches back by twice the bend and each later joint forward by one. With 25
            // the links point at -50, -25, 0, 25 and 50 degrees: an even arch with its tip on the
            // z axis.
            joints.back()->SetLocalPose({0, 0, i == 0 ? 0.0f : 1.0f},
                                        Quaternion::Euler(i == 0 ? -2 * bend : bend, 0, 0));
        }
        chain = body->object().AddComponent<IkChain>();
        chain->SetJoints(joints);
        chain->SetTarget(SceneObject::Create("Target", body)->transform());
    }

    void Reach(Vector3 target) {
        chain->target()->SetLocalPosition(target);
        RunFrames(1);
    }

    // Undoes the body's pose and scale, so a link measures 1 here though it is 2 long in the
    // world.
    Vector3 Place(int joint) const { return body->PointToLocal(joints[joint]->position()); }

    Ref<Transform> body;
    std::vector<Ref<Transform>> joints;
    Ref<IkChain> chain;
};

TEST_F(IkChainTest, TheTipFollowsTheTargetWhileTheLimbBowsUpWithoutJumps) {
    // The second limb is perfectly straight and gives no hint which way to fold, yet must bow
    // upwards too.
    for (const float bend : {25.0f, 0.0f}) {
        BuildLimb(bend);
        Vector3 previousKnee;
        for (int i = 0; i <= 200; ++i) {
            const float t = static_cast<float>(i) / 200;
            // The distance grows from 1 to 4.9, just short of the full reach of 5.
            const Vector3 target =
                Quaternion::Euler(30 * std::sin(t * 9), 140 * t - 70, 0) * Vector3{0, 0, 1 + 3.9f * t};
            Reach(target);
            ASSERT_THAT(Place(5), IsNear(target, 0.005f)) << bend << " at " << t;
            // Taking away the part along the target leaves the knee's offset from the straight
            // line, which must point up.
            ASSERT_GT(ProjectOnPlane(Place(2), target).y, 0);
            ASSERT_TRUE(i == 0 || Distance(Place(2), previousKnee) < 0.1f);
            previousKnee = Place(2);
        }
    }
}

TEST_F(IkChainTest, ReachIsClampedAtBothEnds) {
    BuildLimb(25);
    Reach({30, 0, 40});
    // The target is 50 away and the limb reaches 5, so the tip stops at a tenth of the way.
    EXPECT_THAT(Place(5), IsNear({3, 0, 4}));
    Reach({0, 0, 0});
    // A target on the root has no direction. A result that is not a number would fail this
    // comparison too.
    EXPECT_LT(Place(5).magnitude(), 0.5f);
}

TEST_F(IkChainTest, AnAdditiveRotationTurnsTheRestOfTheLimbAndDoesNotPileUp) {
    BuildLimb(25);
    Reach({0, -1, 3});
    const Vector3 knee = joints[2]->position();
    const Vector3 tip = joints[5]->position();

    const Quaternion roll = Quaternion::AngleAxis(40, Vector3::forward);
    chain->SetAdditiveRotation(2, roll);
    // If the roll were added to the previous frame's pose, three frames would turn the limb by 120
    // degrees instead of 40.
    RunFrames(3);
    EXPECT_THAT(joints[2]->position(), IsNear(knee));
    EXPECT_THAT(joints[5]->position(), IsNear(knee + roll * (tip - knee)));
}

}  // namespace
}  // namespace zentrox
