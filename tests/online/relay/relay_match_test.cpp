// Whole games between real processes through one room relay on loopback.

#include <thread>

#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "engine/ui/ui_inspection.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/startup/initializer.h"
#include "menus/versus/ui_selector.h"
#include "online/network_manager_vosk.h"
#include "online/transport/lossy_transport.h"
#include "online/transport/network_transport_photon.h"
#include "screens/lobby/ui_dialog_network.h"
#include "services/relay/relay_server.h"
#include "tests/support/peer_group.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

// These run inside a peer.

NetworkManagerVosk& Session() { return *NetworkManagerVosk::InstanceVosk(); }

NetworkTransportPhoton& Relay() { return static_cast<NetworkTransportPhoton&>(Session().network()); }

void Boot() {
    setenv("LC_ALL", "C", true);
    Initializer::OverrideFirstScene("");
    Scenes::LoadNow("boot", LoadMode::Single);
}

/// Each peer is player N, whose session token the test's relay takes. A bad network delays what each side sends by
/// 100 ms, and loses a tenth of what is sent unreliably.
void UseRelay(int port, int player, bool badNetwork) {
    const auto credentials = [player] {
        return RelayCredentials{.userId = Format("player{0}", player),
                                .token = Format("live-player{0}", player),
                                .nickname = Format("Player {0}", player)};
    };
    const std::string address = Format("127.0.0.1:{0}", port);
    if (badNetwork) {
        const LinkConditions conditions{.delay = 0.1f, .loss = 0.1f, .seed = static_cast<std::uint64_t>(player + 1)};
        Session().UseTransport(
            std::make_unique<LossyTransport<NetworkTransportPhoton>>(conditions, address, credentials));
    } else {
        Session().UseTransport(std::make_unique<NetworkTransportPhoton>(address, credentials));
    }
}

bool IsSelecting() { return SceneManager::LevelName() == "selector_vs" && !SceneManager::IsSceneChanging(); }

/// The rooms of the last list, by name.
std::string listedRooms;

std::string Score() { return Format("{0}:{1}", MatchInfos::teamWinCount[0], MatchInfos::teamWinCount[1]); }

class RelayMatch : public PeerGroupTest, public testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        if (server) {
            server->Stop();
            serving.join();
        }
    }

    /// In this process, once every peer has been forked.
    int StartRelay() {
        server = std::make_unique<services::relay::RelayServer>(
            services::relay::RelayServerOptions{.port = 0},
            [](const std::string& user, const std::string& token) { return token == "live-" + user; });
        const int port = server->Bind();
        serving = std::thread([this] { server->Run(); });
        return port;
    }

    /// Boots that many peers, and then the relay, whose port it gives.
    int Boot(int count) {
        for (int index = 0; index < count; ++index) {
            peers.emplace_back().Run(&zentrox::Boot);
        }
        EXPECT_TRUE(RunUntilAll([] { return Initializer::isReady() && !Initializer::isExists(); }));
        return StartRelay();
    }

    /// The first peer opens a duel, or a room of four open seats.
    void Host(int port, bool bad, bool openSeats = false) {
        peers[0].Run([port, bad, openSeats] {
            UseRelay(port, 0, bad);
            PlayerInfos::SetRule(openSeats ? eMatchRule::Vs_Tag : eMatchRule::Vs_Solo, eGameMode::Versus);
            NetworkManagerVosk::variableMode = openSeats;
            Session().SetMaximumPlayerCount(openSeats ? 4 : 2);
            MatchInfos::SetMatchTime(90);
            Session().StartHost("Duel", {}, eGameMode::Versus, false, true, "");
            NetworkManagerVosk::waitingMode = NetworkManagerVosk::WaitingMode::Versus;
        });
        ASSERT_TRUE(
            RunUntil([&] { return peers[0].Run([] { return Relay().client().inRoom() && Relay().isHost(); }); }));
        peers[0].Run([] { Session().TransitionToVersus(); });
    }

    /// The peer lists the rooms that it may enter as `mode` has it, and joins the first.
    void Join(int index, int port, bool bad, eGameMode mode) {
        peers[index].Run([index, port, bad, mode] {
            UseRelay(port, index, bad);
            Session().SetGameMode(mode);
            Session().GetMatches({[](const MatchList& list) {
                                      listedRooms.clear();
                                      for (const MatchInfo& room : list.value_or(std::vector<MatchInfo>{})) {
                                          listedRooms +=
                                              Format("{0} {1}/{2};", room.displayName, room.memberCount, room.maxCount);
                                      }
                                  },
                                  NetworkManagerVosk::InstanceVosk()},
                                 mode, false);
        });
        ASSERT_TRUE(RunUntil([&] { return !peers[index].Run([] { return listedRooms; }).empty(); }));
        peers[index].Run([] { Session().StartClient(0, {}); });
        ASSERT_TRUE(RunUntil([&] { return peers[index].Run([] { return Session().GetProfile(0) != nullptr; }); }));
        ASSERT_TRUE(RunUntil([&] {
            return std::all_of(peers.begin(), peers.begin() + index + 1,
                               [](PeerProcess& peer) { return peer.Run(&IsSelecting); });
        }));
    }

    /// The first `players` choose, and the round begins.
    void Fight(int players = 2) {
        for (int index = 0; index < players; ++index) {
            peers[index].Run([index] {
                constexpr std::array kKinds{eCreatureType::Blue, eCreatureType::Lobster, eCreatureType::Hair};
                Scenes::Find<UISelector>()->SetCreature(0, kKinds.at(index));
            });
        }
        RunSeconds(1);
        for (int index = 0; index < players; ++index) {
            peers[index].Run([] { Scenes::Find<UISelector>()->SetStage(1, true); });
        }
        RunSeconds(0.5f);
        for (int index = 0; index < players; ++index) {
            peers[index].Run([] { Scenes::Find<UISelector>()->Finish(); });
        }
        ASSERT_TRUE(RunUntilAll([] { return BattleManager::isExists() && VoskGameSystem::isFighting(); }));
    }

    std::unique_ptr<services::relay::RelayServer> server;
    std::thread serving;
};

TEST_P(RelayMatch, TwoSessionsFindEachOtherThroughTheRelayAndPlayADuelToItsEnd) {
    const int port = Boot(2);
    Host(port, GetParam());
    ASSERT_NO_FATAL_FAILURE(Join(1, port, GetParam(), eGameMode::Versus));
    EXPECT_EQ(peers[1].Run([] { return listedRooms; }), "Duel 1/2;");
    ASSERT_NO_FATAL_FAILURE(Fight());

    // The client's fighter falls off; both sides name the host's side the winner.
    peers[1].Run([] {
        for (const Ref<CreatureBody>& body : BattleManager::Instance()->allMembers()) {
            if (body->isLocal()) {
                body->WarpPosition({0, -200, 0});
            }
        }
    });
    ASSERT_TRUE(RunUntilAll([] { return MatchInfos::allWinCount() > 0; }));
    EXPECT_THAT(Ask(Score), ElementsAre("1:0", "0:1"));
    EXPECT_TRUE(RunUntilAll(&IsSelecting));
}

INSTANTIATE_TEST_SUITE_P(Network, RelayMatch, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Bad" : "Good"; });

// The relay tells the rest of the room that the host has gone, and each of them lets go of the others as its session
// closes: nobody has left but the host.
class HostLeaving : public RelayMatch {};

TEST_P(HostLeaving, EndsTheMatchForBothOthersWithoutTellingEitherThatTheOtherLeft) {
    const bool watched = GetParam();
    const int port = Boot(3);
    Host(port, false, !watched);
    ASSERT_NO_FATAL_FAILURE(Join(1, port, false, eGameMode::Versus));
    ASSERT_NO_FATAL_FAILURE(Join(2, port, false, watched ? eGameMode::Watching : eGameMode::Versus));
    ASSERT_NO_FATAL_FAILURE(Fight(watched ? 2 : 3));
    RunSeconds(1.5f);

    peers[0].Run([] { Relay().Dispose(); });
    for (const int other : {1, 2}) {
        EXPECT_TRUE(
            RunUntil([&] { return peers[other].Run([] { return IsTextVisible("The connection was lost."); }); }, 10))
            << other;
    }
    RunSeconds(0.5f);
    for (const int other : {1, 2}) {
        EXPECT_FALSE(peers[other].Run([] { return IsTextVisible("has left"); })) << other;
        peers[other].Run([] { UIDialogNetwork::Instance()->Decide(); });
    }
    EXPECT_TRUE(RunUntil([&] { return peers[1].Run(&IsSelecting) && peers[2].Run(&IsSelecting); }));
}

INSTANTIATE_TEST_SUITE_P(WatchedOrThree, HostLeaving, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "DuelAndWatcher" : "ThreePlayers"; });

}  // namespace
}  // namespace zentrox
