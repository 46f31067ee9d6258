// Two threads of one relay, fed messages directly: rooms handed from one to the other, and what they share.

#include "services/relay/relay_shards.h"

#include <chrono>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "tests/services/relay_recorder.h"

namespace zentrox::services::relay {
namespace {

class RelayShardsTest : public ::testing::Test {
protected:
    RelayShardsTest() {
        for (std::size_t i = 0; i < 2; ++i) {
            RelayOptions options;
            options.directory = &shards.directory(i);
            options.handOff = &shards.handOff(i);
            options.publicAddress = addresses[i];
            cores.push_back(std::make_unique<RelayCore>(
                options, [](const std::string& user, const std::string& token) { return token == "live-" + user; },
                outputs[i]));
        }
    }

    PeerId Login(std::size_t thread, const std::string& user) {
        const PeerId peer = nextPeer++;
        cores[thread]->OnConnect(peer, "10.0.0.1", now);
        Send(thread, peer,
             MessageWriter(static_cast<uint8_t>(Request::Hello))
                 .U8(kProtocolVersion)
                 .Text(user)
                 .Text("live-" + user)
                 .Text(user)
                 .I32(7)
                 .Text(""));
        EXPECT_EQ(outputs[thread].Ops(peer), std::vector{Notice::Welcome});
        return peer;
    }

    void Send(std::size_t thread, PeerId peer, const MessageWriter& message) {
        cores[thread]->OnReceive(peer, message.bytes(), true, now += 0.01);
        cores[thread]->Flush(now);
    }

    static MessageWriter Create(const std::string& name) {
        return MessageWriter(static_cast<uint8_t>(Request::CreateRoom))
            .Text(name)
            .LobbyOf({})
            .Options({.maxPlayers = 2, .password = "pw"});
    }
    static MessageWriter Join(const std::string& name, const std::string& password = "") {
        return MessageWriter(static_cast<uint8_t>(Request::JoinRoom)).Text(name).Text(password);
    }

    /// The address and room of the `Moved` that a peer was sent last.
    std::pair<std::string, std::string> Moved(std::size_t thread) {
        MessageReader reader(outputs[thread].last);
        EXPECT_EQ(static_cast<Notice>(reader.operation()), Notice::Moved);
        std::string address = reader.Text(kMaxNameBytes);
        return {address, reader.Text(kMaxRoomNameBytes)};
    }

    std::vector<std::string> addresses = {"127.0.0.1:7781", "127.0.0.1:7782"};
    RelayShards shards{addresses, nullptr};
    Recorder outputs[2];
    std::vector<std::unique_ptr<RelayCore>> cores;
    PeerId nextPeer = 1;
    double now = 0;
};

TEST_F(RelayShardsTest, ARoomHandedToTheOtherThreadIsMadeForItsCreatorAlone) {
    // The first room stays; the second goes to the thread that holds none, and its creator with it.
    const PeerId first = Login(0, "first");
    Send(0, first, Create("near"));
    EXPECT_EQ(outputs[0].Ops(first), std::vector{Notice::RoomJoined});
    const PeerId host = Login(0, "host");
    Send(0, host, Create("far"));
    EXPECT_EQ(outputs[0].Ops(host), std::vector{Notice::Moved});
    EXPECT_EQ(Moved(0), std::pair(addresses[1], std::string("far")));
    // The link that was sent away asks for nothing more: it cannot claim a second name.
    EXPECT_EQ(outputs[0].disconnected, std::vector{host});
    Send(0, host, Create("squat"));
    EXPECT_TRUE(outputs[0].Ops(host).empty());

    // Until its creator arrives, nobody else makes or enters it.
    const PeerId early = Login(1, "early");
    Send(1, early, Join("far", "pw"));
    EXPECT_EQ(outputs[1].Ops(early), std::vector{Notice::Failed});
    const PeerId other = Login(0, "other");
    Send(0, other, Create("far"));
    EXPECT_EQ(outputs[0].Ops(other), std::vector{Notice::Failed});

    // The creator makes it with no password asked; a joiner through the first thread is sent on to it.
    const PeerId arrived = Login(1, "host");
    Send(1, arrived, Join("far"));
    EXPECT_EQ(outputs[1].Ops(arrived), std::vector{Notice::RoomJoined});
    MessageReader joined(outputs[1].last);
    EXPECT_TRUE(joined.Bool());  // made, not joined
    const PeerId guest = Login(0, "guest");
    Send(0, guest, Join("far", "pw"));
    EXPECT_EQ(outputs[0].Ops(guest), std::vector{Notice::Moved});
    EXPECT_EQ(Moved(0).first, addresses[1]);

    // A friend lookup on either thread finds both rooms, and that they ask for a code.
    Send(0, first, MessageWriter(static_cast<uint8_t>(Request::FindFriends)).Texts({"host", "first", "nobody"}));
    EXPECT_EQ(outputs[0].Ops(first), std::vector{Notice::FriendList});
    MessageReader friends(outputs[0].last);
    EXPECT_EQ(friends.U8(), 3);
    for (const auto& [user, online, room] :
         {std::tuple{"host", true, "far"}, std::tuple{"first", true, "near"}, std::tuple{"nobody", false, ""}}) {
        EXPECT_EQ(friends.Text(kMaxNameBytes), user);
        EXPECT_EQ(friends.Bool(), online);
        EXPECT_EQ(friends.Bool(), *room != '\0');
        EXPECT_EQ(friends.Text(kMaxRoomNameBytes), room);
        EXPECT_EQ(friends.Bool(), *room != '\0') << "every room here asks for a code";
    }
    friends.Finish();
}

TEST_F(RelayShardsTest, AnAccountsLinksAreCountedOverEveryThread) {
    for (std::size_t i = 0; i < RelayOptions{}.maxLinksPerAccount; ++i) {
        Login(i % 2, "mal");
    }
    const PeerId extra = nextPeer++;
    cores[1]->OnConnect(extra, "10.0.0.2", now);
    Send(1, extra,
         MessageWriter(static_cast<uint8_t>(Request::Hello))
             .U8(kProtocolVersion)
             .Text("mal")
             .Text("live-mal")
             .Text("mal")
             .I32(7)
             .Text(""));
    EXPECT_EQ(outputs[1].Ops(extra), std::vector{Notice::Refused});
}

TEST_F(RelayShardsTest, AHandedRoomWhoseCreatorNeverComesIsReleased) {
    const PeerId first = Login(0, "first");
    Send(0, first, Create("near"));
    const PeerId host = Login(0, "host");
    Send(0, host, Create("far"));
    EXPECT_EQ(outputs[0].Ops(host), std::vector{Notice::Moved});
    EXPECT_EQ(Moved(0).first, addresses[1]);
    cores[1]->Flush(now);

    // Once it has waited its time, the name is free again, and the next room goes to the other thread again.
    now += RelayOptions{}.handOffSeconds + 1;
    cores[1]->Flush(now);
    const PeerId late = Login(1, "host");
    Send(1, late, Join("far"));
    EXPECT_EQ(outputs[1].Ops(late), std::vector{Notice::Failed});
    const PeerId again = Login(0, "again");
    Send(0, again, Create("far"));
    EXPECT_EQ(outputs[0].Ops(again), std::vector{Notice::Moved});
    EXPECT_EQ(Moved(0).first, addresses[1]);
}

/// The relays of other machines, which list one room wherever they are asked.
class OuterRelays final : public RoomDirectory {
public:
    bool Claim(const DirectoryRoom&) override { return true; }
    void Update(const DirectoryRoom&) override {}
    void Release(int32_t, const std::string&, const std::string&) override {}
    std::optional<DirectoryRoom> Find(int32_t, const std::string&, const std::string&) override { return std::nullopt; }
    std::vector<DirectoryRoom> Others(int32_t gameVersion, const std::string& region, const Lobby& lobby) override {
        ++reads;
        return {DirectoryRoom{.gameVersion = gameVersion,
                              .region = region,
                              .lobby = lobby,
                              .listing = {.name = "far"},
                              .relayAddress = "10.0.0.9:7781"}};
    }
    void KeepAlive() override {}

    int reads = 0;
};

TEST(RelayShardsOuterTest, TheOtherMachinesListsAreKeptOnlyWhileTheyAreFresh) {
    OuterRelays outer;
    RelayShards shards({"127.0.0.1:7781", "127.0.0.1:7782"}, &outer);
    // Players name the lobbies: a list read for each name is read once a second at most, and not kept past it.
    for (int i = 0; i < 50; ++i) {
        const Lobby lobby{"lobby-" + std::to_string(i), LobbyType::SqlFilter};
        EXPECT_EQ(shards.directory(i % 2).Others(7, "", lobby).size(), 1u);
        EXPECT_EQ(shards.directory(0).Others(7, "", lobby).size(), 1u);
    }
    EXPECT_EQ(outer.reads, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(shards.directory(1).Others(7, "", {"lobby-0", LobbyType::SqlFilter}).size(), 1u);
    EXPECT_EQ(outer.reads, 51);
    EXPECT_EQ(shards.outerListCount(), 1u);
}

}  // namespace
}  // namespace zentrox::services::relay
