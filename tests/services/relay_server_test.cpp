// The relay over ENet on loopback, against links that connect and never log in.

#include "services/relay/relay_server.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "services/relay/enet_library.h"

namespace zentrox::services::relay {
namespace {

using Clock = std::chrono::steady_clock;

/// A relay over ENet on a loopback port of its own, served on a thread until it is stopped or goes, once ENet is
/// initialized. Its sessions are the tokens "t-" followed by the user id.
class ServedRelay {
public:
    explicit ServedRelay(const RelayServerOptions& options = {.host = "127.0.0.1", .port = 0})
        : server(options, [](const std::string& user, const std::string& token) { return token == "t-" + user; }),
          port(server.Bind()),
          _serving([this] { server.Run(); }) {}
    ~ServedRelay() { Stop(); }

    void Stop() {
        if (_serving.joinable()) {
            server.Stop();
            _serving.join();
        }
    }

    RelayServer server;
    const int port;

private:
    std::thread _serving;
};

/// Links of one client socket, bound to an address of its own on loopback.
class Links {
public:
    /// `incomingBandwidth` (bytes a second, 0 for any) is what the links say that they take, which ENet keeps to.
    Links(const std::string& from, int port, std::size_t count, enet_uint32 incomingBandwidth = 0) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, from.c_str());
        host = enet_host_create(&local, count, kChannelCount, incomingBandwidth, 0);
        ENetAddress relay{};
        enet_address_set_host_ip(&relay, "127.0.0.1");
        relay.port = static_cast<enet_uint16>(port);
        for (std::size_t i = 0; i < count; ++i) {
            enet_host_connect(host, &relay, kChannelCount, 0);
        }
    }
    ~Links() { enet_host_destroy(host); }
    Links(const Links&) = delete;
    Links& operator=(const Links&) = delete;

    /// Serves the socket for a moment, noting what came; a message is handed to `received`.
    template <class Received>
    void Serve(Received&& received) {
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                ++connected;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                ++disconnected;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                received(event.peer, std::span<const uint8_t>(event.packet->data, event.packet->dataLength));
                enet_packet_destroy(event.packet);
            }
        }
    }
    void Serve() {
        Serve([](ENetPeer*, std::span<const uint8_t>) {});
    }

    ENetHost* host = nullptr;
    int connected = 0;
    int disconnected = 0;
};

void Send(ENetPeer* peer, const MessageWriter& message) {
    ENetPacket* packet = enet_packet_create(message.bytes().data(), message.bytes().size(), ENET_PACKET_FLAG_RELIABLE);
    enet_peer_send(peer, kReliableChannel, packet);
}

template <class Condition>
bool Until(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    for (const auto end = Clock::now() + limit; Clock::now() < end;) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

TEST(RelayServerTest, LinksThatNeverLogInCannotKeepAPlayerOut) {
    InitializeEnet();
    RelayServerOptions options{.host = "127.0.0.1", .port = 0};
    options.relay.maxPeers = 40;
    options.relay.loginSeconds = 0.5;
    ServedRelay relay(options);
    const int port = relay.port;

    // Twice as many silent links as the relay seats, from ten addresses.
    std::vector<std::unique_ptr<Links>> strangers;
    for (int i = 0; i < 10; ++i) {
        strangers.push_back(std::make_unique<Links>("127.0.0." + std::to_string(i + 2), port, 8));
    }
    const auto connected = [&] {
        int count = 0;
        for (const auto& links : strangers) {
            links->Serve();
            count += links->connected;
        }
        return count;
    };
    EXPECT_TRUE(Until([&] { return connected() == 80; }));

    // A player still gets in, and is welcomed.
    Links player("127.0.0.1", port, 1);
    bool asked = false;
    bool welcomed = false;
    EXPECT_TRUE(Until([&] {
        connected();
        player.Serve([&](ENetPeer*, std::span<const uint8_t> message) {
            welcomed = welcomed || message[0] == static_cast<uint8_t>(Notice::Welcome);
        });
        if (player.connected == 1 && !asked) {
            asked = true;
            Send(&player.host->peers[0], MessageWriter(static_cast<uint8_t>(Request::Hello))
                                             .U8(kProtocolVersion)
                                             .Text("ana")
                                             .Text("t-ana")
                                             .Text("Ana")
                                             .I32(7)
                                             .Text(""));
        }
        return welcomed;
    }));

    // Every stranger is dropped once its time to log in is over; the player stays.
    EXPECT_TRUE(Until([&] {
        connected();
        player.Serve();
        int gone = 0;
        for (const auto& links : strangers) {
            gone += links->disconnected;
        }
        return gone == 80;
    }));
    EXPECT_EQ(player.disconnected, 0);
    relay.Stop();
    EXPECT_EQ(relay.server.core().peerCount(), 1u);
    EXPECT_EQ(relay.server.core().pendingCount(), 0u);
}

TEST(RelayServerTest, ANewcomerRightAfterABurstOfHandshakesFindsASlot) {
    InitializeEnet();
    RelayServerOptions options{.host = "127.0.0.1", .port = 0};
    options.relay.maxPeers = 200;  // and 64 slots more
    ServedRelay relay(options);
    const int port = relay.port;

    // Each burst is more than the socket's slots, handshakes that are never finished, 36 from each of 8 addresses
    // (what ENet takes from one); a newcomer asks right behind it. Its first request is answered: the one that a full
    // socket ignores is only asked again half a second later.
    std::vector<std::unique_ptr<Links>> strangers;
    for (int burst = 0; burst < 3; ++burst) {
        for (int i = 0; i < 8; ++i) {
            strangers.push_back(std::make_unique<Links>("127.0.1." + std::to_string(8 * burst + i + 1), port, 36));
            enet_host_flush(strangers.back()->host);
        }
        Links newcomer("127.0.0.1", port, 1);
        EXPECT_TRUE(Until([&] {
            newcomer.Serve();
            return newcomer.connected == 1;
        }));
        EXPECT_EQ(newcomer.host->peers[0].packetsLost, 0u) << "burst " << burst;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    relay.Stop();
}

TEST(RelayServerTest, ALinkThatFallsBehindItsRoomIsEndedRatherThanQueuedForWithoutEnd) {
    InitializeEnet();
    ServedRelay relay;
    const int port = relay.port;

    // Actor 1 floods actor 2 with the largest events, as fast as the relay takes them; actor 2 acknowledges once a
    // second, soon enough for ENet to keep its link, and actor 3 takes small events as they come.
    std::vector<std::unique_ptr<Links>> players;
    int joined = 0;
    int left = 0;
    const auto serve = [&](Links& links) {
        links.Serve([&](ENetPeer*, std::span<const uint8_t> message) {
            joined += message[0] == static_cast<uint8_t>(Notice::RoomJoined) ? 1 : 0;
            left += message[0] == static_cast<uint8_t>(Notice::PlayerLeft) ? 1 : 0;
        });
    };
    const auto serveAll = [&] {
        for (const auto& links : players) {
            serve(*links);
        }
    };
    for (const std::string user : {"ana", "bo", "cy"}) {
        players.push_back(std::make_unique<Links>("127.0.0." + std::to_string(players.size() + 1), port, 1));
        ASSERT_TRUE(Until([&] {
            serveAll();
            return players.back()->connected == 1;
        }));
        ENetPeer* link = &players.back()->host->peers[0];
        Send(link, MessageWriter(static_cast<uint8_t>(Request::Hello))
                       .U8(kProtocolVersion)
                       .Text(user)
                       .Text("t-" + user)
                       .Text(user)
                       .I32(7)
                       .Text(""));
        Send(link, players.size() == 1 ? MessageWriter(static_cast<uint8_t>(Request::CreateRoom))
                                             .Text("den")
                                             .LobbyOf(Lobby{})
                                             .Options(RoomOptions{})
                                       : MessageWriter(static_cast<uint8_t>(Request::JoinRoom)).Text("den").Text(""));
        ASSERT_TRUE(Until([&] {
            serveAll();
            return joined == static_cast<int>(players.size());
        }));
    }
    Links& sender = *players[0];
    Links& slow = *players[1];
    Links& steady = *players[2];
    const std::vector<uint8_t> large(kMaxEventBytes - 1024, 7);
    const std::vector<uint8_t> small(100, 7);
    auto acknowledged = Clock::now();
    for (const auto end = Clock::now() + std::chrono::seconds(8); Clock::now() < end && slow.disconnected == 0;) {
        for (int i = 0; i < 2; ++i) {
            Send(&sender.host->peers[0],
                 MessageWriter(static_cast<uint8_t>(Request::RaiseEvent)).U8(1).I32(2).Block(large));
        }
        Send(&sender.host->peers[0],
             MessageWriter(static_cast<uint8_t>(Request::RaiseEvent)).U8(2).I32(3).Block(small));
        serve(sender);
        serve(steady);
        if (Clock::now() > acknowledged + std::chrono::seconds(1)) {
            serve(slow);
            acknowledged = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(slow.disconnected, 1) << slow.host->totalReceivedData << " bytes of " << sender.host->totalSentData;
    // The others stay, and hear that it left.
    EXPECT_TRUE(Until([&] {
        serveAll();
        return left == 2;
    }));
    EXPECT_EQ(sender.disconnected + steady.disconnected, 0);
    relay.Stop();
    EXPECT_EQ(relay.server.core().peerCount(), 2u);
}

/// How often the thread of this process named `name` has gone to sleep so far, from its counts in /proc; -1 when no
/// thread has that name.
long Sleeps(const std::string& name) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name) {
            continue;
        }
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("voluntary_ctxt_switches:")) {
                return std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    return -1;
}

TEST(RelayServerTest, ARelayWithoutLinksSleepsUntilADatagramComes) {
    InitializeEnet();
    ServedRelay relay;
    const int port = relay.port;
    ASSERT_TRUE(Until([] { return Sleeps("relay-0") >= 0; }));

    // A round every 50 ms is 10 in half a second; one every 5 ms, as with links, would be 100.
    const long before = Sleeps("relay-0");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LE(Sleeps("relay-0") - before, 25);

    // A newcomer still ends the wait.
    Links player("127.0.0.1", port, 1);
    EXPECT_TRUE(Until([&] {
        player.Serve();
        return player.connected == 1;
    }));
    relay.Stop();
}

}  // namespace
}  // namespace zentrox::services::relay
