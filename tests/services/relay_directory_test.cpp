// Two relays that share their rooms through the accounts' database, on every back-end.

#include <map>

#include <gtest/gtest.h>

#include "services/relay/room_directory.h"
#include "tests/services/service_fixture.h"

namespace zentrox::services::relay {
namespace {

using services::testing::Backends;
using services::testing::FreshDatabase;

// Feeds hand-made requests to two relay cores that share one database, and checks what their peers
// are sent back. A test logs a peer in on a relay, then sends its requests; the core answers
// through the recorder, which queues messages by peer until they are taken. Taking empties the
// queue, so a test has to clear earlier replies before it expects exactly one message. Time is a
// number that each relay keeps for itself and that moves only when a test says so.
class Recorder : public RelayOutput {
public:
    void Send(PeerId peer, std::span<const uint8_t> message, bool /*reliable*/) override {
        // Copied, because the span only views bytes that belong to the caller.
        inbox[peer].emplace_back(message.begin(), message.end());
    }
    void Disconnect(PeerId /*peer*/) override {}
    void Drop(PeerId /*peer*/) override {}

    std::vector<std::vector<uint8_t>> Take(PeerId peer) { return std::exchange(inbox[peer], {}); }

    std::map<PeerId, std::vector<std::vector<uint8_t>>> inbox;
};

/// One relay, its directory and its peers.
struct Relay {
    // The session check accepts any user and token. Options runs while the members are still being
    // built, so it must not use core, nextPeer or now.
    Relay(const std::string& url, const std::string& address)
        : directory(url, address), core(Options(address), [](const auto&, const auto&) { return true; }, output) {}

    RelayOptions Options(const std::string& address) {
        RelayOptions options;
        options.directory = &directory;
        options.publicAddress = address;
        return options;
    }

    void Send(PeerId peer, const MessageWriter& message) {
        core.OnReceive(peer, message.bytes(), true, now);
        core.Flush(now);
    }

    // Ids count from 1 on each relay, so the same number can mean one peer on east and another on
    // west; use an id only with the relay that gave it. The replies to the login are thrown away
    // here.
    PeerId Login(const std::string& user) {
        const PeerId peer = nextPeer++;
        core.OnConnect(peer, "10.0.0.1", now);
        Send(peer, MessageWriter(static_cast<uint8_t>(Request::Hello))
                       .U8(kProtocolVersion)
                       .Text(user)
                       .Text("token")
                       .Text(user)
                       .I32(7)
                       .Text(""));
        output.Take(peer);
        return peer;
    }

    /// The operation of the one message that a peer was sent, and the message.
    std::pair<Notice, std::vector<uint8_t>> Only(PeerId peer) {
        // A count other than one fails the test without stopping it: with none the result is
        // Failed and an empty message, with several it is the last one.
        auto messages = output.Take(peer);
        EXPECT_EQ(messages.size(), 1u);
        if (messages.empty()) {
            return {Notice::Failed, {}};
        }
        return {static_cast<Notice>(messages.back().at(0)), messages.back()};
    }

    /// Lets a second pass, so that the other relays' rooms are read again.
    void Later() {
        // Only this relay's clock moves; the other one stays where it was.
        now += 2;
        core.Flush(now);
    }

    // The order matters: core is given the directory's address and a reference to output, so both
    // are declared before it and outlive it.
    SqlRoomDirectory directory;
    Recorder output;
    RelayCore core;
    PeerId nextPeer = 1;
    double now = 0;
};

class RelayDirectoryTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // A skip returns from here with the pointers still null, and the test body is not run.
        if (!services::testing::HasBackend(GetParam())) {
            GTEST_SKIP() << "ZENTROX_TEST_POSTGRES names no PostgreSQL cluster";
        }
        database = std::make_unique<FreshDatabase>(GetParam());
        AccountStore migrate(database->url, 1);
        east = std::make_unique<Relay>(database->url, "127.0.0.1:7001");
        west = std::make_unique<Relay>(database->url, "127.0.0.1:7002");
    }

    static MessageWriter Create(const std::string& name, const Lobby& lobby = {}, Properties properties = {}) {
        std::vector<std::string> listed;
        // Every property is also listed for the lobby, so C0 and C1 of a room give the list C0,
        // C1.
        for (const auto& [key, value] : properties) {
            listed.push_back(key);
        }
        return std::move(MessageWriter(static_cast<uint8_t>(Request::CreateRoom))
                             .Text(name)
                             .LobbyOf(lobby)
                             .Options({.maxPlayers = 2, .properties = properties, .lobbyProperties = listed}));
    }

    static std::string MovedTo(const std::vector<uint8_t>& message) {
        MessageReader reader(message);
        return reader.Text(kMaxNameBytes) + " " + reader.Text(kMaxRoomNameBytes);
    }

    static std::vector<std::string> Listed(const std::vector<uint8_t>& message) {
        MessageReader reader(message);
        std::vector<std::string> names(static_cast<std::size_t>(reader.I32()));
        for (std::string& name : names) {
            name = reader.Listing().name;
        }
        return names;
    }

    // Declared first so that it is destroyed last, after the relays that use it.
    std::unique_ptr<FreshDatabase> database;
    std::unique_ptr<Relay> east;
    std::unique_ptr<Relay> west;
};

TEST_P(RelayDirectoryTest, ARoomOfOneRelayIsListedAndFoundThroughTheOther) {
    const PeerId watcher = west->Login("watcher");
    west->Send(watcher, MessageWriter(static_cast<uint8_t>(Request::JoinLobby)).LobbyOf({}));
    // Drops the replies to joining the lobby, so that the list sent after the room appears is the
    // only message.
    west->output.Take(watcher);

    const PeerId host = east->Login("host");
    east->Send(host, Create("duel"));
    west->Later();
    auto [listed, list] = west->Only(watcher);
    ASSERT_EQ(listed, Notice::RoomList);
    EXPECT_EQ(Listed(list), std::vector<std::string>{"duel"});

    // The name is taken on every relay, and a join through the other relay is sent where the room lives.
    const PeerId guest = west->Login("guest");
    west->Send(guest, Create("duel"));
    EXPECT_EQ(west->Only(guest).first, Notice::Failed);
    west->Send(guest, MessageWriter(static_cast<uint8_t>(Request::JoinRoom)).Text("duel").Text(""));
    auto [moved, where] = west->Only(guest);
    ASSERT_EQ(moved, Notice::Moved);
    EXPECT_EQ(MovedTo(where), "127.0.0.1:7001 duel");

    // Once the room is gone, it is gone everywhere.
    east->core.OnDisconnect(host);
    // West learns of the loss only when it reads the rooms again, so its clock has to move first.
    west->Later();
    auto [relisted, empty] = west->Only(watcher);
    ASSERT_EQ(relisted, Notice::RoomList);
    EXPECT_TRUE(Listed(empty).empty());
    west->Send(guest, MessageWriter(static_cast<uint8_t>(Request::JoinRoom)).Text("duel").Text(""));
    EXPECT_EQ(west->Only(guest).first, Notice::Failed);
}

TEST_P(RelayDirectoryTest, ARankSearchFindsTheOtherRelaysRooms) {
    const Lobby ranked{"customSqlLobby", LobbyType::SqlFilter};
    const PeerId waiting = east->Login("waiting");
    east->Send(waiting, Create("", ranked, {{"C0", 1500}, {"C1", 12}}));
    const auto [joined, room] = east->Only(waiting);
    ASSERT_EQ(joined, Notice::RoomJoined);
    MessageReader reader(room);
    // The flag comes before the room in the message and must be read to reach it.
    reader.Bool();
    const std::string name = reader.Room().name;

    const PeerId seeker = west->Login("seeker");
    // The room matches, with C1 equal to 12 and C0 at 1500, between 1400 and 1600. Since this
    // request may also create a room, the Moved answer is what shows that the search found the one
    // on east.
    west->Send(seeker, MessageWriter(static_cast<uint8_t>(Request::JoinRandomOrCreate))
                           .LobbyOf(ranked)
                           .Text("C1 = 12 AND C0 BETWEEN 1400 AND 1600")
                           .Options({.maxPlayers = 2}));
    auto [moved, where] = west->Only(seeker);
    ASSERT_EQ(moved, Notice::Moved);
    EXPECT_EQ(MovedTo(where), "127.0.0.1:7001 " + name);
}

TEST_P(RelayDirectoryTest, ARelayThatStartsAgainForgetsTheRoomsItLeftBehind) {
    const PeerId host = east->Login("host");
    east->Send(host, Create("left behind"));
    // Makes sure that the room is visible from west first; otherwise the check after the restart
    // would prove nothing.
    ASSERT_TRUE(west->directory.Find(7, "eu", "left behind"));

    // As after a crash: the old relay says nothing, and a new one comes up at its address.
    Relay restarted(database->url, "127.0.0.1:7001");
    EXPECT_FALSE(west->directory.Find(7, "eu", "left behind"));
    // A successful claim shows that the name is free again, not merely hidden from Find.
    EXPECT_TRUE(restarted.directory.Claim({.gameVersion = 7, .region = "eu", .listing = {.name = "left behind"}}));
}

// The back-end's name also ends the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, RelayDirectoryTest, ::testing::ValuesIn(Backends()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace zentrox::services::relay
