/*
 * Feeds samples to a syncer as bytes through OnDeserialize and checks what it makes of them,
 * either through CalcPos or on a body that Sync or BlendSync acts on. The simulated time run
 * between two samples sets the pace of the target, so the expected numbers depend on the frames
 * and steps in between. The owner's side is checked on the bytes that WriteOnSerialize leaves. The
 * last test uses two scene components spawned from JSON instead.
 */
#include "net/sync/transform_syncer.h"

#include "engine/physics/rigid_body.h"
#include "net/message_reader.h"
#include "net/message_writer.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {
namespace {

constexpr std::uint8_t kAsleep = 2;
constexpr std::uint8_t kKinematic = 4;
constexpr int kStepsBetweenSamples = 10;

class Syncer : public EngineTest {
protected:
    // Members are initialised before this body runs, so the step already finds the spawned body in
    // the scene.
    Syncer() { RunSteps(1); }

    Ref<RigidBody> MakeBody() {
        return Spawn(R"({"components": {"RigidBody": {"useGravity": false}, "SphereCollider": {}}})")
            ->GetComponent<RigidBody>();
    }

    void Receive(Vector3 position, Quaternion rotation = {}, std::uint8_t flags = 0) {
        MessageWriter writer;
        writer.WriteByte(flags);
        writer.WriteVector3(position);
        writer.WriteQuaternion(rotation);
        MessageReader reader(writer.bytes());
        syncer.OnDeserialize(reader);
        // Holds for a rejected sample too: it must be read to its end, or what follows it in a
        // message would be read from the wrong place.
        EXPECT_TRUE(reader.atEnd());
    }

    /// Makes the syncer ready, with a target that stands still.
    void Target(Vector3 position, Quaternion rotation = {}, std::uint8_t flags = 0) {
        // Samples left from an earlier call would give the target a pace. Two equal ones, ten
        // steps apart, give it none.
        syncer.Clear();
        Receive(position, rotation, flags);
        RunSteps(kStepsBetweenSamples);
        Receive(position, rotation, flags);
    }

    TransformSyncer syncer;
    Ref<RigidBody> body = MakeBody();
};

TEST_F(Syncer, ExtrapolatesFromItsSamplesUntilTheyAreStale) {
    for (int sample = 0; sample < 4; ++sample) {
        EXPECT_EQ(syncer.isReady(), sample >= 2);
        RunFrames(12);
        Receive({2.0f * sample, 0, 0}, Quaternion::Euler(0, 20.0f * sample, 0));
    }
    // All zeros is no rotation, so this sample must be dropped whole. Had its position been kept,
    // the target would head for 99.
    Receive({99, 99, 99}, {0, 0, 0, 0}, 9);
    RunFrames(6);

    // The last good sample is 6 units and 60 degrees, and 12 frames bring 2 units and 20 degrees.
    // Six frames on, half of that is added: 7 and 70.
    EXPECT_THAT(syncer.CalcPos().position, IsNear({7, 0, 0}, 0.01f));
    EXPECT_LT(Angle(syncer.CalcPos().rotation, Quaternion::Euler(0, 70, 0)), 0.2f);
    EXPECT_FALSE(syncer.isDeprecated());

    // Now 13 frames have passed since the last good sample, one more than the gap between samples,
    // and Sync must leave the body at the origin.
    RunFrames(7);
    syncer.Sync(*body);
    RunSteps(1);
    EXPECT_THAT(body->position(), IsNear({}));
}

TEST_F(Syncer, JumpsOnlyWhenFarOffAndAllowedToAndOtherwisePullsOnItsAxes) {
    Target({4.5f, 1, 0}, Quaternion::Euler(0, 91, 0));
    syncer.positionSyncAxis = eAxisFlag::ZX;
    syncer.rotationAxis = eAxisFlag::XYZ;
    syncer.Sync(*body);
    RunSteps(1);
    EXPECT_EQ(CountLogged("SyncError WarpPos"), 0);
    EXPECT_GT(body->velocity().x, 0);
    EXPECT_EQ(body->velocity().y, 0);
    EXPECT_GT(body->angularVelocity().y, 0);

    // The pull has moved the body, so it is put back; the jump then shows at once, without a step.
    body->MoveTo({});
    syncer.positionSyncAxis = eAxisFlag::All;
    syncer.Sync(*body);
    EXPECT_THAT(body->position(), IsNear({4.5f, 1, 0}));
    EXPECT_EQ(CountLogged("SyncError WarpPos"), 1);

    // Turned away by more than the jump's angle, with the jump allowed, a free body faces the target after the step.
    syncer.positionSyncAxis = eAxisFlag::None;
    syncer.rotationAxis = eAxisFlag::All;
    body->RotateTo(Quaternion::identity);
    body->SetAngularVelocity({});
    syncer.Sync(*body);
    RunSteps(1);
    EXPECT_LT(Angle(body->rotation(), Quaternion::Euler(0, 91, 0)), 0.5f);
    EXPECT_LT(body->angularVelocity().magnitude(), 0.01f);
}

TEST_F(Syncer, BlendsByTheSizeOfTheErrorAndJumpsOnRequest) {
    syncer.positionPDI = {10, 0, 0};
    syncer.rotationPDI = {1, 0, 0};
    // The other of the two quaternions that make this turn, which must not be taken for the long way round.
    Target({2, 0, 0}, Quaternion::AngleAxis(45 - 360, Vector3::up));

    // Only the first gain is set, so the corrections are 10 * 2 = 20 along x and 1 * 45 = 45 about
    // y. At these errors the blend is half and half: force z goes from 8 to 4 and x to 10, torque
    // x from 6 to 3 and y to 22.5.
    Vector3 force{0, 0, 8};
    Vector3 torque{6, 0, 0};
    syncer.BlendSync(*body, force, torque);
    EXPECT_THAT(force, IsNear({10, 0, 4}));
    EXPECT_THAT(torque, IsNear({3, 22.5f, 0}, 0.05f));

    std::vector<Vector3> warps;
    syncer.warpRequest = true;
    for (int step = 0; step < 2; ++step) {
        // The handler only records, so the body is just as far off in the second step. A single
        // entry shows that the first jump used up the request.
        syncer.BlendSync(*body, force, torque, [&](Vector3 position, Quaternion) { warps.push_back(position); });
    }
    EXPECT_THAT(warps, testing::ElementsAre(IsNear({2, 0, 0})));

    // Turned away too far, the body is turned by the caller's handler where one is given, and alone otherwise.
    const Quaternion away = Quaternion::Euler(0, 120, 0);
    Target({2, 0, 0}, away);
    syncer.rotationAxis = eAxisFlag::All;
    std::vector<Quaternion> turns;
    syncer.BlendSync(*body, force, torque, nullptr, [&](Quaternion rotation) { turns.push_back(rotation); });
    ASSERT_EQ(turns.size(), 1U);
    EXPECT_LT(Angle(turns[0], away), 0.1f);
    EXPECT_LT(Angle(body->rotation(), Quaternion::identity), 0.1f);
    syncer.BlendSync(*body, force, torque);
    EXPECT_LT(Angle(body->rotation(), away), 0.1f);
}

TEST_F(Syncer, AReplicaRestsWithItsOwnerAndIsFreedWhenThatMovesAgain) {
    Target({0.5f, 0, 0}, {}, kAsleep | kKinematic);
    // Far longer than a moving target stays good, but an owner at rest reports only once, so its
    // last sample must keep its effect.
    RunSeconds(2);
    syncer.Sync(*body);
    EXPECT_THAT(body->transform().position(), IsNear({0.5f, 0, 0}));
    EXPECT_TRUE(body->isKinematic());

    Target({1, 0, 0});
    syncer.syncOnKinematic = false;
    syncer.Sync(*body);
    EXPECT_TRUE(body->isKinematic());
    syncer.syncOnKinematic = true;
    syncer.Sync(*body);
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(Syncer, AnOwnerReportsItsCentreOfMassAndARestOnlyOnce) {
    syncer.SetCenterofMassSync(true);
    EXPECT_FALSE(syncer.IsNeedSerialize(*body));
    body->SetCenterOfMass({0, 1, 0});

    MessageWriter writer;
    for (const bool kinematic : {false, true}) {
        body->SetKinematic(kinematic);
        ASSERT_TRUE(syncer.IsNeedSerialize(*body));
        syncer.WriteOnSerialize(writer, *body);
    }
    EXPECT_FALSE(syncer.IsNeedSerialize(*body));

    // A record is 1 byte of flags, 12 of position and 16 of rotation, so the second one starts at
    // byte 29.
    ASSERT_EQ(writer.position(), 2 * 29U);
    MessageReader reader(writer.bytes());
    EXPECT_EQ(reader.ReadByte(), 1);
    // The body itself is at the origin, so y = 1 can only come from its centre of mass.
    EXPECT_THAT(reader.ReadVector3(), IsNear({0, 1, 0}));
    EXPECT_EQ(writer.bytes()[29], 1 | kAsleep | kKinematic);
}

TEST_F(Syncer, AReplicaLandsWhereItsOwnerIsSetDownYetRunsAheadOfAFlungOne) {
    struct Case {
        const char* name;
        Vector3 warp;      // the owner's body is set down this far off, at rest
        Vector3 velocity;  // or flung at this speed
    };
    for (const Case& moved : {Case{"warp", {0, 0, 13.8f}, {}}, Case{"fling", {}, {0, 0, 100}}}) {
        SCOPED_TRACE(moved.name);
        TransformSyncer sender;
        syncer = {};
        const Ref<RigidBody> owner = MakeBody();
        const auto send = [&] {
            MessageWriter writer;
            sender.WriteOnSerialize(writer, *owner);
            MessageReader reader(writer.bytes());
            syncer.OnDeserialize(reader);
        };
        for (int sample = 0; sample < 3; ++sample) {
            send();
            RunSteps(kStepsBetweenSamples);
        }
        const Vector3 start = owner->position();
        owner->transform().SetPosition(start + moved.warp);
        owner->SetVelocity(moved.velocity);

        float farthest = 0;
        for (int sample = 0; sample < 4; ++sample) {
            const Vector3 sampled = owner->position();
            send();
            for (int step = 0; step < kStepsBetweenSamples; ++step) {
                farthest = std::max(farthest, syncer.CalcPos().position.z - start.z);
                RunSteps(1);
            }
            if (moved.velocity != Vector3::zero && sample >= 2) {
                // Two moving samples in, the target keeps most of the pace the owner goes at.
                EXPECT_GT(syncer.CalcPos().position.z - sampled.z, 0.7f * (owner->position().z - sampled.z));
            }
        }
        if (moved.warp != Vector3::zero) {
            // Extrapolated at the pace from 0 to 13.8, the target would run on towards 27.6 before
            // the next sample.
            EXPECT_LT(farthest, moved.warp.z + 0.5f);
        }
        EXPECT_EQ(syncer.warpRequest, moved.warp != Vector3::zero);
    }
}

TEST_F(Syncer, LocalFollowersKeepUpWithWhatTheyFollow) {
    const Ref<SceneObject> rig = Spawn(R"({
        "components": {"LocalPhysicsSyncer": {"_target": "Leader", "_myBody": "Follower"},
                       "RotationSyncer": {"_src": ["Dial"], "_target": ["Needle"]}},
        "children": {"Leader": {"position": [0, 9, 0], "components": {"RigidBody": {"useGravity": false}}},
                     "Follower": {"position": [0, 7, 0], "components": {"RigidBody": {"useGravity": false}}},
                     "Dial": {}, "Needle": {}}})");
    const Transform& parts = rig->transform();
    parts.Find("Leader")->GetComponent<RigidBody>()->SetVelocity({2, 0, 0});
    RunSeconds(4);
    parts.Find("Dial")->SetEulerAngles({0, 40, 0});
    RunFrames(1);

    EXPECT_THAT(parts.Find("Follower")->position(), IsNear(parts.Find("Leader")->position(), 0.2f));
    // The JSON names no ratio, so half of the Dial's 40 degrees is what RotationSyncer gives by
    // default.
    EXPECT_NEAR(parts.Find("Needle")->eulerAngles().y, 20, 0.1f);
}

}  // namespace
}  // namespace zentrox
