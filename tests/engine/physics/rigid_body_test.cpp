/*
 * Drives rigid bodies through small scenes and compares the outcome with hand-worked mechanics:
 * pushes, caps and drag, steering, nested and frozen bodies, interpolation, moved platforms,
 * sleep, and refusal of non-finite input. A test builds bodies with the rig helpers, writes to a
 * body or to its transform, advances the simulation by steps, frames or seconds, then reads the
 * result back. Many expected values rest on a step of 0.02 s and a frame of 1/60 s, so changing
 * either rate moves them. A body's own position is the simulation's, while its transform's may be
 * interpolated or carried by a parent, and several tests exist to tell the two apart.
 */
#include "tests/engine/physics/rigs.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using namespace rigs;
using testing::AllOf;
using testing::Each;
using testing::HasSubstr;
using testing::SizeIs;

class RigidBodyTest : public EngineTest {
protected:
    // Hands back the body it was given, so it can wrap the call that makes it. Gravity and angular
    // drag would otherwise change the velocities that the tests predict; linear drag is left as it
    // was.
    static Ref<RigidBody> Floating(Ref<RigidBody> body) {
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        return body;
    }
};

TEST_F(RigidBodyTest, EachKindOfPushActsOnce) {
    // The gain is the speed won per unit of push at mass 2: a force gives 0.02 / 2 = 0.01, an
    // acceleration 0.02, an impulse 1 / 2 = 0.5, and a velocity change 1.
    const std::pair<Push, float> cases[] = {
        {Push::Force, 0.01f}, {Push::Acceleration, 0.02f}, {Push::Impulse, 0.5f}, {Push::VelocityChange, 1}};
    float x = 0;
    for (const auto& [push, gain] : cases) {
        // Of this size, a cube's inertia equals its mass.
        const Ref<RigidBody> body = Floating(MakeCrate({x += 10, 0, 0}, Vector3::one * std::sqrt(6.0f)));
        body->SetMass(2);
        // A quarter turn about y takes local z to world x, so a push along local z must show up on
        // world x. A push applied in world axes would fail.
        body->transform().SetEulerAngles({0, 90, 0});
        body->AddLocalForce({0, 0, 3}, push);
        body->AddLocalTorque({0, 0, 3}, push);
        // Three steps rather than one: a push that stayed in force after its first step would give
        // up to three times the expected gain.
        RunSteps(3);
        EXPECT_THAT(body->velocity(), IsNear({3 * gain, 0, 0}));
        EXPECT_THAT(body->angularVelocity(), IsNear({3 * gain, 0, 0}));
    }
}

TEST_F(RigidBodyTest, SpinIsCappedDragIsStableAndFrozenAxesHold) {
    const Ref<RigidBody> spun = Floating(MakeCrate({0, 0, 0}));
    spun->AddTorque({0, 1e6f, 0}, Push::VelocityChange);

    const Ref<RigidBody> dragged = Floating(MakeCrate({10, 0, 0}));
    // Drag times step is 1000 * 0.02 = 20, so plainly scaling the velocity by 1 - 20 would throw
    // the body backwards at 950. The check below wants it nearly stopped and not reversed.
    dragged->SetDrag(1000);
    dragged->SetVelocity({50, 0, 0});

    const Ref<RigidBody> frozen = MakeCrate({20, 0, 0});
    frozen->SetFrozenAxes(FrozenAxes::PositionY | FrozenAxes::RotationZ);
    // The lever arm is {0, 0.5, 0.5}, so the angular impulse is {-0.5, 0.5, -0.5}. A unit cube of
    // mass 1 has inertia 1/6, which makes the spin {-3, 3, -3}; freezing z leaves {-3, 3, 0}. The
    // frozen y position takes both the upward half of the push and gravity.
    frozen->AddForceAt({1, 1, 0}, {20, 0.5f, 0.5f}, Push::Impulse);

    RunSteps(1);
    EXPECT_THAT(spun->angularVelocity(), IsNear({0, RigidBody::kDefaultMaxAngularSpeed, 0}));
    EXPECT_THAT(dragged->velocity().x, AllOf(testing::Ge(0), testing::Lt(0.1f)));
    EXPECT_THAT(frozen->velocity(), IsNear({1, 0, 0}));
    EXPECT_THAT(frozen->angularVelocity(), IsNear({-3, 3, 0}, 0.01f));
}

TEST_F(RigidBodyTest, MovingTheCentreOfMassMovesNeitherTheBodyNorItsAnchor) {
    const Ref<RigidBody> body = Floating(MakeCrate({1, 2, 3}));
    Pin(body, nullptr)->Edit().anchor = {0.5f, 0, 0};
    for (int step = 0; step < 50; ++step) {
        // Centre of mass and mass change before each step while the pin holds. If either write
        // shifted the body or its anchor, the error would build up over 50 steps.
        body->SetCenterOfMass({std::sin(static_cast<float>(step)), 0.4f, 0});
        body->SetMass(static_cast<float>(1 + step % 5));
        RunSteps(1);
    }
    EXPECT_THAT(body->transform().position(), IsNear({1, 2, 3}));
    // The last pass has step 49, hence sin(49) and a height of 2 + 0.4.
    EXPECT_THAT(body->worldCenterOfMass(), IsNear({1 + std::sin(49.0f), 2.4f, 3}));
}

TEST_F(RigidBodyTest, ASteeredBodyTurnsWithinTheStepTakesWhatIsPinnedToItAlongAndKeepsNoSpin) {
    constexpr float kTurnPerStep = 0.4f;  // radians, as a rider is turned onto its seat
    constexpr int kSteps = 5;
    const Ref<RigidBody> free = Floating(MakeCrate({0, 0, 0}));
    const Ref<RigidBody> heavy = Floating(MakeCrate({10, 0, 0}));
    heavy->SetMass(20);
    // Pinned 1.5 units from the heavy body's centre, this one has to travel about 0.6 in each step
    // of 0.4 radians, which makes any lag in the joint easy to see.
    const Ref<RigidBody> held = Floating(MakeCrate({11.5f, 0, 0}, Vector3::one * 0.2f));
    held->SetMass(0.5f);
    const Ref<Joint> pin = Pin(held, heavy);
    RunSteps(1);

    float widest = 0;
    for (int step = 1; step <= kSteps; ++step) {
        // The goal moves on by 0.4 radians, about 23 degrees, before each step, so a body that
        // took more than one step to get there would fall behind.
        const Quaternion goal = Quaternion::Euler(0, static_cast<float>(step) * kTurnPerStep * kRadToDeg, 0);
        free->SteerTo(goal);
        heavy->SteerTo(goal);
        EXPECT_EQ(heavy->steeredRotation(), goal);
        RunSteps(1);
        EXPECT_LT(Angle(free->rotation(), goal), 0.1f) << "step " << step;
        EXPECT_LT(Angle(heavy->rotation(), goal), 0.5f * kTurnPerStep * kRadToDeg)
            << "step " << step << ": what it holds holds it back a little";
        // Measured between simulated positions after each step, keeping the worst, so a gap that
        // opens and closes again still counts.
        widest = std::max(widest, Distance(held->position(), heavy->SimulatedPoint(pin->settings().connectedAnchor)));
    }
    EXPECT_LT(widest, 0.02f);
    EXPECT_LT(free->angularVelocity().magnitude(), 0.01f);
    // A further step without a new goal: spin left over from the steering would carry the body
    // past the last one.
    RunSteps(1);
    EXPECT_LT(Angle(free->rotation(), Quaternion::Euler(0, kSteps * kTurnPerStep * kRadToDeg, 0)), 0.1f);
}

// A shell steered against the limbs that it has to carry, which hold it back: the spin that the step gave them is
// theirs, and taking all of the steered spin off the shell again left it turning back at nearly the steered rate.
TEST_F(RigidBodyTest, ABodySteeredAgainstWhatHoldsItBackIsNotLeftTurningBack) {
    constexpr float kTurn = 1.5f;  // radians, in one step
    const Ref<RigidBody> shell = Floating(MakeCrate({0, 0, 0}));
    const Ref<RigidBody> limb = Floating(MakeLink({0.5f, 0, 0}, Quaternion::Euler(0, 90, 0), 2, 10));
    // The stiff drive makes the limb resist turning relative to the shell, so the shell has to
    // drag ten units of mass round with it.
    Pin(limb, shell, {1e6f, 1e3f});
    RunSteps(1);

    const Quaternion goal = Quaternion::Euler(0, kTurn * kRadToDeg, 0);
    shell->SteerTo(goal);
    RunSteps(1);
    const float turned = Angle(Quaternion::identity, shell->rotation()) * kDegToRad;
    EXPECT_GT(turned, 0.01f) << "it turns some way";
    EXPECT_LT(turned, 0.5f * kTurn) << "held back";
    // The goal is a positive turn about y, so a negative spin here would be the shell swinging
    // back.
    EXPECT_GT(shell->angularVelocity().y, -0.1f) << "not turning back against the steer";
    EXPECT_GT(limb->angularVelocity().y, 0.5f) << "what it carries goes on the way it was turned";
}

TEST_F(RigidBodyTest, ANewBodyAdoptsTheScaledCollidersBelowItUntilTheyAreReparented) {
    const Ref<SceneObject> root = MakeObject({});
    // The blocks below become 2 units wide through this scale, while their centres lie at world x
    // of -2 and 4, as the bounds checked later show.
    root->transform().SetLocalScale({2, 2, 2});
    const Ref<Collider> left = MakeBlock({-2, 0, 0}, Vector3::one, root->transform());
    const Ref<Collider> right = MakeBlock({4, 0, 0}, Vector3::one, root->transform());
    RunSteps(1);

    const Ref<RigidBody> body = root->AddComponent<RigidBody>();
    body->SetMass(3);
    EXPECT_EQ(right->body(), body);
    EXPECT_THAT(body->centerOfMass(), IsNear({1, 0, 0}));
    // Each block has half the mass, 1.5, and gives 1.5 * 4 / 6 = 1 about its own centre, so 2
    // about x. About y and z, both centres lie 3 from the common one, which adds 3 * 9 = 27 and
    // makes 29.
    EXPECT_THAT(body->inertia(), IsNear({2, 29, 29}));

    // Once outside the root, the right block no longer counts towards the body and stays where it
    // is, while the left one falls with the body.
    right->transform().SetParent(nullptr);
    RunSeconds(1);
    EXPECT_THAT(body->centerOfMass(), IsNear({-2, 0, 0}));
    EXPECT_LT(left->bounds().max.y, -3);
    EXPECT_THAT(right->bounds().center(), IsNear({4, 0, 0}));

    // Removing the body leaves its object and the left collider in place, and a ray must still
    // find that collider where it fell to.
    DestroyNow(Ref<Component>(body));
    EXPECT_EQ(Physics::Raycast({-2, 5, 0}, Vector3::down, 50).collider, left);
}

TEST_F(RigidBodyTest, NestedBodiesMoveApartButAreTeleportedTogether) {
    const Ref<RigidBody> parent = Floating(MakeCrate({0, 0, 0}));
    const Ref<RigidBody> child = Floating(MakeCrate({0, 5, 0}, Vector3::one, parent->transform()));
    parent->SetVelocity({1, 0, 0});
    RunSteps(50);
    // The parent has moved 1 unit by now, yet the child must have been left alone enough to fall
    // asleep.
    ASSERT_TRUE(child->isSleeping());
    EXPECT_THAT(child->transform().position(), IsNear({0, 5, 0}));

    // The parent stands at x = 1, so this write shifts it by 20 along z alone, and the child goes
    // from {0, 5, 0} to {0, 5, 20}. The parent's velocity must outlast the jump: another second
    // takes it to x = 2.
    parent->transform().SetPosition({1, 0, 20});
    EXPECT_THAT(child->position(), IsNear({0, 5, 20}));
    RunSteps(50);
    EXPECT_THAT(parent->position(), IsNear({2, 0, 20}));
}

TEST_F(RigidBodyTest, ABodyFrozenOnEveryAxisIsCarriedByTheBodyAboveIt) {
    const Ref<RigidBody> parent = Floating(MakeCrate({0, 0, 0}));
    const Ref<RigidBody> child = MakeCrate({0, 0, 5}, Vector3::one, parent->transform());
    child->SetFrozenAxes(FrozenAxes::All);
    parent->SetVelocity({1, 0, 0});
    parent->SetAngularVelocity({0, 1, 0});
    RunSteps(50);
    EXPECT_THAT(child->transform().localPosition(), IsNear({0, 0, 5}));
    // The simulation learns of the carry at the next step.
    EXPECT_THAT(child->position(), IsNear(child->transform().position(), 0.12f));

    // Gravity was on all along but had no hold on the frozen body. Ten steps of free fall drop it
    // about 0.2.
    child->SetFrozenAxes(FrozenAxes::None);
    RunSteps(10);
    EXPECT_LT(child->position().y, -0.1f);
}

TEST_F(RigidBodyTest, ABodyFrozenOnEveryAxisCarriesWhatHangsFromItAsItIsCarried) {
    // Heavy enough to keep its spin as it takes the load round.
    const Ref<RigidBody> parent = Floating(MakeCrate({0, 0, 0}));
    parent->SetMass(1000);
    // Leaves room for the spin of 8 set below, which a lower cap would cut down.
    parent->SetMaxAngularSpeed(10);
    const Ref<RigidBody> frozen = MakeCrate({0, 0, 2}, Vector3::one, parent->transform());
    frozen->SetFrozenAxes(FrozenAxes::All);
    const Ref<RigidBody> link = Floating(MakeLink({0, 0, 3}, {}, 2, 0.7f));
    Pin(link, frozen);
    parent->SetAngularVelocity({0, 8, 0});
    RunSteps(50);

    // The pin goes round with the frozen body: it is not left behind each step and dragged after it.
    const Vector3 pin = link->position();
    const Vector3 carried = Cross(parent->angularVelocity(), pin - parent->position());
    // At 3 units from the axis a spin of 8 gives 24, so this guards against passing merely because
    // the parent has slowed down.
    ASSERT_GT(carried.magnitude(), 20);
    EXPECT_THAT(link->VelocityAt(pin), IsNear(carried, 2));
}

TEST_F(RigidBodyTest, WhatHangsFromAFrozenBodyPullsOnTheBodyThatCarriesIt) {
    // A link pinned to a frozen body is taken along by the moving, turning body that carries the frozen one. Were the
    // pin's pull lost on the frozen body, the carrier would keep its speed and the link would gain its own for nothing.
    const Ref<RigidBody> carrier = Floating(MakeCrate({0, 0, 0}));
    carrier->SetMass(3);
    const Ref<RigidBody> frozen = MakeCrate({0, 0, 2}, Vector3::one, carrier->transform());
    frozen->SetFrozenAxes(FrozenAxes::All);
    const Ref<RigidBody> link = Floating(MakeLink({0, 0, 3}, Quaternion::Euler(0, 90, 0), 2, 0.7f));
    Pin(link, frozen);
    carrier->SetVelocity({0, 0, 4});
    carrier->SetAngularVelocity({0, 2, 0});

    const auto energy = [](const Ref<RigidBody>& body) {
        // Inertia is given along the body's own axes, so the spin is turned into them before the
        // two are multiplied.
        const Vector3 spin = body->transform().DirectionToLocal(body->angularVelocity());
        return body->mass() * body->velocity().sqrMagnitude() / 2 + Dot(Scale(body->inertia(), spin), spin) / 2;
    };
    const float start = energy(carrier) + energy(link);
    const Vector3 momentum = carrier->mass() * carrier->velocity() + link->mass() * link->velocity();
    float gained = 0;
    float before = start;
    for (int step = 0; step < 50; ++step) {
        RunSteps(1);
        const float now = energy(carrier) + energy(link);
        // Keeps the largest rise within a single step, not the total: losses in other steps must
        // not hide a gain.
        gained = std::max(gained, now - before);
        before = now;
    }
    ASSERT_GT(link->velocity().magnitude(), 1) << "the link is taken along";
    EXPECT_LT(gained, 0.01f * start);
    // No outside force acts, so the 3 * 4 = 12 of momentum along z has to be shared between
    // carrier and link, not lost.
    EXPECT_THAT(carrier->mass() * carrier->velocity() + link->mass() * link->velocity(), IsNear(momentum, 0.3f));
}

TEST_F(RigidBodyTest, InterpolationIsSmoothAndNeverLeaksIntoTheSimulation) {
    const Ref<RigidBody> body = Floating(MakeCrate({}));
    body->SetInterpolate(true);
    body->SetVelocity({6, 0, 0});
    RunFrames(3);
    for (int frame = 0; frame < 57; ++frame) {
        const float before = body->transform().position().x;
        // Writing the rotation while the transform shows an interpolated position must not feed
        // that position back into the body, or it would lose ground each frame.
        body->transform().SetEulerAngles({0, static_cast<float>(frame), 0});
        RunFrames(1);
        // At 6 units a second a frame covers 0.1. Steps of 0.02 s do not line up with frames, so
        // uninterpolated motion would go in jumps of 0.12 with some frames standing still.
        ASSERT_NEAR(body->transform().position().x - before, 0.1f, 1e-3f);
    }
    EXPECT_NEAR(body->position().x, 6, 1e-3f);
}

TEST_F(RigidBodyTest, APointOnAnInterpolatedBodyIsFoundWhereTheSimulationHasIt) {
    const Ref<RigidBody> body = Floating(MakeCrate({}));
    body->transform().SetLocalScale({2, 1, 3});
    body->SetInterpolate(true);
    body->SetVelocity({30, 0, 0});
    body->SetAngularVelocity({0, 10, 0});
    RunFrames(5);
    // Five frames last 4 steps and about a sixth of another. Without such a remainder the
    // difference between transform and simulation would not be put to the test.
    ASSERT_GT(Time::stepFraction(), 0.1f);

    const Vector3 local{0.5f, 0.2f, -0.4f};
    // Scale comes before rotation, as it acts along the body's own axes: the point becomes {1,
    // 0.2, -1.2} before it is turned.
    const Vector3 simulated = body->position() + body->rotation() * Scale(local, {2, 1, 3});
    EXPECT_GT(Distance(body->transform().PointToWorld(local), simulated), 0.1f) << "the transform trails";
    EXPECT_THAT(body->SimulatedPoint(local), IsNear(simulated));
    EXPECT_THAT(body->SimulatedPointToLocal(simulated), IsNear(local));
}

TEST_F(RigidBodyTest, AKinematicPlatformWakesAndCarriesItsLoadHoweverItIsMoved) {
    for (const bool byTransform : {false, true}) {
        // The second platform is set 20 units away, as the first is still in the scene.
        const float z = byTransform ? 20 : 0;
        const Ref<RigidBody> platform = MakeCrate({0, 0, z}, {6, 1, 6});
        platform->SetKinematic(true);
        const Ref<RigidBody> load = MakeCrate({0, 1, z});
        RunSeconds(1);
        // The load has to be asleep first, so that the platform's motion alone must wake it.
        ASSERT_TRUE(load->isSleeping());

        for (int step = 1; step <= 100; ++step) {
            const Vector3 place{static_cast<float>(step) * 0.02f, static_cast<float>(step) * 0.01f, z};
            byTransform ? platform->transform().SetPosition(place) : platform->MoveTo(place);
            RunSteps(1);
        }
        EXPECT_THAT(platform->transform().position(), IsNear({2, 1, z}));
        EXPECT_THAT(load->position(), IsNear({2, 2, z}, 0.15f));
    }
}

TEST_F(RigidBodyTest, AStackSleepsAndFallsWhenItsFloorGoes) {
    const Ref<Collider> floor = MakeFloor();
    MakeCrate({0, 0.5f, 0});
    MakeCrate({0.1f, 1.5f, 0});
    // Starts 0.1 above its resting height of 2.5, so the stack has to take a small landing before
    // it sleeps.
    const Ref<RigidBody> top = MakeCrate({0, 2.6f, 0.1f});
    RunSeconds(2);
    EXPECT_TRUE(top->isSleeping());
    EXPECT_THAT(top->position(), IsNear({0, 2.5f, 0.1f}, 0.03f));

    // Nothing touches the sleeping boxes themselves; losing their support has to wake them.
    floor->SetEnabled(false);
    RunSeconds(1);
    EXPECT_LT(top->position().y, -2);
}

TEST_F(RigidBodyTest, WhatIsNotFiniteIsRefusedByName) {
    const Ref<RigidBody> body = Floating(MakeCrate({1, 2, 3}));
    body->object().SetName("Anvil");
    // The count is compared as a difference, so the test does not depend on where it starts.
    const int before = Physics::stats().nonFinite;
    const float nan = std::nanf("");

    body->AddForce({nan, 0, 0});
    body->AddTorque({0, kInfinity, 0});
    body->MoveTo({nan, 0, 0});
    body->transform().SetPosition({0, nan, 0});
    Pin(body, nullptr)->Edit().targetRotation.x = nan;
    RunSteps(2);

    // Each of the five bad writes above must give one message with the object's name, and the body
    // must stay put through two steps.
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(5), Each(HasSubstr("Anvil"))));
    EXPECT_EQ(Physics::stats().nonFinite - before, 4);
    EXPECT_THAT(body->position(), IsNear({1, 2, 3}));
}

}  // namespace
}  // namespace zentrox
