/*
 * Runs small physical scenes for a number of steps and checks contacts, triggers, layers, overlaps
 * and casts. Recorder components note what the engine reports to an object, and the tests compare
 * those notes with positions and velocities afterwards. Several scenes repeat one event from
 * shifted starting points, so that a fast hit falls at different moments within a step. Others
 * change the scene and ask again without a step between, since queries must answer for the present
 * state.
 */
#include "engine/physics/contact.h"

#include <numeric>

#include "engine/scene/scenes.h"
#include "tests/engine/physics/rigs.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

using namespace rigs;

// Notes the reports that reach its object. Collisions are copied, so they can be read after the
// steps that made them.
class Recorder : public Component, public ContactListener, public TriggerListener {
public:
    void OnContactBegin(const Collision& collision) override {
        begins.push_back(collision);
        // Calling an empty std::function throws, so a recorder without a handler has to skip it.
        if (onBegin) {
            onBegin(collision);
        }
    }
    void OnContactStay(const Collision&) override { ++stays; }
    void OnContactEnd(const Collision&) override { ++ends; }
    void OnTriggerBegin(Collider&) override { triggers += "begin "; }
    void OnTriggerEnd(Collider&) override { triggers += "end "; }

    std::function<void(const Collision&)> onBegin;
    std::vector<Collision> begins;
    int stays = 0;
    int ends = 0;
    std::string triggers;
};

template <class T>
Ref<Recorder> Record(Ref<T> component) {
    // The template keyword is needed because the type of the object depends on T.
    return component->object().template AddComponent<Recorder>();
}

using ContactTest = EngineTest;

TEST_F(ContactTest, BothSidesAndTheBodyAboveHearOfAHitAsItWasBeforeTheSolve) {
    const Ref<Collider> floor = MakeFloor();
    const Ref<RigidBody> body = MakeObject({0, 1.5f, 0})->AddComponent<RigidBody>();
    // The block has no body of its own and hangs below one, so a hit concerns both its own object
    // and the body's.
    const Ref<Collider> foot = MakeBlock({0, 1, 0}, Vector3::one, body->transform());
    // Without gravity the speed at the moment of the hit is exactly 12.
    body->SetUseGravity(false);
    body->SetVelocity({0, -12, 0});
    const Ref<Recorder> onFloor = Record(floor);
    const Ref<Recorder> onBody = Record(body);
    const Ref<Recorder> onFoot = Record(foot);
    // The recorder on the foot is disabled and still expected to hear the hit.
    onFoot->SetEnabled(false);
    RunSteps(10);

    ASSERT_EQ(onBody->begins.size(), 1);
    EXPECT_EQ(onFoot->begins.size(), 1);
    const Collision& hit = onBody->begins[0];
    EXPECT_EQ(hit.ownCollider, foot);
    EXPECT_EQ(hit.otherCollider, floor);
    EXPECT_EQ(hit.contacts().size(), 4);
    EXPECT_THAT(hit.firstContact().normal, IsNear(Vector3::up));
    // The velocity of the other side as seen from the own one, 0 - (-12) = 12, taken before the
    // solver stops the body.
    EXPECT_THAT(hit.relativeVelocity, IsNear({0, 12, 0}));

    ASSERT_EQ(onFloor->begins.size(), 1);
    // Seen from the floor, the other object is the body's, not that of the child block that
    // touched it.
    EXPECT_EQ(onFloor->begins[0].otherObject, &body->object());
    EXPECT_THAT(onFloor->begins[0].firstContact().normal, IsNear(Vector3::down));
}

TEST_F(ContactTest, ASlideOverAMeshIsOneSmoothTouch) {
    // The floor consists of many triangles, and their inner edges must neither catch a sliding
    // shape nor begin a new touch.
    MakeMeshFloor(24, 1);
    float z = -6;
    // All three are made at the origin and moved apart, to z = -3, 0 and 3, before the first step,
    // so they never push each other.
    for (const Ref<RigidBody>& body : {MakeCrate({}), MakeBall({}), MakeLink({}, {}, 1, 1)}) {
        const Ref<Collider> collider = body->GetComponent<Collider>();
        collider->SetMaterial({.staticFriction = 0, .dynamicFriction = 0});
        body->MoveTo({-10, collider->bounds().extents().y, z += 3});
        body->SetVelocity({10, 0, 0.7f});
        Record(body);
    }
    const std::vector<Ref<Recorder>> recorders = Scenes::FindAll<Recorder>();

    RunSteps(100);
    for (const Ref<Recorder>& recorder : recorders) {
        EXPECT_THAT(recorder->GetComponent<RigidBody>()->velocity(), IsNear({10, 0, 0.7f}, 0.05f));
        // One unbroken touch over 100 steps is one begin and 99 stays. An edge that interrupted it
        // would lower the count.
        EXPECT_EQ(recorder->stays, 99);
    }
    // These steps carry the shapes off the end of the floor, which gives the single end.
    RunSteps(50);
    for (const Ref<Recorder>& recorder : recorders) {
        EXPECT_EQ(recorder->begins.size(), 1);
        EXPECT_EQ(recorder->ends, 1);
    }
}

TEST_F(ContactTest, MaterialsBrakeAndBounce) {
    MakeFloor();
    const Ref<RigidBody> crate = MakeCrate({0, 0.25f, 0}, {2, 0.5f, 2});
    crate->SetVelocity({6, 0, 0});
    const Ref<RigidBody> ball = MakeBall({0, 1, 10});
    // Maximum takes the larger bounciness of the two materials. Half of the 30 at impact leaves
    // 15, and without gravity it stays so.
    ball->GetComponent<Collider>()->SetMaterial({.bounciness = 0.5f, .bounceRule = CombineRule::Maximum});
    ball->SetUseGravity(false);
    ball->SetVelocity({0, -30, 0});
    RunSeconds(2);

    // Braking from speed v takes v * v / (2 * friction * gravity), here 36 / 11.77, or about 3.06.
    EXPECT_NEAR(crate->position().x, 6 * 6 / (2 * 0.6f * 9.81f), 0.1f);
    EXPECT_NEAR(ball->velocity().y, 15, 0.1f);
}

TEST_F(ContactTest, AConvexModelComesToRestOnAMesh) {
    MakeMeshFloor(8, 2);
    const auto pyramid = std::make_shared<Mesh>();
    pyramid->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}};
    // One triangle is listed, so the hull has to come from the five points; a lone triangle could
    // not rest with its tip up.
    pyramid->indices = {0, 1, 4};
    const Ref<MeshCollider> hull = MakeObject({0.3f, 2, 0}, Quaternion::Euler(15, 30, 0))->AddComponent<MeshCollider>();
    hull->SetMesh(pyramid);
    hull->SetConvex(true);
    const Ref<RigidBody> body = hull->object().AddComponent<RigidBody>();
    RunSeconds(4);

    EXPECT_TRUE(body->isSleeping());
    EXPECT_NEAR(body->position().y, 0, 0.03f);
    // The ray starts 5 above the base and meets the tip at height 1, after 4. This also shows that
    // the pyramid did not end on its side.
    EXPECT_NEAR(Physics::Raycast(body->position() + Vector3{0, 5, 0}, Vector3::down, 9).distance, 4, 0.05f);
}

TEST_F(ContactTest, AFastBladeAlwaysHitsAThinLimb) {
    int hits = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Ref<RigidBody> blade = MakeCrate({}, {0.05f, 0.3f, 8});
        // Turning the start by 1.7 degrees per attempt moves the hit to another moment within a
        // step.
        blade->transform().SetEulerAngles({0, -40 - 1.7f * static_cast<float>(attempt), 0});
        blade->SetUseGravity(false);
        // The limit is raised first so that it cannot cut down the 30 set next. At 3.7 from the
        // centre the blade moves at about 111 per second, far more than its own width in a step.
        blade->SetMaxAngularSpeed(30);
        blade->SetAngularVelocity({0, 30, 0});
        const Ref<RigidBody> limb = MakeLink({0, 1, 3.7f}, Quaternion::Euler(90, 0, 0), 2, 0.4f);
        limb->GetComponent<CapsuleCollider>()->SetRadius(0.05f);
        limb->SetUseGravity(false);
        const Ref<Recorder> recorder = Record(limb);

        RunSteps(4);
        // A report alone is not enough: the limb must also have been knocked along the blade's
        // way.
        hits += !recorder->begins.empty() && limb->velocity().x > 20;
        DestroyNow(blade->object());
        DestroyNow(limb->object());
    }
    EXPECT_EQ(hits, 20);
}

TEST_F(ContactTest, AThrownCompoundNeverPassesAWall) {
    MakeScenery({0, 0, 0}, {0.1f, 200, 200});
    const Ref<Collider> sheet = MakeMeshFloor(20, 10);
    // Stands the mesh upright with its upper side towards the hammers, which come from smaller x.
    sheet->transform().SetPose({1000, 0, 0}, Quaternion::Euler(0, 0, 90));

    for (int attempt = 0; attempt < 40; ++attempt) {
        // The first 20 attempts go against the thin box at 0, the others against the mesh at 1000.
        const float wall = attempt < 20 ? 0 : 1000;
        const Vector3 start{wall - 5 - 0.1f * static_cast<float>(attempt), 0, 0};
        const Ref<RigidBody> hammer = MakeLink(start, {}, 1, 1);
        // The second shape sits to one side, so the hammer is a compound that is not centred on
        // its own origin.
        MakeBlock(start + Vector3::forward, {0.6f, 0.3f, 0.3f}, hammer->transform());
        hammer->transform().SetEulerAngles(Vector3{31, 47, 11} * static_cast<float>(attempt));
        hammer->SetVelocity({100, 0, 0});
        RunSteps(15);
        EXPECT_LT(hammer->worldCenterOfMass().x, wall) << attempt;
        DestroyNow(hammer->object());
    }
}

TEST_F(ContactTest, IgnoresAndLayersTakeEffectOnTouchesAlreadyMade) {
    const Ref<Collider> shelf = MakeBlock({0, -0.1f, 0}, {20, 0.2f, 20});
    const Ref<RigidBody> ignoring = MakeCrate({0, 0.5f, 0});
    const Ref<RigidBody> parked = MakeCrate({3, 0.5f, 0});
    const Ref<Recorder> recorder = Record(ignoring);
    RunSeconds(1);

    ignoring->GetComponent<Collider>()->Ignore(*shelf);
    // Layer 9 still meets the shelf, as the end of the test shows, so this crate falls because of
    // the ignored pair alone. The parked one falls because of its layer.
    ignoring->object().SetLayer(9);
    parked->object().SetLayer(1);
    RunSeconds(1);
    EXPECT_LT(ignoring->position().y, -2);
    EXPECT_LT(parked->position().y, -2);
    // A touch that ends by a changed rule is reported just like one that ends by moving apart.
    EXPECT_EQ(recorder->ends, 1);

    // The pair was ignored from the crate's side and is restored from the shelf's: the rule
    // belongs to both.
    shelf->Ignore(*ignoring->GetComponent<Collider>(), false);
    ignoring->MoveTo({0, 1, 0});
    RunSeconds(1);
    EXPECT_NEAR(ignoring->position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, OverlapsAnswersForTheShapesAsTheyAreNowWhateverTheyMeet) {
    const Ref<Collider> floor = MakeMeshFloor(4, 5);
    // The ball's radius is 0.5, so at a height of 0.45 it dips 0.05 into the floor. The crate's
    // near face at x = 0.45 reaches equally far into the ball.
    const Ref<Collider> ball = MakeBall({0, 0.45f, 0})->GetComponent<Collider>();
    const Ref<Collider> crate = MakeCrate({0.95f, 0.55f, 0})->GetComponent<Collider>();
    const Ref<Collider> link = MakeLink({0.95f, 1.1f, -0.5f}, {}, 1, 1)->GetComponent<Collider>();

    EXPECT_TRUE(ball->Overlaps(*floor));
    EXPECT_TRUE(floor->Overlaps(*ball));
    EXPECT_TRUE(ball->Overlaps(*crate));
    EXPECT_TRUE(link->Overlaps(*crate));
    EXPECT_FALSE(crate->Overlaps(*floor)) << "0.05 above it";
    EXPECT_FALSE(link->Overlaps(*ball));
    // A collider does not overlap itself, although its shape plainly covers the same space.
    EXPECT_FALSE(ball->Overlaps(*ball));

    ball->Ignore(*crate);
    ball->object().SetLayer(1);
    ASSERT_FALSE(Physics::LayersCollide(1, crate->object().layer()));
    EXPECT_TRUE(ball->Overlaps(*crate)) << "ignored, and on a layer that the crate's does not meet";
    // The near face moves to x = 0.55, just beyond the ball's 0.5.
    crate->transform().SetPosition({1.05f, 0.55f, 0});
    EXPECT_FALSE(ball->Overlaps(*crate)) << "just apart, before any step";
    link->SetEnabled(false);
    EXPECT_FALSE(link->Overlaps(*crate));
}

TEST_F(ContactTest, EachTeamsAttacksMeetTheOtherTeamAndTheStage) {
    for (int own = 9; own <= 12; ++own) {
        for (const int other : {0, 8, 13, 14, 15, 16, 29}) {
            EXPECT_TRUE(Physics::LayersCollide(own, other)) << own << " and " << other;
        }
        EXPECT_FALSE(Physics::LayersCollide(own, 19));
        EXPECT_EQ(Physics::LayersCollide(own, 20), own == 9) << "a team's blasts push only shells";
    }

    // The two teams are treated alike.
    std::array<int, kLayerCount> mirror{};
    // Starts with each layer standing for itself, so those not swapped below keep their own
    // number.
    std::iota(mirror.begin(), mirror.end(), 0);
    for (const auto& [one, other] : {std::pair{9, 13}, {10, 14}, {11, 15}, {12, 16}, {19, 20}, {21, 22}, {23, 24}}) {
        std::swap(mirror[one], mirror[other]);
    }
    for (int one = 0; one < kLayerCount; ++one) {
        for (int other = 0; other < kLayerCount; ++other) {
            // Swapping the teams on both sides must change nothing. For example, 9 meets 20, so 13
            // has to meet 19.
            EXPECT_EQ(Physics::LayersCollide(one, other), Physics::LayersCollide(mirror[one], mirror[other]));
        }
    }
}

TEST_F(ContactTest, ATriggerReportsToBothSidesAndStopsNothing) {
    const Ref<Collider> zone = MakeBlock({}, {2, 2, 2});
    zone->SetTrigger(true);
    const Ref<RigidBody> ball = MakeBall({0, 3, 0});
    const Ref<Recorder> onZone = Record(zone);
    const Ref<Recorder> onBall = Record(ball);
    RunSeconds(1.5f);

    EXPECT_EQ(onZone->triggers, "begin end ");
    EXPECT_EQ(onBall->triggers, "begin end ");
    EXPECT_TRUE(onBall->begins.empty());
    // A free fall of 1.5 seconds gives -14.7; slowing down in the zone would show here.
    EXPECT_NEAR(ball->velocity().y, -9.81f * 1.5f, 0.01f);
}

TEST_F(ContactTest, AHandlerMayJoinOrDestroyWhatItTouches) {
    const Ref<RigidBody> hook = MakeBall({0, 0, 0});
    const Ref<RigidBody> caught = MakeBall({1.5f, 0, 0});
    hook->SetVelocity({10, 0, 0});
    Record(hook)->onBegin = [&](const Collision& collision) { Pin(hook, collision.otherBody); };

    const Ref<RigidBody> bomb = MakeBall({0, 0, 10});
    // At a distance of 0.9 two balls of radius 0.5 already overlap, so they touch in the first
    // step.
    const Ref<RigidBody> victim = MakeBall({0.9f, 0, 10});
    Record(bomb)->onBegin = [](const Collision& collision) { DestroyNow(collision.otherObject); };
    // Gives the victim a listener for the very contact whose handler destroys it, so reporting
    // must cope with a receiver that vanishes midway.
    Record(victim);

    RunSteps(10);
    hook->AddForce({-40, 0, 0}, Push::VelocityChange);
    RunSteps(10);
    // The joined pair moves at 10 in all, and the push adds -40. Shared by two equal masses, the
    // -30 gives -15 each; without the joint the caught ball would not be pulled back.
    EXPECT_NEAR(caught->velocity().x, -15, 0.1f);
    EXPECT_FALSE(victim);
}

TEST_F(ContactTest, CastsSeeTheSceneAsItIsNow) {
    const Ref<Collider> floor = MakeMeshFloor(4, 5);
    const Ref<RigidBody> ball = MakeBall({50, 0, 0});
    const Ref<BoxCollider> crate = MakeBlock({0, 2, 0}, Vector3::one);
    // This block lies between the rays' start and the ball, and the casts must pass through it
    // because it is a trigger.
    MakeBlock({0, 8, 0}, Vector3::one)->SetTrigger(true);
    RunSteps(1);
    // Both changes come after the step, so a cast that relied on the last step's shapes would miss
    // them.
    ball->transform().SetPosition({0, 5, 0});
    crate->SetSize({2, 2, 2});

    const Vector3 above{0, 10, 0};
    // The direction is deliberately short: distances are still in units of length, not multiples
    // of this vector.
    const Vector3 down{0, -0.01f, 0};
    const RayHit first = Physics::Raycast(above, down, kInfinity);
    EXPECT_EQ(first.body, ball);
    EXPECT_THAT(first.point, IsNear({0, 5.5f, 0}));
    EXPECT_THAT(first.normal, IsNear(Vector3::up));

    const RayQuery queries[] = {{above, down, 4.4f},
                                {above, down, 20, 1 << kStageLayer},
                                {{0, 5, 0}, down, 20},
                                {above, Vector3::zero, 20},
                                {{5, -1, 5}, Vector3::up, 9}};
    RayHit hits[5];
    // The answers come in the order of the queries, one for each. The first ends at 4.4, while the
    // ball's top is 4.5 away.
    Physics::Raycast(queries, hits);
    EXPECT_FALSE(hits[0]) << "too short";
    EXPECT_EQ(hits[1].collider, floor) << "masked";
    EXPECT_EQ(hits[2].collider, crate) << "from inside the ball";
    EXPECT_FALSE(hits[3]) << "no direction";
    EXPECT_FALSE(hits[4]) << "from behind the mesh";

    std::vector<float> distances;
    for (const RayHit& hit : Physics::SphereCastAll({1.2f, 10, 0}, 0.8f, down, 20)) {
        distances.push_back(hit.distance);
    }
    // Nearest first. Centres of ball and sphere touch at 1.3 apart, which at 1.2 to the side is
    // 0.5 up, so 10 - 5.5 = 4.5. The crate's edge is 0.2 to the side, which leaves the root of
    // 0.64 - 0.04 above its top at 3. The floor is met at 10 - 0.8 = 9.2.
    EXPECT_THAT(distances, testing::Pointwise(testing::FloatNear(0.01f), {4.5f, 7 - std::sqrt(0.6f), 9.2f}));

    // Until the ball joins the stage's layer, no body is on it.
    ball->object().SetLayer(kStageLayer);
    // No step runs between the layer change and the cast, so the mask has to be checked against
    // the layer as it is now.
    EXPECT_EQ(Physics::Raycast(above, down, 20, 1 << kStageLayer).body, ball);
    ball->object().SetLayer(0);
    EXPECT_EQ(Physics::Raycast(above, down, 20, 1 << kStageLayer).collider, floor);
}

}  // namespace
}  // namespace zentrox
