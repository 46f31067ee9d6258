// The game's relay client against a real relay on loopback.

#include "online/relay/relay_client.h"

#include <chrono>
#include <optional>
#include <thread>

#include <enet/enet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/relay/room_directory.h"
#include "tests/services/service_fixture.h"
#include "tests/support/loopback_relay.h"

namespace zentrox {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;

/// Writes down what the relay told, one line a callback.
class Notes : public RelayListener {
public:
    void OnConnectedToMaster() override { lines.push_back("connected"); }
    void OnDisconnected(RelayDisconnectCause cause) override { lines.push_back("disconnected " + EnumName(cause)); }
    // Only the failure's name is written down, so the tests do not depend on the wording of the
    // relay's messages.
    void OnAuthenticationFailed(relay::Failure failure, const std::string& /*message*/) override {
        lines.push_back("refused " + std::string(relay::FailureName(failure)));
    }
    void OnJoinedLobby() override { lines.push_back("in lobby"); }
    void OnLeftLobby() override { lines.push_back("left lobby"); }
    // An entry is the name and the number of players, with "/locked" for a password: "rooms
    // duel/1/locked". An empty list gives the bare word "rooms".
    void OnRoomListUpdate(const std::vector<relay::RoomListing>& list) override {
        std::string line = "rooms";
        for (const relay::RoomListing& room : list) {
            line += " " + room.name + "/" + std::to_string(room.playerCount) + (room.hasPassword ? "/locked" : "");
        }
        lines.push_back(line);
    }
    void OnCreatedRoom() override { lines.push_back("created"); }
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnJoinRoomFailed(relay::Failure failure, const std::string& /*message*/) override {
        lines.push_back("join failed " + std::string(relay::FailureName(failure)));
    }
    void OnLeftRoom() override { lines.push_back("left room"); }
    void OnPlayerEnteredRoom(const relay::Actor& actor) override {
        lines.push_back("entered " + std::to_string(actor.number) + " " + actor.nickname);
    }
    void OnPlayerLeftRoom(const relay::Actor& actor) override {
        lines.push_back("gone " + std::to_string(actor.number));
    }
    void OnMasterClientSwitched(const relay::Actor& master) override {
        lines.push_back("master " + std::to_string(master.number));
    }
    // A plus means online, a minus offline, and the room's name follows directly: "friends
    // guest+duel nobody-".
    void OnFriendListUpdate(const std::vector<relay::FriendInfo>& friends) override {
        std::string line = "friends";
        for (const relay::FriendInfo& info : friends) {
            line += " " + info.userId + (info.online ? "+" : "-") + info.roomName;
        }
        lines.push_back(line);
    }
    void OnEvent(uint8_t code, int32_t sender, std::span<const uint8_t> content) override {
        lines.push_back("event " + std::to_string(code) + " from " + std::to_string(sender) + " " +
                        std::string(content.begin(), content.end()));
    }

    // In the order the callbacks came. Tests compare either single lines or the whole list, so a
    // changed wording above breaks them.
    std::vector<std::string> lines;
};

class Player {
public:
    explicit Player(std::string user) : user(std::move(user)) {}

    // The relays in these tests take a token that is "live-" and the user's name; clearing or
    // changing it makes a login that is refused.
    RelayCredentials Credentials() const {
        return {.userId = user, .token = "live-" + user, .nickname = "N" + user, .gameVersion = 7};
    }

    std::string user;
    Notes notes;
    // Keeps a reference to the notes, so it is declared after them: they are made before it and
    // destroyed after it. A Player must therefore not be moved either.
    RelayClient client{notes};
};

class RelayClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system choose a free one, so tests can run side by side; address() tells
        // which it became.
        relay::RelayServerOptions options{.host = "127.0.0.1", .port = 0};
        // Short, so that a vanished peer is noticed within the test.
        options.timeoutMinimumMilliseconds = 300;
        options.timeoutMaximumMilliseconds = 800;
        server.emplace(options);
    }

    /// Serves every player until the condition holds; false after `limit`.
    template <class Condition>
    bool Until(Condition condition, std::chrono::seconds limit = 5s) {
        // Nothing is received unless Service is called, so players move on only inside this loop.
        // A peer that is not in the list must be served by the condition itself, which runs after
        // every round.
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            for (Player* player : players) {
                player->client.Service();
            }
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    static bool Heard(const Player& player, const std::string& line) {
        // Matches the whole line, so "rooms duel/1" does not match "rooms duel/1/locked".
        return std::ranges::find(player.notes.lines, line) != player.notes.lines.end();
    }

    // Each Player is allocated on its own, so both the reference returned here and the bare
    // pointer in the list stay good as more are added.
    Player& Add(const std::string& user) {
        owned.push_back(std::make_unique<Player>(user));
        players.push_back(owned.back().get());
        return *owned.back();
    }

    Player& LoggedIn(const std::string& user) {
        Player& player = Add(user);
        EXPECT_TRUE(player.client.Connect(server->address(), player.Credentials()));
        EXPECT_TRUE(Until([&] { return Heard(player, "connected"); }));
        // Drops the lines of the login, so that a test can compare the whole list with only what
        // it caused itself.
        player.notes.lines.clear();
        return player;
    }

    // Optional, so that a test can end the relay early or put one with other options in its place.
    // Declared first, it outlives the players.
    std::optional<LoopbackRelay> server;
    std::vector<std::unique_ptr<Player>> owned;
    std::vector<Player*> players;
};

TEST_F(RelayClientTest, ALoginWithoutTheSessionTokenIsRefused) {
    Player& player = Add("ana");
    RelayCredentials bare = player.Credentials();
    bare.token.clear();
    ASSERT_TRUE(player.client.Connect(server->address(), bare));
    ASSERT_TRUE(Until([&] { return player.notes.lines.size() == 2; }));
    // The refusal comes before the disconnect, so a listener knows the reason by the time the link
    // is gone.
    EXPECT_THAT(player.notes.lines, ElementsAre("refused NotAuthorized", "disconnected Refused"));
    EXPECT_EQ(player.client.state(), RelayClientState::Disconnected);

    // An address without a port is turned down at once, by the return value and not by a callback.
    EXPECT_FALSE(player.client.Connect("no port", bare));
    // A nickname that the relay would refuse is made one that it takes.
    RelayCredentials unruly = player.Credentials();
    // The text before the x's is 9 bytes, or 8 once the tab is taken out. With 51 x's that makes
    // 59, and two of the two-byte characters bring it to 63; a third would make 65. Cutting at a
    // byte count alone would split a character.
    unruly.nickname = "tab\there " + std::string(51, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    // The client that was refused above is used again, so a refusal must leave it ready for a new
    // login.
    ASSERT_TRUE(player.client.Connect(server->address(), unruly));
    EXPECT_TRUE(Until([&] { return Heard(player, "connected"); }));
    EXPECT_EQ(player.client.nickname().size(), 63u);  // the last two-byte character would pass the cap
    EXPECT_EQ(player.client.region(), "eu");
}

TEST_F(RelayClientTest, TwoPlayersMeetInANamedRoomAndTradeEvents) {
    Player& host = LoggedIn("host");
    Player& guest = LoggedIn("guest");
    ASSERT_TRUE(guest.client.JoinLobby());
    // The first list comes on entering the lobby even when there are no rooms.
    ASSERT_TRUE(Until([&] { return Heard(guest, "rooms"); }));

    ASSERT_TRUE(host.client.CreateRoom("duel", {.maxPlayers = 2, .password = "pw"}));
    ASSERT_TRUE(Until([&] { return Heard(host, "joined") && Heard(guest, "rooms duel/1/locked"); }));
    // The creator hears of both steps, and in this order.
    EXPECT_THAT(host.notes.lines, ElementsAre("created", "joined"));
    EXPECT_TRUE(host.client.isMaster());

    // True means only that the request was sent. The wrong password comes back later as a
    // callback, and the guest stays logged in and can try again.
    ASSERT_TRUE(guest.client.JoinRoom("duel", "wrong"));
    ASSERT_TRUE(Until([&] { return Heard(guest, "join failed WrongPassword"); }));
    ASSERT_TRUE(guest.client.JoinRoom("duel", "pw"));
    ASSERT_TRUE(Until([&] { return Heard(guest, "joined") && Heard(host, "entered 2 Nguest"); }));
    // Entering a room takes the player out of the lobby without a call to leave it.
    EXPECT_FALSE(guest.client.inLobby());
    EXPECT_EQ(guest.client.room()->localActor, 2);

    const std::string text = "block";
    const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The third argument is the actor number to send to. The host's 0 names nobody in particular
    // and reaches the guest; the guest's 1 is the host.
    EXPECT_TRUE(host.client.RaiseEvent(199, bytes, 0, true));
    EXPECT_TRUE(guest.client.RaiseEvent(199, bytes, 1, false));
    EXPECT_TRUE(Until([&] { return Heard(guest, "event 199 from 1 block") && Heard(host, "event 199 from 2 block"); }));

    // Only the master changes the room; the client knows it before asking.
    EXPECT_FALSE(guest.client.SetRoomOpen(false));
    EXPECT_TRUE(host.client.SetRoomOpen(false));

    ASSERT_TRUE(host.client.FindFriends({"guest", "nobody"}));
    // The guest is online and in "duel"; "nobody" is answered as offline with no room, and not
    // left out.
    EXPECT_TRUE(Until([&] { return Heard(host, "friends guest+duel nobody-"); }));

    ASSERT_TRUE(guest.client.LeaveRoom());
    EXPECT_TRUE(Until([&] { return Heard(guest, "left room") && Heard(host, "gone 2"); }));
    guest.client.Disconnect();
    // Disconnect only begins the closing. The client has to be served further until the relay has
    // answered, and only then is the listener told.
    EXPECT_TRUE(guest.client.isDisconnecting());
    EXPECT_TRUE(Until([&] { return Heard(guest, "disconnected ClientDisconnected"); }));
}

TEST_F(RelayClientTest, EveryoneInTheLobbyHearsOfEachChange) {
    Player& host = LoggedIn("host");
    Player& guest = LoggedIn("guest");
    // Two players wait in the lobby, so that a change told to only one of them would be noticed.
    Player& watcher = LoggedIn("watcher");
    ASSERT_TRUE(guest.client.JoinLobby());
    ASSERT_TRUE(Until([&] { return Heard(guest, "rooms"); }));
    ASSERT_TRUE(watcher.client.JoinLobby());
    ASSERT_TRUE(Until([&] { return Heard(watcher, "rooms"); }));

    ASSERT_TRUE(host.client.CreateRoom("duel", {}));
    EXPECT_TRUE(Until([&] { return Heard(guest, "rooms duel/1") && Heard(watcher, "rooms duel/1"); }));
    ASSERT_TRUE(guest.client.JoinRoom("duel", ""));
    // Only the watcher is asked: the guest left the lobby by joining and gets no more lists.
    EXPECT_TRUE(Until([&] { return Heard(watcher, "rooms duel/2"); }));
}

TEST_F(RelayClientTest, TheRelayNoticesAPeerThatVanishes) {
    Player& watcher = LoggedIn("watcher");
    ASSERT_TRUE(watcher.client.CreateRoom("room", {}));
    ASSERT_TRUE(Until([&] { return Heard(watcher, "joined"); }));

    // A peer that logs in, joins, and then falls silent without a word.
    ENetHost* host = enet_host_create(nullptr, 1, relay::kChannelCount, 0, 0);
    ASSERT_NE(host, nullptr);
    ENetAddress target{};
    enet_address_set_host_ip(&target, "127.0.0.1");
    // The port is what follows the last colon of the address.
    target.port = static_cast<enet_uint16>(std::stoi(server->address().substr(server->address().rfind(':') + 1)));
    ENetPeer* peer = enet_host_connect(host, &target, relay::kChannelCount, 0);
    const auto send = [&](const relay::MessageWriter& message) {
        // enet_packet_create copies the bytes, so the message may be a temporary. Once the packet
        // is queued, ENet owns it and frees it.
        enet_peer_send(peer, relay::kReliableChannel,
                       enet_packet_create(message.bytes().data(), message.bytes().size(), ENET_PACKET_FLAG_RELIABLE));
    };
    ENetEvent event;
    bool linked = false;
    ASSERT_TRUE(Until([&] {
        // Until does not serve this host, so each round takes all its waiting events here; the 0
        // keeps the call from blocking the watcher's turn.
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                linked = true;
                // The fields have a fixed order: protocol version, user, token, nickname and game
                // version come first, with the same values that a Player of this name would send.
                send(relay::MessageWriter(static_cast<uint8_t>(relay::Request::Hello))
                         .U8(relay::kProtocolVersion)
                         .Text("ghost")
                         .Text("live-ghost")
                         .Text("Nghost")
                         .I32(7)
                         .Text(""));
                // Sent without waiting for the answer to the login. Both go over the reliable
                // channel, which keeps their order, so the relay has read the login before the
                // join.
                send(relay::MessageWriter(static_cast<uint8_t>(relay::Request::JoinRoom)).Text("room").Text(""));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                // A received packet belongs to the receiver and would leak if it were not
                // destroyed.
                enet_packet_destroy(event.packet);
            }
        }
        return linked && Heard(watcher, "entered 2 Nghost");
    }));
    enet_host_destroy(host);  // no disconnect is sent

    // The relay can tell only by the silence, after the 300 to 800 milliseconds set in SetUp.
    EXPECT_TRUE(Until([&] { return Heard(watcher, "gone 2"); }));
    // The watcher made the room and was its master all along, so the loss of another player must
    // not announce a master.
    EXPECT_THAT(watcher.notes.lines, testing::Not(Contains("master 1")));
}

TEST_F(RelayClientTest, TheRelayGoingAwayIsNoticedByTheClient) {
    Player& player = LoggedIn("player");
    server.reset();  // the socket closes with no word to the peers
    // The limit here is the client's own and not the short one given to the relay, so this wait is
    // longer than the usual 5 seconds.
    EXPECT_TRUE(Until([&] { return Heard(player, "disconnected TimedOut"); }, 10s));
}

TEST_F(RelayClientTest, ARelayThatHoldsAllItTakesTurnsANewcomerAwayAndSaysWhy) {
    // Ends the relay that SetUp started before the new one is made.
    server.emplace(relay::RelayServerOptions{.relay = {.maxPeers = 1}});

    LoggedIn("first");
    // Not LoggedIn, which would expect the login to succeed. Connect still returns true, since the
    // relay's answer comes only later.
    Player& late = Add("late");
    ASSERT_TRUE(late.client.Connect(server->address(), late.Credentials()));
    EXPECT_TRUE(Until([&] { return Heard(late, "disconnected ServerFull"); }));
    EXPECT_THAT(late.notes.lines, testing::Not(Contains("connected")));
}

TEST_F(RelayClientTest, RoomsSpreadOverTheRelaysThreadsAndTheirPlayersFollow) {
    server.emplace(relay::RelayServerOptions{.threads = 2});

    Player& watcher = LoggedIn("watcher");
    // In the lobby before either room exists, so its lists show rooms of both threads appearing.
    ASSERT_TRUE(watcher.client.JoinLobby());
    Player& first = LoggedIn("first");
    ASSERT_TRUE(first.client.CreateRoom("near", {}));
    ASSERT_TRUE(Until([&] { return Heard(first, "joined"); }));
    // The first thread holds a room now, so the next goes to the other, and its creator with it.
    Player& host = LoggedIn("host");
    ASSERT_TRUE(host.client.CreateRoom("far", {.maxPlayers = 2, .password = "pw"}));
    ASSERT_TRUE(Until([&] { return Heard(host, "joined"); }));
    // The move to the other thread must not show: the creator hears the same two lines as on a
    // relay with one thread.
    EXPECT_THAT(host.notes.lines, ElementsAre("created", "joined"));
    EXPECT_TRUE(host.client.isMaster());
    // One list holds the rooms of both threads.
    EXPECT_TRUE(Until([&] { return Heard(watcher, "rooms near/1 far/1/locked"); }));

    Player& guest = LoggedIn("guest");
    ASSERT_TRUE(guest.client.JoinRoom("far", "pw"));
    ASSERT_TRUE(Until([&] { return Heard(guest, "joined") && Heard(host, "entered 2 Nguest"); }));
    const std::string text = "block";
    const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_TRUE(host.client.RaiseEvent(199, bytes, 0, true));
    // Sent from the guest, who had to be moved as well, so events pass both ways on the second
    // thread.
    EXPECT_TRUE(guest.client.RaiseEvent(199, bytes, 1, false));
    EXPECT_TRUE(Until([&] { return Heard(guest, "event 199 from 1 block") && Heard(host, "event 199 from 2 block"); }));
    EXPECT_TRUE(Until([&] { return Heard(watcher, "rooms near/1 far/2/locked"); }));
    // Friends are found on either thread.
    ASSERT_TRUE(host.client.FindFriends({"first", "watcher", "nobody"}));
    // "watcher+" has no name after it: online, but in no room.
    EXPECT_TRUE(Until([&] { return Heard(host, "friends first+near watcher+ nobody-"); }));
    // Changing threads must not look like a lost link to the player.
    EXPECT_THAT(guest.notes.lines, testing::Not(Contains(testing::StartsWith("disconnected"))));

    // Stopped first, so that the counts are read when the relay's threads no longer change them.
    server->Stop();
    EXPECT_EQ(server->server().core(0).roomCount(), 1u);
    EXPECT_EQ(server->server().core(1).roomCount(), 1u);
}

/// A UDP port that was free a moment ago, for a relay that must know its own address before it listens.
int FreePort() {
    // A zeroed address has port 0, which lets the system choose when the host is created.
    ENetAddress loopback{};
    enet_address_set_host_ip(&loopback, "127.0.0.1");
    ENetHost* probe = enet_host_create(&loopback, 1, 1, 0, 0);
    ENetAddress bound{};
    // The chosen port is known only to the socket, so it is asked for there and not read from the
    // address passed in.
    enet_socket_get_address(probe->socket, &bound);
    enet_host_destroy(probe);
    return bound.port;
}

// Runs each test once per database backend. The fixture still starts its own relay, and Until and
// the players are used as in the tests above.
class TwoRelays : public RelayClientTest, public testing::WithParamInterface<std::string> {};

TEST_P(TwoRelays, AJoinThroughTheOtherRelayIsSentWhereTheRoomLives) {
    if (!services::testing::HasBackend(GetParam())) {
        GTEST_SKIP() << "ZENTROX_TEST_POSTGRES names no PostgreSQL cluster";
    }
    // Made before the directories and relays that use it, so it is destroyed after them.
    services::testing::FreshDatabase fresh(GetParam());
    const std::string database = fresh.url;
    services::AccountStore migrate(database, 1);

    // Two relays of one database; the test's first relay plays no part.
    std::vector<std::unique_ptr<relay::SqlRoomDirectory>> directories;
    // Each relay is given a bare pointer to its directory, so the directories are declared first
    // and outlive the relays.
    std::vector<std::unique_ptr<relay::RelayServer>> relays;
    std::vector<std::string> addresses;
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        // The address must be known before the relay exists: the directory and the relay's options
        // both carry it, so that another relay can send players there.
        const int port = FreePort();
        addresses.push_back("127.0.0.1:" + std::to_string(port));
        directories.push_back(std::make_unique<relay::SqlRoomDirectory>(database, addresses.back()));
        relay::RelayServerOptions options{.host = "127.0.0.1", .port = port};
        options.relay.directory = directories.back().get();
        options.relay.publicAddress = addresses.back();
        relays.push_back(std::make_unique<relay::RelayServer>(
            options, [](const std::string& user, const std::string& token) { return token == "live-" + user; }));
        // Bound here and not on the new thread, so that a player connecting right away finds the
        // port open.
        relays.back()->Bind();
    }
    for (auto& relay : relays) {
        // The reference is to an element of the vector, which no longer grows once the threads
        // start.
        threads.emplace_back([&relay] { relay->Run(); });
    }

    Player& host = Add("host");
    Player& guest = Add("guest");
    ASSERT_TRUE(host.client.Connect(addresses[0], host.Credentials()));
    ASSERT_TRUE(guest.client.Connect(addresses[1], guest.Credentials()));
    ASSERT_TRUE(Until([&] { return Heard(host, "connected") && Heard(guest, "connected"); }));
    ASSERT_TRUE(host.client.CreateRoom("far@0000:0", {.maxPlayers = 2, .password = "pw"}));
    ASSERT_TRUE(Until([&] { return Heard(host, "joined"); }));

    ASSERT_TRUE(guest.client.JoinLobby());
    // The guest is logged in to the second relay, so it can know of this room only through the
    // shared database.
    ASSERT_TRUE(Until([&] { return Heard(guest, "rooms far@0000:0/1/locked"); }));
    ASSERT_TRUE(guest.client.JoinRoom("far@0000:0", "pw"));
    // The guest's client changes relays by itself: the test makes no second Connect, and the host
    // sees the same nickname arrive.
    ASSERT_TRUE(Until([&] { return Heard(guest, "joined") && Heard(host, "entered 2 Nguest"); }));
    EXPECT_EQ(guest.client.room()->name, "far@0000:0");
    // The old link is given up during the change, but the listener must not hear of it as a
    // disconnect.
    EXPECT_THAT(guest.notes.lines, testing::Not(Contains(testing::StartsWith("disconnected"))));

    for (std::size_t i = 0; i < relays.size(); ++i) {
        // Stop makes Run return; without it the join would wait for ever. Each thread must be
        // joined before the vector is destroyed, or the program is terminated.
        relays[i]->Stop();
        threads[i].join();
    }
}

TEST_P(TwoRelays, ARoomOnAnotherThreadOfTheOtherRelayIsFoundThroughBoth) {
    if (!services::testing::HasBackend(GetParam())) {
        GTEST_SKIP() << "ZENTROX_TEST_POSTGRES names no PostgreSQL cluster";
    }
    services::testing::FreshDatabase fresh(GetParam());
    services::AccountStore migrate(fresh.url, 1);

    // The first relay serves on two threads, the second on one; the test's own relay plays no part.
    std::vector<std::unique_ptr<relay::SqlRoomDirectory>> directories;
    std::vector<std::unique_ptr<relay::RelayServer>> relays;
    std::vector<std::string> addresses;
    // The number of threads of each relay in turn, so the far room can be on a thread that the
    // second relay does not reach directly.
    for (const int threads : {2, 1}) {
        const int port = FreePort();
        addresses.push_back("127.0.0.1:" + std::to_string(port));
        directories.push_back(std::make_unique<relay::SqlRoomDirectory>(fresh.url, addresses.back()));
        relay::RelayServerOptions options{.host = "127.0.0.1", .port = port, .threads = threads};
        options.relay.directory = directories.back().get();
        options.relay.publicAddress = addresses.back();
        relays.push_back(std::make_unique<relay::RelayServer>(
            options, [](const std::string& user, const std::string& token) { return token == "live-" + user; }));
        relays.back()->Bind();
    }
    std::vector<std::thread> threads;
    for (auto& relay : relays) {
        threads.emplace_back([&relay] { relay->Run(); });
    }

    // The first room stays on the first thread; the second goes to the other thread.
    Player& first = Add("first");
    Player& host = Add("host");
    Player& guest = Add("guest");
    ASSERT_TRUE(first.client.Connect(addresses[0], first.Credentials()));
    ASSERT_TRUE(Until([&] { return Heard(first, "connected"); }));
    ASSERT_TRUE(first.client.CreateRoom("near", {}));
    ASSERT_TRUE(Until([&] { return Heard(first, "joined"); }));
    // The host logs in only after the first room stands. If both rooms were asked for at once, it
    // would be left open which thread gets which.
    ASSERT_TRUE(host.client.Connect(addresses[0], host.Credentials()));
    ASSERT_TRUE(Until([&] { return Heard(host, "connected"); }));
    ASSERT_TRUE(host.client.CreateRoom("far", {.maxPlayers = 2}));
    ASSERT_TRUE(Until([&] { return Heard(host, "joined"); }));

    // A player of the other relay sees both, and reaches the far one through the first relay's first thread.
    ASSERT_TRUE(guest.client.Connect(addresses[1], guest.Credentials()));
    ASSERT_TRUE(Until([&] { return Heard(guest, "connected"); }));
    ASSERT_TRUE(guest.client.JoinLobby());
    // Waits for one list with both rooms and passes over those that show only one; the longer
    // limit leaves time for the rooms to reach the other relay.
    ASSERT_TRUE(Until([&] { return Heard(guest, "rooms far/1 near/1"); }, 10s));
    ASSERT_TRUE(guest.client.JoinRoom("far", ""));
    ASSERT_TRUE(Until([&] { return Heard(guest, "joined") && Heard(host, "entered 2 Nguest"); }));
    EXPECT_THAT(guest.notes.lines, testing::Not(Contains(testing::StartsWith("disconnected"))));

    for (std::size_t i = 0; i < relays.size(); ++i) {
        relays[i]->Stop();
        threads[i].join();
    }
    // Read after the threads have ended. The far room is still on the second thread: the guest was
    // brought to it, and the room did not move.
    EXPECT_EQ(relays[0]->core(1).roomCount(), 1u);
}

// The backend's own text becomes the end of each test's name, so it may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, TwoRelays, testing::ValuesIn(services::testing::Backends()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace zentrox
