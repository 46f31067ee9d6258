/*
 * Lets a swimming fish loose over a floor and watches where it goes: alone, around a centre,
 * towing a creature that holds it, and as a network copy of another fish. Both release helpers
 * pass through one step that frees the fish, after which it must move with no input from the test.
 * The checks compare position, heading and uprightness after a stretch of simulated time, so their
 * bounds are loose except where no movement at all is allowed.
 */
#include "engine/scene/object_builder.h"
#include "framework/math/vector_extensions.h"
#include "gadgets/kinds/gadget_tuna.h"
#include "net/message_reader.h"
#include "net/message_writer.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

/// A wide floor with the frame's ray batch, where the fish probes for the ground.
class Tuna : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        Make<RaycastManager>();
    }

    /// The stage's fish, loose, as the stage lets it go.
    Ref<GadgetTuna> Release(Vector3 position, Quaternion rotation = Quaternion::identity) {
        const Ref<SceneObject> fish = Instantiate(LoadTemplate("gadgets/stage/tuna/held"), position, rotation);
        return Loose(fish->GetComponent<GadgetTuna>());
    }

    /// A plain fish that circles the origin, in place of a stage's centre.
    Ref<GadgetTuna> ReleaseOnLeash(Vector3 position) {
        // Centre and fish are siblings under one root, so the fish can move without dragging the
        // point it circles. The centre stays at the origin, which lets the tests read distance
        // from it straight off the fish's position.
        const Ref<SceneObject> scene = Spawn(R"({"children": {
            "Centre": {},
            "Fish": {"components": {"RigidBody": {"mass": 1.4, "maxAngularSpeed": 4, "angularDrag": 1.5},
                                    "CapsuleCollider": {"radius": 0.5, "height": 2.9, "axis": "Z"},
                                    "GadgetTuna": {"_centerOfStage": "Centre", "swimAccel": [0, 9.81, 3]}}}}})");
        const Ref<Transform> fish = scene->transform().Find("Fish");
        fish->SetPosition(position);
        return Loose(fish->GetComponent<GadgetTuna>());
    }

    // Puts a fish in the state of one that was let go. It is kinematic only to begin with: the
    // tests expect it to swim off by itself once steps have run.
    static Ref<GadgetTuna> Loose(Ref<GadgetTuna> fish) {
        fish->OnPurge(false);
        fish->SetKinematic(true);
        return fish;
    }

    // Degrees about the vertical: 0 along +z, 90 along +x. The result jumps between 180 and -180
    // at -z, so it suits checks near 0 and 90 but not a fish facing backward.
    static float Heading(const GadgetTuna& fish) {
        const Vector3 forward = fish.transform().forward();
        return std::atan2(forward.x, forward.z) * kRadToDeg;
    }
};

TEST_F(Tuna, PastItsCircleItTurnsBackTowardTheCentreAndWithinItSwimsStraight) {
    const Ref<GadgetTuna> fish = ReleaseOnLeash({0, 4, 40});
    ASSERT_TRUE(PlayUntil([&] { return fish->transform().position().z > 49; }, 5));
    EXPECT_NEAR(Heading(*fish), 0, 2) << "inside the circle nothing turns it";
    EXPECT_NEAR(fish->transform().position().y, 4, 1) << "three units over the floor, and its depth";

    // The origin is the centre, so the negated position points home. A dot product above 0.95
    // accepts a heading within about 18 degrees of it.
    const auto headsHome = [&] {
        const Vector3 home = -fish->transform().position();
        return Dot(fish->transform().forward(), home.normalized()) > 0.95f;
    };
    EXPECT_TRUE(PlayUntil(headsHome, 6));
    EXPECT_LT(fish->transform().position().magnitude(), 58) << "it turns soon after it passes the circle";
    EXPECT_GT(fish->transform().up().y, 0.95f) << "and stays upright as it turns";
}

TEST_F(Tuna, WithoutACentreItOnlyKeepsUpright) {
    // Rolled by 50 degrees, its up vector starts with a y of about 0.64; the 0.98 asked for below
    // leaves at most about 11 degrees of lean.
    const Ref<GadgetTuna> fish = Release({80, 10, 0}, Quaternion::Euler(0, 90, 50));
    Play(4);
    EXPECT_GT(fish->transform().up().y, 0.98f) << "it has righted itself";
    EXPECT_NEAR(Heading(*fish), 90, 5) << "but nothing turns it home";
    EXPECT_GT(fish->transform().position().x, 90) << "so it swims on";
    EXPECT_NEAR(fish->transform().position().y, 10, 1.5f) << "nor is it drawn down to the floor";
}

TEST_F(Tuna, AClawThatHoldsItIsTowedAndTiresAndLetGoItSwimsOn) {
    const Fighter holder = EnterSettled(eCreatureType::Zwi);
    const Ref<GadgetTuna> fish = Release(holder.arms->GetArmBodyPosWorld(0));
    RunSteps(1);  // loose, it no longer stands still
    holder.arms->Equip(fish, 0, false);
    const Vector3 start = holder.position();
    Play(2);
    EXPECT_GT(Distance(XZVector(holder.position()), XZVector(start)), 1) << "it pulls where the arm points";
    EXPECT_LT(holder.arms->GetArmStamina(0), 0.5f) << "at 0.4 a second, more than the arm wins back";

    holder.arms->Purge(0, false, false);
    const Vector3 dropped = fish->transform().position();
    Play(2);
    EXPECT_FALSE(fish->mainRigidbody()->isKinematic());
    EXPECT_GT(Distance(fish->transform().position(), dropped), 5) << "free, it swims off by itself";
}

TEST_F(Tuna, ACopyThatAnotherPeerOwnsFollowsItOnlyOnceTheyAgreeOnItsState) {
    struct Case {
        const char* name;
        Gadget::eSTATE copyState;
        bool follows;
    };
    for (const Case& test :
         {Case{"agreeing", Gadget::eSTATE::Idle, true}, Case{"differing", Gadget::eSTATE::Purged, false}}) {
        const Ref<GadgetTuna> owner = Release({0, 4, 0});
        const Ref<GadgetTuna> copy = Release({20, 4, 0});
        copy->SetLocal(false, true);
        copy->SetState(test.copyState);
        const Vector3 before = copy->transform().position();
        // Owner and copy run in lockstep: each round writes a fresh message from the owner, reads
        // it into the copy, then steps both once. The writer has to outlive the reader that looks
        // at its bytes.
        for (int step = 0; step < 100; ++step) {
            MessageWriter writer;
            owner->OnSerialize(writer);
            MessageReader reader(writer.bytes());
            copy->OnDeserialize(reader);
            RunSteps(1);
        }
        const float travelled = Distance(copy->transform().position(), before);
        if (test.follows) {
            EXPECT_GT(travelled, 3) << test.name;
        } else {
            EXPECT_EQ(travelled, 0) << test.name << ": neither swims nor is pulled";
        }
        // Both go before the next case, which releases its own pair at the same two places.
        Destroy(owner->object());
        Destroy(copy->object());
    }
}

}  // namespace
}  // namespace zentrox
