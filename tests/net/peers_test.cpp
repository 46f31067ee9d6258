/*
 * Runs sessions between separate peer processes over loopback sockets and compares what the peers
 * believe. Gather starts a host and lets the others join. A test then sends functions into a peer
 * with Run, advances frames with RunFrame, RunSeconds or RunUntil, and collects the views as text.
 * Such a function sees the peer's own session, so it takes its values by copy and hands its result
 * back by return. The last test pushes a crate on a perfect and on a bad link.
 */
#include "engine/physics/rigid_body.h"
#include "engine/scene/object_builder.h"
#include "net/network_manager_for_objects.h"
#include "net/network_platform_identity.h"
#include "online/socket/network_transport_socket.h"
#include "online/transport/lossy_transport.h"
#include "tests/net/session_fixture.h"
#include "tests/support/peer_group.h"

namespace zentrox {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr int kCrateId = 300;

// These run inside a peer.

NetworkManagerForObjects& Session() { return *NetworkManagerForObjects::Instance(); }

// The host passes port 0, which lets the system choose a free port; Gather reads the chosen one
// back and gives it to the joiners.
void OpenSession(int port, LinkConditions link) {
    SceneObject::Create("Session")->AddComponent<NetworkManagerForObjects>();
    Session().UseTransport(
        std::make_unique<LossyTransport<NetworkTransportSocket>>(link, port, NetworkTransportSocket::kLoopback));
}

/// Joins, ready to watch if there is no seat left.
void JoinSession() {
    // This has to come before StartClient, because a client in another mode treats a spectator's
    // place as a failed join. A joiner that finds a seat becomes a player all the same.
    Session().SetGameMode(eGameMode::Watching);
    Session().StartClient(0, {});
}

/// "2 with 012": the own client id, and those whose profiles are known.
std::string View() {
    if (!NetworkManager::isOnline()) {
        return "offline";
    }
    std::string view = Format("{0} with ", Session().clientId());
    // A spectator has the number 255, which lies outside this range, so it is not listed: with
    // five peers its own view is "255 with 0123".
    for (int id = 0; id < MAX_CLIENT; ++id) {
        view += Session().GetProfile(id) ? std::to_string(id) : "";
    }
    return view;
}

void SendFrame(const Bytes& frame) {
    MessageWriter writer;
    writer.WriteBytes(frame);
    Session().Send(writer, eNetworkChannels::Reliable);
}

void BuildYard() {
    // The floor's top is at -1 + 2 / 2 = 0 and the crate's underside at 0.5 - 1 / 2 = 0, so the
    // crate starts at rest on the floor. Its _networkId must equal kCrateId, by which the tests
    // look it up.
    ObjectBuilder::Spawn(Json::Parse(R"({"children": {
        "Floor": {"position": [0, -1, 0], "components": {"BoxCollider": {"size": [200, 2, 200]}}},
        "Crate": {"position": [1, 0, 0], "components": {
            "RigidBody": {}, "BoxCollider": {"size": [2, 1, 2], "center": [0, 0.5, 0]},
            "NetworkPhysicsSyncer": {}, "NetworkPhysicsObject": {"_networkId": 300}}}}})"));
}

bool HasCrate() { return static_cast<bool>(Session().GetObject(kCrateId)); }

// Has no answer for a crate that is gone, so a test asks HasCrate once the crate may have been
// destroyed.
RigidBody& Crate() { return *Session().GetObject(kCrateId)->GetComponent<RigidBody>(); }

class Peers : public PeerGroupTest {
protected:
    /// Starts a host and lets the others join it, one after the other.
    void Gather(int peerCount, LinkConditions link = {}) {
        const int port = peers.emplace_back().Run([link] {
            OpenSession(0, link);
            Session().StartHost("room", {}, eGameMode::Versus, false, true, "");
            return static_cast<NetworkTransportSocket&>(Session().network()).portNum();
        });

        while (std::ssize(peers) < peerCount) {
            ++link.seed;
            PeerProcess& joiner = peers.emplace_back();
            joiner.Run([port, link] { OpenSession(port, link), JoinSession(); });
            // Waiting until the joiner knows the host's profile before the next one starts fixes
            // the order of joining, and with it the ids: peers[2] becomes client 2.
            ASSERT_TRUE(RunUntil([&] { return joiner.Run([] { return Session().GetProfile(0) != nullptr; }); }));
        }
        RunSeconds(0.5f);
    }

    std::vector<std::string> Views() {
        std::vector<std::string> views;
        for (PeerProcess& peer : peers) {
            // A killed process can no longer run View, so its entry is filled in here.
            views.push_back(peer.isAlive() ? peer.Run(&View) : "dead");
        }
        return views;
    }

    /// The views, once they are as expected or the wait is over.
    void ExpectViews(const std::vector<std::string>& expected) {
        // The peers learn of a change at different moments, so the views are polled and not
        // compared once.
        EXPECT_TRUE(RunUntil([&] { return Views() == expected; })) << testing::PrintToString(Views());
    }

    void BuildYards() {
        for (PeerProcess& peer : peers) {
            peer.Run(&BuildYard);
        }
        RunSeconds(1);
    }

    Vector3 CratePosition(int peer) {
        return peers[peer].Run([] { return Crate().position(); });
    }
};

TEST_F(Peers, FourPlayTheFifthWatchesAndTheHostLeavingEndsItForAll) {
    Gather(5);
    ExpectViews({"0 with 0123", "1 with 0123", "2 with 0123", "3 with 0123", "255 with 0123"});

    peers[0].Run([] { Session().Close(true); });
    ExpectViews(std::vector<std::string>(5, "offline"));
}

TEST_F(Peers, AClientLeavesAndJoinsAgainWithoutDisturbingTheOthers) {
    Gather(3);
    peers[1].Run([] { Session().Close(true); });
    ExpectViews({"0 with 02", "offline", "2 with 02"});

    peers[1].Run(&JoinSession);
    ExpectViews({"0 with 012", "1 with 012", "2 with 012"});

    // So quickly that the host learns of the leaving and of the return in the same frame.
    peers[1].Run([] { Session().Close(true); });
    // Real time passes for the sockets while the test runs no frames, so the host finds the
    // leaving and the return waiting together.
    std::this_thread::sleep_for(500ms);
    peers[1].Run(&JoinSession);
    std::this_thread::sleep_for(100ms);
    // The views from before the leaving would match as well, so frames must run before they are
    // compared.
    RunSeconds(0.5f);
    ExpectViews({"0 with 012", "1 with 012", "2 with 012"});
}

TEST_F(Peers, AKilledClientIsDroppedAndAFrozenOneTimesOutWhileIdleOnesStay) {
    Gather(4);
    peers[1].Kill();
    ExpectViews({"0 with 023", "dead", "2 with 023", "3 with 023"});

    // A last message fixes the moment from which the host counts the silence of peer 3. A ping
    // follows after three seconds and the drop after three more, so the peer is still counted
    // after 5.5 seconds.
    peers[3].Run([] { SendFrame(Frame(eMsgTypeVelquor::Platform, {1, 0, 0, 0})); });
    RunFrame();
    frozen = &peers[3];
    RunSeconds(5.5f);
    EXPECT_EQ(Views()[0], "0 with 023");
    // The frozen peer runs no frames, so its own view stays as it was while the others drop it.
    // Peer 2 is just as idle but answers pings, and stays.
    ExpectViews({"0 with 02", "dead", "2 with 02", "3 with 023"});
}

TEST_F(Peers, AKilledHostIsGivenUpAfterTheTimeOut) {
    Gather(2);
    peers[0].Kill();
    // After 4.5 seconds the client still holds on to the host; the wait in ExpectViews covers the
    // rest of the time-out.
    RunSeconds(4.5f);
    EXPECT_THAT(Views(), ElementsAre("dead", "1 with 01"));
    ExpectViews({"dead", "offline"});
}

TEST_F(Peers, AForgedHostMessageChangesNothingOnAnyPeer) {
    Gather(3);
    BuildYards();
    peers[1].Run([] {
        // Client 1 speaks here for the host and for others: an id, the leaving of 0 and 2, the
        // profiles of 0 and 3, and the end of the crate, whose id 300 goes as 44, 1, 0, 0.
        SendFrame(Frame(eMsgTypeVelquor::AssinId, {3, 0}));
        SendFrame(Frame(kMsgDisconnectNotice, {0}));
        SendFrame(Frame(kMsgDisconnectNotice, {2}));
        SendFrame(ProfileFrame(0, {"Impostor"}));
        SendFrame(ProfileFrame(3, {"Ghost"}));
        SendFrame(Frame(kMsgIdentityDestroyed, {kCrateId % 256, kCrateId / 256, 0, 0}));

        // An honest message behind them shows when they have all been dealt with.
        SendFrame(ProfileFrame(1, {"Forger"}));
    });

    const auto names = [] { return Session().GetMembersNames(false); };
    ASSERT_TRUE(RunUntil([&] { return peers[2].Run(names).find("Forger") != std::string::npos; }));
    RunFrame();
    EXPECT_THAT(Views(), ElementsAre("0 with 012", "1 with 012", "2 with 012"));
    for (PeerProcess& peer : peers) {
        EXPECT_THAT(peer.Run(names), testing::Not(testing::HasSubstr("Impostor")));
        EXPECT_TRUE(peer.Run(&HasCrate));
    }
}

class PeersOnALink : public Peers, public testing::WithParamInterface<LinkConditions> {};

TEST_P(PeersOnALink, ACratePushedOnTheHostFollowsOnTheClientAndGoesWithIt) {
    Gather(2, GetParam());
    BuildYards();

    float widestGap = 0;
    for (int frame = 0; frame < 3 * Time::kFramesPerSecond; ++frame) {
        // Set anew before each frame, as friction would slow the crate. From x = 1, a speed of 3
        // over three seconds leads to about x = 10.
        peers[0].Run([] { Crate().SetVelocity({3, 0, 1.5f}); });
        RunFrame();
        widestGap = std::max(widestGap, Distance(CratePosition(0), CratePosition(1)));
    }
    RunSeconds(2);
    const float finalGap = Distance(CratePosition(0), CratePosition(1));
    RecordProperty("gaps", Format("{0:F2} at most, {1:F2} at the end", widestGap, finalGap));

    // Two crates that stood still would show small gaps too, so this proves that the crate has
    // moved.
    EXPECT_GT(CratePosition(0).x, 8);
    // The crate moves at about 3.35 a second, so 3.5 lets the client lag by roughly one second.
    // The final gap is taken two seconds after the last push and may be far smaller.
    EXPECT_LT(widestGap, 3.5f);
    EXPECT_LT(finalGap, 0.5f);

    peers[0].Run([] { Destroy(Crate().object()); });
    EXPECT_TRUE(RunUntil([&] { return !peers[1].Run(&HasCrate); }));
}

// GoogleTest adds the returned name to the name of the test, so it must differ between the two
// links.
INSTANTIATE_TEST_SUITE_P(Links, PeersOnALink,
                         testing::Values(LinkConditions{}, LinkConditions{.delay = 0.15f, .loss = 0.2f}),
                         [](const auto& link) { return link.param.loss > 0 ? "Bad" : "Perfect"; });

}  // namespace
}  // namespace zentrox
