/*
 * Checks which network messages a creature's body, legs and hyper mode obey, and which they send,
 * depending on whether the copy is local or a replica. MakeCopy has to come first in each test,
 * since it joins the room and registers the three behaviours. Tell then plays the other peer by
 * building raw messages, and the tests look at the components' state or at the frames that the
 * transport recorded.
 */
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/legs/leg_controller.h"
#include "net/network_platform_identity.h"
#include "tests/net/session_fixture.h"

namespace zentrox {
namespace {

using eAliveState = CreatureBody::eAliveState;

/// One copy of a creature without limbs, in a room whose other peer is played by the test.
class CreatureMessages : public SessionTest {
protected:
    static constexpr uint8_t kId = 7;
    // The order must match that of the AddBehaviour calls in MakeCopy, because the value is sent
    // as the behaviour's index.
    enum Part : uint8_t { kBody, kLegs, kHyper };

    void MakeCopy(bool local) {
        JoinAs(1);
        const Ref<SceneObject> creature = Spawn(R"({"components": {"RigidBody": {"useGravity": false},
            "CreatureBody": {}, "LegController": {}, "HyperMode": {}}})");
        body = creature->GetComponent<CreatureBody>();
        legs = creature->GetComponent<LegController>();
        hyper = creature->GetComponent<HyperMode>();

        const Ref<NetworkPlatformIdentity> identity = creature->AddComponent<NetworkPlatformIdentity>();
        identity->SetNetworkId(kId);
        identity->SetLocal(local);
        identity->AddBehaviour(body);
        identity->AddBehaviour(legs);
        identity->AddBehaviour(hyper);
        RunFrames(4);
        // Forgets what joining and starting up sent, so that the frames recorded from here on stem
        // from the test's own actions.
        transport().sent.clear();
    }

    /// `head` is the sub-id and the byte that follows it.
    void Tell(Part part, const Bytes& head, const std::vector<float>& numbers = {}) {
        MessageWriter payload;
        // The count is raised before it is written: the first message carries 1, the next 2, and
        // so on.
        payload.WriteBytes(Bytes{kId, 0, ++_count, 0, part, 0});
        payload.WriteBytes(head);
        for (const float number : numbers) {
            payload.WriteFloat(number);
        }
        Receive(0, Frame(eMsgTypeVelquor::Message, payload.bytes()));
    }

    void TellOfDashHyperAndDeath() {
        Tell(kLegs, {1, 2}, {1, 0, 0});
        Tell(kHyper, {0, 2});
        // The seven numbers are the position (3, 4, 5) and the identity rotation.
        Tell(kBody, {0, 2}, {3, 4, 5, 0, 0, 0, 1});
    }

    Ref<CreatureBody> body;
    Ref<LegController> legs;
    Ref<HyperMode> hyper;

private:
    uint8_t _count = 0;
};

TEST_F(CreatureMessages, AReplicaFollowsItsOwnerAndDecidesNothing) {
    MakeCopy(false);
    // Neither local calls nor a state byte of 9 may change a replica; only the messages further
    // down do.
    body->Kill();
    body->AddDamage(10, true);
    Tell(kBody, {0, 9});
    EXPECT_TRUE(body->isAliveNormal());
    EXPECT_EQ(body->damageCount(), 0);

    TellOfDashHyperAndDeath();
    EXPECT_TRUE(legs->isDash());
    EXPECT_EQ(legs->dashDirection(), Vector3::right);
    EXPECT_TRUE(body->isHyper());
    EXPECT_TRUE(body->isDead());
    EXPECT_THAT(body->transform().position(), IsNear({3, 4, 5}, 0.1f));
}

TEST_F(CreatureMessages, APeerCanReviveTheOwnersCopyButNotHarmIt) {
    MakeCopy(true);
    TellOfDashHyperAndDeath();
    // A revival carries the damage to start with. On a living creature it is ignored, so the count
    // stays 0 instead of 900; after the Kill below, the same message with 40 takes effect.
    Tell(kBody, {1, 0}, {900});
    EXPECT_FALSE(legs->isDash());
    EXPECT_FALSE(body->isHyper());
    EXPECT_TRUE(body->isAliveNormal());
    EXPECT_EQ(body->damageCount(), 0);

    body->Kill();
    Tell(kBody, {1, 0}, {40});
    EXPECT_EQ(body->aliveState(), eAliveState::RECOVERING);
    EXPECT_EQ(body->damageCount(), 40);
}

TEST_F(CreatureMessages, AnOwnerSendsItsStates) {
    MakeCopy(true);
    legs->Dash(Vector3::right, false);
    hyper->SetHyperModeReady(true);
    body->SetAliveState(eAliveState::DOWN);
    RunFrames(1);

    // From the part's index on.
    std::vector<Bytes> sent;
    for (const Bytes& frame : transport().FramesTo(kEveryone)) {
        // Skips 4 bytes of frame header and the 4 bytes of id and count that Tell also writes
        // ahead of the part.
        sent.emplace_back(frame.begin() + 8, frame.end());
    }
    // A superset, since other messages may go out in the same frame. The dash ends in three
    // little-endian floats: 0, 0, 0x80, 0x3f is 1, followed by two zeros, which makes
    // Vector3::right.
    EXPECT_THAT(sent, testing::IsSupersetOf({Bytes{kLegs, 0, 1, 1, 0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0},
                                             Bytes{kHyper, 0, 0, 1}, Bytes{kBody, 0, 0, 1}}));
}

}  // namespace
}  // namespace zentrox
