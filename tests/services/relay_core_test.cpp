// The room relay's rules, fed messages directly.

#include "services/relay/relay_core.h"

#include <map>

#include <gtest/gtest.h>

#include "tests/services/relay_recorder.h"

namespace zentrox::services::relay {
namespace {

/// A session token is live when it reads "live-" and the user id.
bool LiveSession(const std::string& userId, const std::string& token) { return token == "live-" + userId; }

// Builds a complete login request field by field: protocol, user id, token, nickname, game
// version, region. The nickname is made from the user id, so "b" appears to others as "nick-b".
// The defaults make a login of game version 7 that leaves the region to the relay; a test names
// just the field it wants to be different.
MessageWriter Hello(const std::string& user, const std::string& token, int32_t version = 7,
                    const std::string& region = "", uint8_t protocol = kProtocolVersion) {
    MessageWriter hello(static_cast<uint8_t>(Request::Hello));
    hello.U8(protocol).Text(user).Text(token).Text("nick-" + user).I32(version).Text(region);
    return hello;
}

// The lobby goes before the options, and the order of the calls is the order of the bytes. With
// the defaults the room stands in the default lobby and asks for no password.
MessageWriter Create(const std::string& name, RoomOptions options = {}, const Lobby& lobby = {}) {
    MessageWriter create(static_cast<uint8_t>(Request::CreateRoom));
    create.Text(name).LobbyOf(lobby).Options(options);
    return create;
}

// The password field is written even when it is empty, so a join of an open room has the same
// layout as one of a guarded room.
MessageWriter Join(const std::string& name, const std::string& password = {}) {
    MessageWriter join(static_cast<uint8_t>(Request::JoinRoom));
    join.Text(name).Text(password);
    return join;
}

// For requests that are nothing but their operation byte, such as LeaveRoom and LeaveLobby. It
// also carries operations that the relay does not know, which the test of malformed requests uses.
MessageWriter Bare(Request request) { return MessageWriter(static_cast<uint8_t>(request)); }

// Drives a RelayCore without network or real clock. Tests hand it connects, messages and
// disconnects, the recorder collects what it sends to each peer, and time moves when a test or
// Send() moves it. Looking at an inbox empties it, so each check sees what came since the one
// before, and a test must take the messages it does not care about before it expects a single one.
class RelayCoreTest : public ::testing::Test {
protected:
    /// Starts a relay of other options in place of the fixture's.
    void Restart(const RelayOptions& changed) {
        // The options are kept in the fixture as well, because tests work out their times and
        // counts from them, for example options.loginSeconds, and must see the values that are in
        // force.
        options = changed;
        // The clock, the peer ids and the recorder carry on across a restart. Ids therefore stay
        // unique within a test, but drops noted under the former relay remain in the record until
        // the test clears them.
        core = std::make_unique<RelayCore>(options, LiveSession, output);
    }

    // The link opens at the present time and the clock does not move, so several calls in a row
    // make peers that have waited equally long. Nothing is said on the link yet; a peer made here
    // counts as pending until it sends a Hello.
    PeerId Connect(const std::string& address = "10.0.0.1") {
        const PeerId peer = nextPeer++;
        core->OnConnect(peer, address, now);
        return peer;
    }

    /// A logged-in peer of a user; its welcome is taken.
    PeerId Login(const std::string& user, int32_t version = 7, const std::string& region = "") {
        const PeerId peer = Connect();
        Send(peer, Hello(user, "live-" + user, version, region));
        // The comparison is with the whole inbox, so a login that brought anything besides the one
        // welcome fails here, at the step that caused it.
        EXPECT_EQ(Ops(peer), std::vector{Notice::Welcome});
        return peer;
    }

    // Moves the clock on by one second, delivers the message at that time and flushes at the same
    // time. Tests that need several messages at one instant call OnReceive() themselves, as the
    // buckets and the listing interval would otherwise recover between them.
    void Send(PeerId peer, const MessageWriter& message, bool reliable = true) {
        // Far enough apart that every change of a lobby is listed at once.
        core->OnReceive(peer, message.bytes(), reliable, now += 1);
        core->Flush(now);
    }

    /// What a peer was sent since the last look.
    std::vector<Message> Take(PeerId peer) { return std::exchange(output.inbox[peer], {}); }

    // Reduces each message to its first byte, the operation. The bodies are gone afterwards, so a
    // test that wants fields as well uses Only() or Take() instead.
    std::vector<Notice> Ops(PeerId peer) {
        std::vector<Notice> ops;
        for (const Message& message : Take(peer)) {
            ops.push_back(static_cast<Notice>(message.at(0)));
        }
        return ops;
    }

    /// The one message of that kind that a peer was sent since the last look.
    MessageReader Only(PeerId peer, Notice notice) {
        // The whole inbox is taken, so a second message is not left for later: the count check
        // fails and the reader gets the last one.
        const auto messages = Take(peer);
        EXPECT_EQ(messages.size(), 1u);
        // The message is kept in the fixture because the reader outlives this call. The next call
        // replaces it, so finish with one reader before asking for another. An empty inbox gives a
        // message of one byte, which leaves the reader an operation to read and lets the test
        // report a failed check.
        held = messages.empty() ? Message{0} : messages.back();
        MessageReader reader(held);
        EXPECT_EQ(static_cast<Notice>(reader.operation()), notice);
        return reader;
    }

    // A Failed notice names the request it answers and then the reason. A Refused notice, which
    // ends the link, carries just the reason, so it is read by hand in the tests and not through
    // this method.
    Failure FailureOf(PeerId peer, Request request) {
        MessageReader reader = Only(peer, Notice::Failed);
        EXPECT_EQ(static_cast<Request>(reader.U8()), request);
        return static_cast<Failure>(reader.U8());
    }

    // The flag in front of the room tells a room that was made from one that was joined. For
    // JoinRandomOrCreate it is what shows whether the search found something.
    RoomState Joined(PeerId peer, bool created) {
        MessageReader reader = Only(peer, Notice::RoomJoined);
        EXPECT_EQ(reader.Bool(), created);
        return reader.Room();
    }

    std::vector<RoomListing> RoomList(PeerId peer) {
        MessageReader reader = Only(peer, Notice::RoomList);
        // The count comes first in the message and sizes the vector, and the loop below then fills
        // the entries in the order in which they were sent.
        std::vector<RoomListing> rooms(static_cast<std::size_t>(reader.I32()));
        for (RoomListing& room : rooms) {
            room = reader.Listing();
        }
        reader.Finish();
        return rooms;
    }

    RelayOptions options;
    Recorder output;
    // Members are initialised in the order they are declared, so this one has to stay below the
    // options and the recorder that it is built from. It is also destroyed before them.
    std::unique_ptr<RelayCore> core = std::make_unique<RelayCore>(options, LiveSession, output);
    PeerId nextPeer = 1;
    // Seconds, moved by hand. Nothing here reads the system's clock, so limits and intervals give
    // the same result on every run.
    double now = 0;
    Message held;
};

TEST_F(RelayCoreTest, LogsInOnlyWithALiveSessionOfThatAccount) {
    struct Case {
        const char* what;
        MessageWriter hello;
        Failure failure;
    };
    // Each row spoils one thing and keeps the rest valid. The row without a user id is the subtle
    // one: LiveSession() accepts "live-" for an empty id, so the refusal has to come from the
    // relay's own check and not from the session lookup.
    const std::vector<Case> refused = {
        {"bare user id", Hello("ana", ""), Failure::NotAuthorized},
        {"another account's token", Hello("ana", "live-bob"), Failure::NotAuthorized},
        {"no user id", Hello("", "live-"), Failure::NotAuthorized},
        {"unknown region", Hello("ana", "live-ana", 7, "mars"), Failure::BadMessage},
        {"other protocol", Hello("ana", "live-ana", 7, "", kProtocolVersion + 1), Failure::WrongVersion},
        {"request before the login", Create("room"), Failure::NotAuthorized},
    };
    for (const Case& test : refused) {
        SCOPED_TRACE(test.what);
        // A fresh peer for each row, since a refusal ends the link and would hide the result of
        // the next row.
        const PeerId peer = Connect();
        Send(peer, test.hello);
        // Before the login a mistake costs the link: the answer is Refused and not Failed, even
        // for a request that would be valid later, such as CreateRoom.
        MessageReader reader = Only(peer, Notice::Refused);
        EXPECT_EQ(static_cast<Failure>(reader.U8()), test.failure);
        // Stops the test when nothing was disconnected, because back() of an empty vector is
        // undefined.
        ASSERT_FALSE(output.disconnected.empty());
        EXPECT_EQ(output.disconnected.back(), peer);
        // Nothing more is read from a refused peer.
        Send(peer, Hello("ana", "live-ana"));
        EXPECT_TRUE(Take(peer).empty());
    }

    // A database that cannot be reached refuses the login and keeps the relay up.
    RelayCore unreachable(options, [](const auto&, const auto&) -> bool { throw std::runtime_error("down"); }, output);
    // This second relay writes to the same recorder, so its peer needs an id that Connect() has
    // not handed out. The fixture has used 1 to 6 by now, and 99 stays clear of them.
    unreachable.OnConnect(99, "10.0.0.1", 0);
    unreachable.OnReceive(99, Hello("ana", "live-ana").bytes(), true, 0);
    MessageReader down = Only(99, Notice::Refused);
    EXPECT_EQ(static_cast<Failure>(down.U8()), Failure::Unavailable);

    const PeerId peer = Connect();
    Send(peer, Hello("ana", "live-ana", 7, "jp"));
    MessageReader welcome = Only(peer, Notice::Welcome);
    EXPECT_EQ(welcome.Text(kMaxNameBytes), "ana");
    EXPECT_EQ(welcome.Text(kMaxNameBytes), "jp");
    // Without a region the relay picks its best.
    const PeerId other = Connect();
    Send(other, Hello("bob", "live-bob"));
    MessageReader best = Only(other, Notice::Welcome);
    // Reads past the user id to reach the region, as the fields can be read in their order alone.
    best.Text(kMaxNameBytes);
    EXPECT_EQ(best.Text(kMaxNameBytes), options.bestRegion);
}

TEST_F(RelayCoreTest, AFullRelaySaysSoBeforeItEndsTheLink) {
    Restart({.maxPeers = 1});
    const PeerId first = Login("first");
    const PeerId late = Connect("10.0.0.2");
    // The refusal is there straight after the connect, without a Hello. A full relay does not wait
    // for the stranger to say who it is.
    MessageReader refusal = Only(late, Notice::Refused);
    EXPECT_EQ(static_cast<Failure>(refusal.U8()), Failure::TooMany);
    EXPECT_EQ(output.disconnected, std::vector<PeerId>{late});

    // Once the first has gone, its seat is free again.
    core->OnDisconnect(first);
    const PeerId next = Connect("10.0.0.3");
    EXPECT_TRUE(Take(next).empty());
    // One peer and not two: the late link was never given a seat, so the first one's departure
    // leaves just the new link in the count.
    EXPECT_EQ(core->peerCount(), 1u);
}

TEST_F(RelayCoreTest, StrangersThatDoNotLogInGiveWayToPlayersAndAreDroppedInTime) {
    // Four links per address is exactly what the four players need, as ana, bob, dan and eve all
    // come from 10.0.0.1. The strangers use other addresses so that they do not take from that
    // allowance.
    Restart({.maxPeers = 4, .loginSeconds = 3, .maxPendingLogins = 2, .maxLinksPerAddress = 4});
    Login("ana");
    const PeerId s1 = Connect("10.0.0.9");
    const PeerId s2 = Connect("10.0.0.9");
    // One stranger more than the relay lets wait drops the one that waited longest.
    const PeerId s3 = Connect("10.0.0.8");
    EXPECT_EQ(output.dropped, std::vector{s1});
    EXPECT_EQ(core->pendingCount(), 2u);

    // A player is a stranger too until its Hello arrives. Bob's connect makes three that wait, s2,
    // s3 and bob, where two are allowed, so s2 goes as the oldest.
    Login("bob");
    EXPECT_EQ(output.dropped, (std::vector{s1, s2}));
    const PeerId s4 = Connect("10.0.0.7");
    EXPECT_EQ(core->peerCount(), 4u);
    // A full relay drops a stranger rather than turn a player away, and refuses only when it holds players alone.
    Login("dan");
    EXPECT_EQ(output.dropped, (std::vector{s1, s2, s3}));
    // Here the limit on all peers is at work, not the one on pending logins. Ana, bob, dan and s4
    // fill the four seats while just s4 and eve wait, and s4 has to make way.
    Login("eve");
    EXPECT_EQ(output.dropped, (std::vector{s1, s2, s3, s4}));
    const PeerId late = Connect("10.0.0.6");
    MessageReader full = Only(late, Notice::Refused);
    EXPECT_EQ(static_cast<Failure>(full.U8()), Failure::TooMany);

    // The stranger that gives way is one of the address with most waiting, so a crowd from a few addresses cannot
    // push out a player that is logging in.
    Restart({.maxPendingLogins = 3});
    // Forgets the four strangers that the former relay dropped, so that the count below is that of
    // this relay alone.
    output.dropped.clear();
    const PeerId player = Connect("10.0.0.1");
    for (int i = 0; i < 6; ++i) {
        Connect(i % 2 == 0 ? "10.0.0.5" : "10.0.0.6");
    }
    EXPECT_EQ(output.dropped.size(), 4u);
    EXPECT_EQ(std::ranges::count(output.dropped, player), 0);
    Send(player, Hello("ana", "live-ana"));
    EXPECT_EQ(Ops(player), std::vector{Notice::Welcome});

    // One address holds only so many links, and each one beyond is told why it ends.
    Restart({.maxLinksPerAddress = 3});
    output.dropped.clear();
    std::vector<PeerId> crowd;
    for (int i = 0; i < 4; ++i) {
        crowd.push_back(Connect("10.0.0.5"));
    }
    MessageReader refusal = Only(crowd.back(), Notice::Refused);
    EXPECT_EQ(static_cast<Failure>(refusal.U8()), Failure::TooMany);
    EXPECT_EQ(output.disconnected.back(), crowd.back());
    EXPECT_EQ(core->peerCount(), 3u);
    // The crowd connected at this very time, since Connect() leaves the clock alone. Logging in cy
    // moves it on, so the time has to be kept before that.
    const double came = now;
    const PeerId cy = Login("cy");

    // A stranger that stays silent past the login's time is dropped; a player stays.
    core->Flush(came + options.loginSeconds - 0.5);
    EXPECT_TRUE(output.dropped.empty());
    core->Flush(came + options.loginSeconds + 0.5);
    EXPECT_EQ(output.dropped, (std::vector{crowd[0], crowd[1], crowd[2]}));
    EXPECT_EQ(core->peerCount(), 1u);
    EXPECT_EQ(core->pendingCount(), 0u);
    Send(cy, Create("still here"));
    EXPECT_EQ(Joined(cy, true).name, "still here");
    // The address's seats are free again.
    EXPECT_TRUE(Take(Connect("10.0.0.5")).empty());
}

TEST_F(RelayCoreTest, ARoomPasswordCannotBeGuessed) {
    RelayOptions guarded;
    // The two limits differ on purpose: five wrong passwords end one link, while the account has
    // eight to spend over all its links. Five on the first link leave three for the second.
    guarded.wrongPasswordsPerLink = 5;
    guarded.wrongPasswordBurst = 8;
    guarded.wrongPasswordsPerSecond = 0.001;  // the fixture's clock moves a second a message
    Restart(guarded);
    const PeerId host = Login("host");
    Send(host, Create("vault", {.password = "4321"}));
    Take(host);

    // Each link of the guesser's account ends after five wrong passwords.
    const PeerId first = Login("eve");
    for (int guess = 0; guess < 4; ++guess) {
        Send(first, Join("vault", std::to_string(guess)));
        EXPECT_EQ(FailureOf(first, Request::JoinRoom), Failure::WrongPassword);
    }
    Send(first, Join("vault", "4"));
    // The fifth wrong password gets its normal answer first and then the refusal that ends the
    // link, so the order of the two is part of the check.
    EXPECT_EQ(Ops(first), (std::vector{Notice::Failed, Notice::Refused}));
    EXPECT_EQ(output.disconnected.back(), first);
    // The right password, sent on the link that has ended, brings no answer at all, so nothing can
    // be learned from it.
    Send(first, Join("vault", "4321"));
    EXPECT_TRUE(Take(first).empty());
    core->OnDisconnect(first);

    // A new link goes on from the account's count: three more wrong ones, then even the right one waits.
    const PeerId second = Login("eve");
    for (int guess = 5; guess < 8; ++guess) {
        Send(second, Join("vault", std::to_string(guess)));
        EXPECT_EQ(FailureOf(second, Request::JoinRoom), Failure::WrongPassword);
    }
    // The password is right and the answer is still TooMany. The allowance is looked at before the
    // password; otherwise a guesser with nothing left could go on and tell the right one by its
    // different answer.
    Send(second, Join("vault", "4321"));
    EXPECT_EQ(FailureOf(second, Request::JoinRoom), Failure::TooMany);
    // Rooms without a password stay open to it, and other accounts are not held back.
    const PeerId open = Login("open");
    Send(open, Create("open"));
    Take(open);
    Send(second, Join("open"));
    EXPECT_EQ(Joined(second, false).name, "open");
    // Leaves the open room again, so that the last join of the vault starts from outside any room.
    Send(second, Bare(Request::LeaveRoom));
    Take(second);
    const PeerId friendOfHost = Login("amy");
    Send(friendOfHost, Join("vault", "4321"));
    EXPECT_EQ(Joined(friendOfHost, false).name, "vault");

    // With time the account may try again.
    now += 1 / guarded.wrongPasswordsPerSecond;
    Send(second, Join("vault", "4321"));
    EXPECT_EQ(Joined(second, false).name, "vault");
}

TEST_F(RelayCoreTest, OneAccountHoldsOnlyAFewLinksAndRooms) {
    RelayOptions capped;
    capped.maxLinksPerAccount = 3;
    capped.maxRoomsPerAccount = 2;
    Restart(capped);
    std::vector<PeerId> links;
    for (int i = 0; i < 3; ++i) {
        links.push_back(Login("mal"));
    }
    const PeerId fourth = Connect();
    // The token is valid, so the refusal is due to the three links that the account already holds.
    Send(fourth, Hello("mal", "live-mal"));
    MessageReader refusal = Only(fourth, Notice::Refused);
    EXPECT_EQ(static_cast<Failure>(refusal.U8()), Failure::TooMany);

    Send(links[0], Create("first"));
    EXPECT_EQ(Joined(links[0], true).name, "first");
    Send(links[1], Create("second"));
    EXPECT_EQ(Joined(links[1], true).name, "second");
    // Each of the three links has made at most one room, so a count by link would let this pass.
    // The rooms are counted by account.
    Send(links[2], Create("third"));
    EXPECT_EQ(FailureOf(links[2], Request::CreateRoom), Failure::TooMany);
    Send(links[2], MessageWriter(static_cast<uint8_t>(Request::JoinRandomOrCreate)).LobbyOf({}).Text("").Options({}));
    // The only rooms to join are its own, which are full of it: it would have to make one.
    const PeerId guest = Login("guest");
    // The guest keeps "first" standing after its maker has left, which is the case checked below.
    Send(guest, Join("first"));
    Take(guest);
    Take(links[2]);

    // A room that the account made counts while it stands, whoever is in it.
    Send(links[0], Bare(Request::LeaveRoom));
    // Clears the notice of the guest's arrival along with the answer to leaving, so that
    // FailureOf() finds one message.
    Take(links[0]);
    Send(links[0], Create("fourth"));
    EXPECT_EQ(FailureOf(links[0], Request::CreateRoom), Failure::TooMany);
    // The guest was the last one in "first", so the room ends here and gives the account its place
    // back. The same request that failed a moment ago now succeeds.
    core->OnDisconnect(guest);
    Send(links[0], Create("fourth"));
    EXPECT_EQ(Joined(links[0], true).name, "fourth");
}

TEST_F(RelayCoreTest, TheDefaultLobbyListsItsRoomsOnJoiningAndOnEveryChange) {
    const PeerId watcher = Login("watcher");
    Send(watcher, MessageWriter(static_cast<uint8_t>(Request::JoinLobby)).LobbyOf({}));
    const auto joined = Take(watcher);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(static_cast<Notice>(joined[0].at(0)), Notice::LobbyJoined);
    // The list comes even when it is empty.
    EXPECT_EQ(joined[1], MessageWriter(static_cast<uint8_t>(Notice::RoomList)).I32(0).bytes());

    const PeerId host = Login("host");
    // Three properties, of which lobbyProperties names two. The listing below must show "0" and
    // "mode" and leave out "secret", which is for those inside the room.
    RoomOptions options{.maxPlayers = 2,
                        .properties = {{"0", std::string("1")}, {"mode", 0}, {"secret", 5}},
                        .lobbyProperties = {"0", "mode"},
                        .password = "sesame"};
    Send(host, Create("duel@ab12:0", options));
    Joined(host, true);
    const Message listed = Take(watcher).at(0);
    held = listed;
    MessageReader reader(held);
    // The reader stands behind the operation byte from the start, so the first value read is the
    // number of rooms.
    ASSERT_EQ(reader.I32(), 1);
    const RoomListing room = reader.Listing();
    EXPECT_EQ(room.name, "duel@ab12:0");
    EXPECT_EQ(room.playerCount, 1);
    EXPECT_TRUE(room.hasPassword);
    EXPECT_EQ(room.properties, (Properties{{"0", std::string("1")}, {"mode", 0}}));
    // The password itself never leaves the relay.
    EXPECT_EQ(std::ranges::search(listed, std::string_view("sesame")).size(), 0u);

    const PeerId guest = Login("guest");
    Send(guest, Join("duel@ab12:0", "sesame"));
    Joined(guest, false);
    EXPECT_EQ(RoomList(watcher).at(0).playerCount, 2);

    Send(host, MessageWriter(static_cast<uint8_t>(Request::SetRoomOpen)).Bool(false));
    EXPECT_FALSE(RoomList(watcher).at(0).open);

    // Two departures before one flush, and the watcher gets a single list. It is empty because the
    // room ends with its last player.
    core->OnDisconnect(guest);
    core->OnDisconnect(host);
    core->Flush(now += 1);
    EXPECT_TRUE(RoomList(watcher).empty());

    // Changes that come fast are listed together, once the interval has passed.
    for (const char* name : {"a", "b", "c"}) {
        const PeerId maker = Login(name);
        Send(maker, Create(name));
        Take(maker);
        Take(watcher);
        // Sent past the fixture's Send(), so neither the clock moves nor a flush follows. The room
        // goes at the same instant at which its creation was listed, which makes this change wait
        // for the interval.
        core->OnReceive(maker, Bare(Request::LeaveRoom).bytes(), true, now);
    }
    // No time has passed since the last list, so this flush must hold the change back. The one a
    // second later sends it.
    core->Flush(now);
    EXPECT_TRUE(Take(watcher).empty());
    core->Flush(now += 1);
    EXPECT_TRUE(RoomList(watcher).empty());
}

TEST_F(RelayCoreTest, JoiningChecksNameVersionOpenFlagRoomSizeAndPasswordEveryTime) {
    const PeerId host = Login("host");
    Send(host, Create("room", {.maxPlayers = 3, .password = "pw"}));
    Joined(host, true);

    const PeerId other = Login("other");
    // Another account is turned down too: the name is taken for everyone of this version and
    // region, not just for its maker.
    Send(other, Create("room"));
    EXPECT_EQ(FailureOf(other, Request::CreateRoom), Failure::NameTaken);

    struct Case {
        const char* what;
        std::string room;
        std::string password;
        int32_t version;
        Failure failure;
    };
    // "PW" shows that case matters. The player of version 8 has the right name and password and is
    // told NotFound, so it does not learn that a room of that name exists for another version.
    const std::vector<Case> cases = {
        {"no password", "room", "", 7, Failure::WrongPassword},
        {"wrong password", "room", "PW", 7, Failure::WrongPassword},
        {"unknown room", "moor", "pw", 7, Failure::NotFound},
        {"other game version", "room", "pw", 8, Failure::NotFound},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The running peer id gives each row an account of its own, such as "j3" for the first, so
        // the wrong passwords of one row do not count against the next.
        const PeerId joiner = Login("j" + std::to_string(nextPeer), test.version);
        Send(joiner, Join(test.room, test.password));
        EXPECT_EQ(FailureOf(joiner, Request::JoinRoom), test.failure);
    }

    const PeerId second = Login("second");
    Send(second, Join("room", "pw"));
    EXPECT_EQ(Joined(second, false).actors.size(), 2u);
    const PeerId third = Login("third");
    Send(third, Join("room", "pw"));
    Joined(third, false);
    const PeerId fourth = Login("fourth");
    Send(fourth, Join("room", "pw"));
    EXPECT_EQ(FailureOf(fourth, Request::JoinRoom), Failure::Full);

    // Makes a free seat first. With the room still at three players the join could fail as Full,
    // and the check of the open flag would show nothing.
    core->OnDisconnect(third);
    Send(host, MessageWriter(static_cast<uint8_t>(Request::SetRoomOpen)).Bool(false));
    Send(fourth, Join("room", "pw"));
    EXPECT_EQ(FailureOf(fourth, Request::JoinRoom), Failure::Closed);
}

TEST_F(RelayCoreTest, NumbersActorsInJoinOrderAndSwitchesTheMasterWhenItLeaves) {
    const PeerId a = Login("a");
    Send(a, Create("room"));
    const RoomState made = Joined(a, true);
    EXPECT_EQ(made.localActor, 1);
    EXPECT_EQ(made.masterActor, 1);

    const PeerId b = Login("b");
    Send(b, Join("room"));
    EXPECT_EQ(Joined(b, false).localActor, 2);
    // Just one notice for those already inside, and it describes the newcomer alone. The full list
    // of actors goes to the one that joins.
    MessageReader entered = Only(a, Notice::PlayerEntered);
    const Actor actor = entered.ActorOf();
    EXPECT_EQ(actor.number, 2);
    EXPECT_EQ(actor.userId, "b");
    EXPECT_EQ(actor.nickname, "nick-b");

    const PeerId c = Login("c");
    Send(c, Join("room"));
    Take(a);
    Take(b);
    Send(b, Bare(Request::LeaveRoom));
    EXPECT_EQ(Ops(b), std::vector{Notice::RoomLeft});
    // A single PlayerLeft and no MasterSwitched, since player 2 was not the master.
    EXPECT_EQ(Only(a, Notice::PlayerLeft).I32(), 2);
    Take(c);

    // A number is never given twice in one room.
    const PeerId d = Login("d");
    Send(d, Join("room"));
    const RoomState late = Joined(d, false);
    // Two others are in the room, yet the newcomer is 4: player 2 has left and its number stays
    // used. The actors are now 1, 3 and 4, so index 1 holds number 3.
    EXPECT_EQ(late.localActor, 4);
    ASSERT_EQ(late.actors.size(), 3u);
    EXPECT_EQ(late.actors[1].number, 3);
    Take(a);
    Take(c);

    // A master that vanishes hands the room to the one who joined first after it.
    core->OnDisconnect(a);
    for (const PeerId peer : {c, d}) {
        const auto messages = Take(peer);
        // Both who stay get two notices in a fixed order: first that actor 1 has left, then that
        // actor 3 is master. Number 3 is the lowest that remains.
        ASSERT_EQ(messages.size(), 2u);
        MessageReader left(messages[0]);
        EXPECT_EQ(static_cast<Notice>(left.operation()), Notice::PlayerLeft);
        EXPECT_EQ(left.I32(), 1);
        MessageReader switched(messages[1]);
        EXPECT_EQ(static_cast<Notice>(switched.operation()), Notice::MasterSwitched);
        EXPECT_EQ(switched.I32(), 3);
    }
    // Only the master changes the room.
    Send(d, MessageWriter(static_cast<uint8_t>(Request::SetRoomProperties)).Props({{"mode", 4}}));
    EXPECT_EQ(FailureOf(d, Request::SetRoomProperties), Failure::NotMaster);
    Send(c, MessageWriter(static_cast<uint8_t>(Request::SetRoomProperties)).Props({{"mode", 4}}));
    EXPECT_EQ(Only(d, Notice::RoomPropertiesChanged).Props(), (Properties{{"mode", 4}}));
}

TEST_F(RelayCoreTest, EventsGoToAllOthersOrToOneActor) {
    const PeerId a = Login("a");
    Send(a, Create("room"));
    const PeerId b = Login("b");
    Send(b, Join("room"));
    const PeerId c = Login("c");
    Send(c, Join("room"));
    const PeerId outsider = Login("outsider");
    for (const PeerId peer : {a, b, c}) {
        Take(peer);
    }

    // Sends an event of code 199 with three bytes of content. A target of 0 means everyone else in
    // the room; any other value is an actor number. The last argument chooses the kind of
    // delivery, which also decides whether a failure is answered.
    const auto raise = [&](PeerId from, int32_t target, bool reliable) {
        const Message content = {1, 2, 3};
        Send(from, MessageWriter(static_cast<uint8_t>(Request::RaiseEvent)).U8(199).I32(target).Block(content),
             reliable);
    };
    raise(a, 0, false);
    EXPECT_TRUE(Take(a).empty());
    for (const PeerId peer : {b, c}) {
        MessageReader event = Only(peer, Notice::Event);
        EXPECT_EQ(event.U8(), 199);
        // The field that held the target on the way in holds the sender's number on the way out,
        // so receivers learn whom the event is from.
        EXPECT_EQ(event.I32(), 1);
        const auto content = event.Block(kMaxEventBytes);
        EXPECT_EQ(Message(content.begin(), content.end()), (Message{1, 2, 3}));
    }
    raise(c, 2, true);
    EXPECT_TRUE(Take(a).empty());
    MessageReader toOne = Only(b, Notice::Event);
    toOne.U8();
    EXPECT_EQ(toOne.I32(), 3);
    // An actor that is not there is no error. The sender gets no answer even on the reliable
    // channel, because the target may have left while the event was on its way.
    raise(a, 9, true);  // nobody holds actor 9
    EXPECT_TRUE(Take(b).empty() && Take(c).empty() && Take(a).empty());
    // Counts deliveries and not requests: two for the event to all others, one for the event to
    // actor 2 and none for the one to actor 9.
    EXPECT_EQ(core->forwardedEvents(), 3u);

    // The same mistake on both channels. The reliable event is answered with NotInRoom and the
    // unreliable one is dropped in silence, so a stream of late events does not bring back a
    // stream of failures.
    raise(outsider, 0, true);
    EXPECT_EQ(FailureOf(outsider, Request::RaiseEvent), Failure::NotInRoom);
    raise(outsider, 0, false);
    EXPECT_TRUE(Take(outsider).empty());
}

TEST_F(RelayCoreTest, FriendLookupTellsOnlineInRoomWhichRoomAndWhetherItAsksForACode) {
    const PeerId asker = Login("asker");
    const PeerId idle = Login("idle");
    const PeerId playing = Login("playing");
    Send(playing, Create("their room"));
    const PeerId guarded = Login("guarded");
    Send(guarded, Create("locked room", {.password = "2468"}));
    const PeerId elsewhere = Login("elsewhere", 8);
    Send(elsewhere, Create("newer room"));
    (void)idle;

    // "gone" has never logged in. The others cover each state that the answer can show, and the
    // answer keeps the order in which the ids were asked for.
    Send(asker, MessageWriter(static_cast<uint8_t>(Request::FindFriends))
                    .Texts({"playing", "gone", "idle", "elsewhere", "guarded"}));
    MessageReader answer = Only(asker, Notice::FriendList);
    ASSERT_EQ(answer.U8(), 5);
    struct Expected {
        std::string id;
        bool online;
        bool inRoom;
        std::string room;
        bool locked = false;
    };
    // A room of another game version could not be joined from here, so it is not named.
    for (const Expected& expected : {Expected{"playing", true, true, "their room"}, Expected{"gone", false, false, ""},
                                     Expected{"idle", true, false, ""}, Expected{"elsewhere", true, false, ""},
                                     Expected{"guarded", true, true, "locked room", true}}) {
        SCOPED_TRACE(expected.id);
        EXPECT_EQ(answer.Text(kMaxNameBytes), expected.id);
        EXPECT_EQ(answer.Bool(), expected.online);
        EXPECT_EQ(answer.Bool(), expected.inRoom);
        EXPECT_EQ(answer.Text(kMaxRoomNameBytes), expected.room);
        EXPECT_EQ(answer.Bool(), expected.locked);
    }
    answer.Finish();
}

TEST_F(RelayCoreTest, JoinRandomOrCreateTriesTheChainedConditionsInOrder) {
    const Lobby ranked{"customSqlLobby", LobbyType::SqlFilter};
    // Builds a room for two that shows both its score and its pool in the lobby, which a filter
    // needs to find it.
    const auto rankRoom = [](int32_t score, int32_t pool) {
        return RoomOptions{
            .maxPlayers = 2, .properties = {{"C0", score}, {"C1", pool}}, .lobbyProperties = {"C0", "C1"}};
    };
    const auto search = [&](PeerId peer, const std::string& filter, RoomOptions create) {
        Send(peer, MessageWriter(static_cast<uint8_t>(Request::JoinRandomOrCreate))
                       .LobbyOf(ranked)
                       .Text(filter)
                       .Options(create));
    };
    const PeerId far = Login("far");
    // The lobby is empty, so the search makes the room, with a score of 3000 that its own filter
    // would not accept. What is searched for and what is made are independent of each other.
    search(far, "C1 = 12 AND C0 BETWEEN 0 AND 100", rankRoom(3000, 12));
    EXPECT_EQ(Joined(far, true).actors.size(), 1u);
    const PeerId near = Login("near");
    // The older room has the right pool, but its score of 3000 lies outside 1400 to 1600, so a
    // second room is made with 1500.
    search(near, "C1 = 12 AND C0 BETWEEN 1400 AND 1600", rankRoom(1500, 12));
    const std::string nearRoom = Joined(near, true).name;
    const PeerId otherPool = Login("otherPool");
    search(otherPool, "C1 = 3", rankRoom(1500, 3));
    Joined(otherPool, true);
    // A room of the default lobby is never found by a filter.
    const PeerId free = Login("free");
    Send(free, Create("free room", rankRoom(1500, 12)));
    Joined(free, true);

    // The first condition that any room satisfies wins, even where a later one fits an older room.
    const PeerId seeker = Login("seeker");
    // Near's 1500 satisfies the first condition, from 1450 to 1550. Far's 3000 fits just the
    // second, so going room by room instead of condition by condition would have picked far, the
    // older one.
    search(seeker, "C1 = 12 AND C0 BETWEEN 1450 AND 1550;c1 = 12 and C0 between 0 and 5000", rankRoom(1480, 12));
    EXPECT_EQ(Joined(seeker, false).name, nearRoom);
    // The widest condition of the chain takes any score of the pool.
    const PeerId late = Login("late");
    // No room has a score from 0 to 10, so the second condition decides. Near's room has had both
    // its seats taken since the seeker joined, which leaves far's.
    search(late, "C1 = 12 AND C0 BETWEEN 0 AND 10;C1 = 12", rankRoom(5, 12));
    EXPECT_EQ(Joined(late, false).actors.at(0).userId, "far");
    // Nothing fits: a room is made.
    const PeerId alone = Login("alone");
    search(alone, "C1 = 99", rankRoom(0, 99));
    EXPECT_EQ(Joined(alone, true).properties, (Properties{{"C0", 0}, {"C1", 99}}));

    const PeerId broken = Login("broken");
    // Text that is not a condition fails the request as a whole. The failure is the one message
    // sent, so no room was made in its place.
    search(broken, "C1 = 12; DROP TABLE accounts", rankRoom(0, 12));
    EXPECT_EQ(FailureOf(broken, Request::JoinRandomOrCreate), Failure::BadFilter);
    // Only what a room shows in its lobby is compared.
    const PeerId hidden = Login("hidden");
    // The filter for 98 is there to match nothing and so force a new room. That room has a C1 of
    // 77 but shows C0 alone, and the search for 77 below must therefore pass it by.
    search(hidden, "C1 = 98",
           RoomOptions{.maxPlayers = 2, .properties = {{"C0", 0}, {"C1", 77}}, .lobbyProperties = {"C0"}});
    Joined(hidden, true);
    const PeerId peeker = Login("peeker");
    search(peeker, "C1 = 77", rankRoom(0, 77));
    Joined(peeker, true);
}

TEST_F(RelayCoreTest, ALinkSearchesTheFilteredLobbyOnlyAFewTimesASecond) {
    // Each search tries every room of the lobby for each of its conditions, so a link that searched and left again
    // without pause would keep the relay's thread to itself.
    const Lobby ranked{"customSqlLobby", LobbyType::SqlFilter};
    const PeerId searcher = Login("searcher");
    const PeerId other = Login("other");
    // Calls OnReceive() directly so that the clock stands still; with Send() the allowance would
    // refill by a second's worth before each search.
    const auto ask = [&](PeerId peer, const std::string& filter) {
        core->OnReceive(peer,
                        MessageWriter(static_cast<uint8_t>(Request::JoinRandomOrCreate))
                            .LobbyOf(ranked)
                            .Text(filter)
                            .Options(RoomOptions{.maxPlayers = 2})
                            .bytes(),
                        true, now);
        return Ops(peer);
    };
    const auto search = [&] {
        // Three conditions in one request still cost one search, as the loop below gets the full
        // burst out of requests like this. Leaving afterwards ends the room that was made, so the
        // next search starts from outside a room.
        const auto ops = ask(searcher, "C1 = 1;C1 = 2;C1 = 3");
        core->OnReceive(searcher, Bare(Request::LeaveRoom).bytes(), true, now);
        Take(searcher);
        return ops;
    };
    for (int i = 0; i < static_cast<int>(options.searchBurst); ++i) {
        EXPECT_EQ(search(), std::vector{Notice::RoomJoined}) << i;
    }
    EXPECT_EQ(search(), std::vector{Notice::Failed});
    // Another link searches as ever, and the searches come back with time.
    EXPECT_EQ(ask(other, "C1 = 1"), std::vector{Notice::RoomJoined});
    // Exactly the time that one search takes to come back: the next one succeeds and the one after
    // it fails again.
    now += 1 / options.searchesPerSecond;
    EXPECT_EQ(search(), std::vector{Notice::RoomJoined});
    EXPECT_EQ(search(), std::vector{Notice::Failed});
}

TEST_F(RelayCoreTest, PlayersOfTwoRegionsNeverMeet) {
    const Lobby ranked{"customSqlLobby", LobbyType::SqlFilter};
    const RoomOptions rank{.maxPlayers = 2, .properties = {{"C1", 1}}, .lobbyProperties = {"C1"}};
    const auto search = [&](PeerId peer) {
        Send(peer, MessageWriter(static_cast<uint8_t>(Request::JoinRandomOrCreate))
                       .LobbyOf(ranked)
                       .Text("C1 = 1")
                       .Options(rank));
    };
    const PeerId host = Login("host", 7, "jp");
    Send(host, Create("room", {.maxPlayers = 2}));
    Joined(host, true);
    const PeerId rankHost = Login("rankHost", 7, "jp");
    search(rankHost);
    Joined(rankHost, true);

    // The relay's own choice is another region than "jp".
    for (const std::string& region : {std::string("eu"), std::string()}) {
        SCOPED_TRACE(region);
        const PeerId other = Login("other" + region, 7, region);
        Send(other, MessageWriter(static_cast<uint8_t>(Request::JoinLobby)).LobbyOf({}));
        const auto joined = Take(other);
        ASSERT_EQ(joined.size(), 2u);
        // The room in "jp" is open, has a free seat and stands in this same default lobby, yet the
        // list is empty.
        EXPECT_EQ(joined[1], MessageWriter(static_cast<uint8_t>(Notice::RoomList)).I32(0).bytes());
        Send(other, Join("room"));
        EXPECT_EQ(FailureOf(other, Request::JoinRoom), Failure::NotFound);
        Send(other, MessageWriter(static_cast<uint8_t>(Request::FindFriends)).Texts({"host"}));
        MessageReader answer = Only(other, Notice::FriendList);
        ASSERT_EQ(answer.U8(), 1);
        answer.Text(kMaxNameBytes);
        // Being online is told across regions, while the room is held back, as in the lookup
        // across game versions. An unnamed room is not reported as locked either.
        EXPECT_TRUE(answer.Bool()) << "online";
        EXPECT_FALSE(answer.Bool()) << "in no room that could be joined from here";
        answer.Text(kMaxRoomNameBytes);
        EXPECT_FALSE(answer.Bool()) << "no code for no room";
        answer.Finish();
        core->OnDisconnect(other);
    }
    const PeerId ranker = Login("ranker", 7, "eu");
    search(ranker);
    EXPECT_EQ(Joined(ranker, true).actors.size(), 1u) << "a room of its own, not the one in jp";

    // The counterpart to the refusals above: from the same region the same room can be joined, so
    // it was the region that kept the others out.
    const PeerId neighbour = Login("neighbour", 7, "jp");
    Send(neighbour, Join("room"));
    EXPECT_EQ(Joined(neighbour, false).actors.size(), 2u);
}

TEST_F(RelayCoreTest, AMalformedRequestIsRefusedAndTheNextOneServed) {
    const PeerId peer = Login("peer");
    MessageWriter cut = Create("room");
    // One byte short at the very end, so everything but the last field reads well. The request
    // must fail as a whole and not make a room from the part that was read.
    cut.Truncate(cut.bytes().size() - 1);
    Send(peer, cut);
    EXPECT_EQ(FailureOf(peer, Request::CreateRoom), Failure::BadMessage);
    Send(peer, MessageWriter(static_cast<uint8_t>(Request::CreateRoom)).Text("room").LobbyOf({}).I32(99));
    EXPECT_EQ(FailureOf(peer, Request::CreateRoom), Failure::BadMessage);  // room size beyond the cap
    // The answer repeats the unknown operation number, so the sender can tell which of its
    // requests was turned down.
    Send(peer, Bare(static_cast<Request>(200)));
    EXPECT_EQ(FailureOf(peer, static_cast<Request>(200)), Failure::BadMessage);

    Send(peer, Create("room"));
    EXPECT_EQ(Joined(peer, true).name, "room");
    // After the login a malformed request costs the request and not the link, unlike a malformed
    // Hello.
    EXPECT_TRUE(output.disconnected.empty());
}

TEST_F(RelayCoreTest, ALobbyIsForgottenOnceItsLastMemberLeaves) {
    // Players name the lobbies, so one that hops from name to name, or makes rooms in new ones, leaves nothing behind.
    const PeerId hopper = Login("hopper");
    const PeerId maker = Login("maker");
    for (int i = 0; i < 100; ++i) {
        // The hopper goes from one lobby to the next without a LeaveLobby in between, so joining
        // one has to take it out of the one before. The maker's lobbies have no member but the
        // room in them and must go when that room ends.
        Send(hopper, MessageWriter(static_cast<uint8_t>(Request::JoinLobby)).LobbyOf({"hop-" + std::to_string(i)}));
        Send(maker, Create("room", {}, {"made-" + std::to_string(i)}));
        Send(maker, Bare(Request::LeaveRoom));
    }
    Send(hopper, Bare(Request::LeaveLobby));
    EXPECT_EQ(core->lobbyCount(), 0u);

    // A lobby that others are still in keeps listing its rooms.
    const PeerId stayer = Login("stayer");
    Send(hopper, MessageWriter(static_cast<uint8_t>(Request::JoinLobby)).LobbyOf({}));
    Send(stayer, MessageWriter(static_cast<uint8_t>(Request::JoinLobby)).LobbyOf({}));
    Send(hopper, Bare(Request::LeaveLobby));
    // Clears the answers to joining, so that the list caused by the new room is the one message
    // left.
    Take(stayer);
    Send(maker, Create("listed"));
    EXPECT_EQ(RoomList(stayer).size(), 1u);
}

/// A directory that keeps what this relay wrote to it, and knows no other relay.
class WrittenDirectory final : public RoomDirectory {
public:
    // Grants every name, as no other relay could hold it. Rooms are filed under their name alone,
    // without version or region, which is enough for a test with a single room.
    bool Claim(const DirectoryRoom& room) override {
        entries[room.listing.name] = room;
        return true;
    }
    // Counts the writes after the claim. It also creates an entry that is not there, so an update
    // that came after Release() would bring the room back and be noticed.
    void Update(const DirectoryRoom& room) override {
        ++updates;
        entries[room.listing.name] = room;
    }
    void Release(int32_t, const std::string&, const std::string& name) override { entries.erase(name); }
    std::optional<DirectoryRoom> Find(int32_t, const std::string&, const std::string&) override { return std::nullopt; }
    std::vector<DirectoryRoom> Others(int32_t, const std::string&, const Lobby&) override { return {}; }
    void KeepAlive() override {}

    std::map<std::string, DirectoryRoom> entries;
    int updates = 0;
};

TEST_F(RelayCoreTest, ARoomThatChangesFastIsWrittenToTheDirectoryOnceAnIntervalAsItIsThen) {
    WrittenDirectory directory;
    RelayOptions shared;
    shared.directory = &directory;
    shared.publicAddress = "127.0.0.1:7001";
    Restart(shared);
    const PeerId host = Login("host");
    // "mode" is named for the lobby before it has a value. Setting it later changes the listing,
    // and it is the listing that goes to the directory.
    Send(host, Create("busy", {.maxPlayers = 2, .lobbyProperties = {"mode"}}));
    Take(host);
    const int before = directory.updates;

    // A master may change its room a thousand times a second; each change had been a write of the database.
    for (int change = 1; change <= 200; ++change) {
        // Two hundred changes one millisecond apart span 0.2 seconds. Each is followed by a flush,
        // so it is the interval that keeps the writes few and not a lack of chances to write.
        core->OnReceive(
            host, MessageWriter(static_cast<uint8_t>(Request::SetRoomProperties)).Props({{"mode", change}}).bytes(),
            true, now += 0.001);
        core->Flush(now);
    }
    EXPECT_LE(directory.updates - before, 3);
    now += options.listIntervalSeconds;
    core->Flush(now);
    // The last value must arrive although most of those before it were never written: what is
    // written is the room as it stands at that time, not a queue of its changes.
    EXPECT_EQ(directory.entries.at("busy").listing.properties, (Properties{{"mode", 200}}));

    // A room that goes before its change is written leaves nothing behind.
    Send(host, MessageWriter(static_cast<uint8_t>(Request::SetRoomProperties)).Props({{"mode", 201}}));
    Send(host, Bare(Request::LeaveRoom));
    now += options.listIntervalSeconds;
    // Gives a change that might still be waiting its chance to be written. If it were, the update
    // would put the entry back after the release had removed it.
    core->Flush(now);
    EXPECT_FALSE(directory.entries.contains("busy"));
}

TEST_F(RelayCoreTest, APeerThatFloodsHasTheRestOfItsBurstDropped) {
    const PeerId peer = Login("peer");
    Send(peer, Create("room"));
    Take(peer);
    // A hundred more than the bucket can hold. The clock stands still during the loop, so nothing
    // refills and at least these hundred must be dropped.
    const auto sent = static_cast<int>(options.messageBurst) + 100;
    for (int i = 0; i < sent; ++i) {
        core->OnReceive(peer, Bare(Request::LeaveLobby).bytes(), true, now);
    }
    const std::size_t answered = Take(peer).size();
    // LeaveLobby is answered even by a peer in no lobby, so each message leaves a trace: it brings
    // one answer or is counted as dropped. The sum shows that none was lost without being counted.
    EXPECT_EQ(answered + core->droppedMessages(), static_cast<std::size_t>(sent));
    EXPECT_GE(core->droppedMessages(), 100u);
    EXPECT_LE(answered, static_cast<std::size_t>(options.messageBurst));
    // The bucket fills again with time.
    Send(peer, Bare(Request::LeaveLobby));
    EXPECT_EQ(Ops(peer), std::vector{Notice::LobbyLeft});
}

}  // namespace
}  // namespace zentrox::services::relay
