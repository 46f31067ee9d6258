/*
 * Drives a bare seal through the fields and calls of its component and reads back what reaches the
 * Animator and the RigidBody. Speeds written to the fields show up in the animator after the next
 * step, while SwimStart, SwimEnd and Death have effects that can be read at once.
 */
#include "creatures/animals/earless_seal_character.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

class SealRig : public EngineTest {
protected:
    void SetUp() override {
        seal = Spawn(R"({"components": {"Animator": {}, "RigidBody": {}, "EarlessSealCharacter": {}}})")
                   ->GetComponent<EarlessSealCharacter>();
        RunSteps(1);
    }

    float Parameter(std::string_view name) const { return seal->earlessSealAnimator->GetFloat(name); }

    Ref<EarlessSealCharacter> seal;
};

TEST_F(SealRig, ItsAnimatorFollowsTheWalkOrTheSwimAndADeadSealIgnoresBoth) {
    ASSERT_TRUE(seal->earlessSealAnimator);
    seal->forwardSpeed = 0.7f;
    seal->turnSpeed = -0.3f;
    RunSteps(1);
    EXPECT_FLOAT_EQ(Parameter("Forward"), 0.7f);
    EXPECT_FLOAT_EQ(Parameter("Turn"), -0.3f);

    seal->SwimStart();
    seal->forwardAccerelation = -0.5f;
    seal->upDownAccerelation = 0.2f;
    RunSteps(1);
    EXPECT_FLOAT_EQ(Parameter("Forward"), -0.5f);
    EXPECT_FLOAT_EQ(Parameter("UpDown"), 0.2f);
    // Swimming backward at -0.5 still plays at a positive 0.5, and the weaker vertical input does
    // not add to it.
    EXPECT_FLOAT_EQ(seal->earlessSealAnimator->speed(), 0.5f);
    seal->SwimEnd();
    EXPECT_FLOAT_EQ(seal->earlessSealAnimator->speed(), 1) << "a seal back on land walks at its own pace";

    RunSteps(1);
    // The walking speed set before the swim was kept and takes over again, replacing the -0.5.
    EXPECT_FLOAT_EQ(Parameter("Forward"), 0.7f);
    seal->Death();
    EXPECT_EQ(Parameter("IsLived"), 0);
    seal->forwardSpeed = 1;
    RunSteps(1);
    EXPECT_FLOAT_EQ(Parameter("Forward"), 0.7f) << "a dead seal ignores its inputs";
    seal->Rebirth();
    RunSteps(1);
    EXPECT_FLOAT_EQ(Parameter("Forward"), 1);
}

TEST_F(SealRig, SwimmingFloatsItsBodyAndLandingStandsItUp) {
    const Ref<RigidBody> body = seal->earlessSealRigid;
    ASSERT_TRUE(body);
    seal->SwimStart();
    EXPECT_FALSE(body->useGravity());
    EXPECT_FLOAT_EQ(body->angularDrag(), 10);
    // Tilted on purpose, so that standing upright afterwards can only come from SwimEnd.
    seal->transform().SetRotation(Quaternion::Euler(30, 40, 0));
    seal->SwimEnd();
    EXPECT_TRUE(body->useGravity());
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.1f);
    EXPECT_THAT(seal->transform().up(), IsNear(Vector3::up));
}

}  // namespace
}  // namespace zentrox
