/*
 * Plays the other side of a session by hand and checks joining, relaying, time-outs, warnings and
 * closing. HostWith or JoinAs brings the session into its role and clears the sent frames; Receive
 * then delivers a frame and runs two frames so that an answer can go out. The results are read
 * from the transport's sent frames, the departures that the fixture notes as "index:reason", and
 * the log. The sender given to Receive is what the session judges by, whatever the payload claims.
 */
#include "online/match_messages.h"
#include "tests/net/session_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Msg = eMsgTypeVelquor;
using Session = SessionTest;

TEST(PlayerNetworkIds, InterleaveTheClientsAndSplitBackBelowTheEnemies) {
    // Ids start at 1 and go through the clients first: with four clients, local player 2 of client
    // 1 has 2 * 4 + 1 + 1 = 10. Neither 0 nor 50 belongs to a player, so both give the default
    // value.
    EXPECT_EQ(NetworkManager::GetPlayerNetworkId(1, 2), 10);
    EXPECT_EQ(NetworkManager::NetworkIdToClientAndLocalId(10), (ClientAndLocalId{1, 2}));
    EXPECT_EQ(NetworkManager::NetworkIdToClientAndLocalId(50), ClientAndLocalId{});
    EXPECT_EQ(NetworkManager::NetworkIdToClientAndLocalId(0), ClientAndLocalId{});
}

TEST_F(Session, IsOfflineBeforeARoomAndWithoutASessionObject) {
    EXPECT_FALSE(NetworkManager::isOnline());

    HostWith(0);
    EXPECT_TRUE(NetworkManager::isOnline());
    // A host is online as soon as its room is open, but it is not connected while nobody has
    // joined.
    EXPECT_FALSE(session->IsConnected());

    // The static queries have to answer false once the session object is gone, and not reach for
    // it.
    DestroyNow(session->object());
    EXPECT_FALSE(NetworkManager::isOnline() || NetworkManager::isOnlineClient() || NetworkManager::IsHost());
}

TEST_F(Session, TheHostSendsAJoinerItsIdAndThenEveryKnownProfile) {
    std::vector<int> accepted;
    HostWith(1);
    // Subscribed after the first joiner is in, so that just the second one is noted.
    session->onAccepted.Subscribe([&](int index) { accepted.push_back(index); });
    transport().RaiseAccept(2);
    RunFrames(4);

    const std::vector<Bytes> frames = transport().FramesTo(2);
    ASSERT_EQ(frames.size(), 2U);
    // Length 2, message id 50, then the client id 2 in two bytes.
    EXPECT_EQ(frames[0], (Bytes{2, 0, 50, 0, 2, 0}));

    NetworkMessage profiles(frames[1], 0);
    BasicProfile profile;
    // The profiles follow one another, each behind its client id, with 255 after the last. The
    // same object is read into twice, so it ends up holding client 1's profile.
    for (const int id : {0, 1}) {
        EXPECT_EQ(profiles.ReadByte(), id);
        profile.Read(profiles);
    }
    EXPECT_EQ(profiles.ReadByte(), 255);
    EXPECT_EQ(profile.GetName(), "P1");
    // The joiner sent "dummy" here, and the host keeps an empty text in its place.
    EXPECT_THAT(session->GetProfile(1)->_avator, ElementsAre(""));
    EXPECT_THAT(accepted, ElementsAre(2));
    EXPECT_TRUE(session->isFilledOnce());
}

TEST(Profiles, NamesStopAtARepeatAndSkipTheCommaBeforeAnEmptyOne) {
    EXPECT_EQ((BasicProfile{._name = {"A", "B", "B", "C"}}.GetName()), "A,B");
    EXPECT_EQ((BasicProfile{._name = {"A", ""}}.GetName()), "A");
}

TEST(Profiles, AReceivedNameKeepsItsFirstCharactersWhole) {
    // The limit is 25 characters, not bytes: 10 + 1 + 6 + 3 leave room for 5 of the last letter.
    // The stray byte 0xff becomes one replacement character, and the three-byte characters stay
    // whole.
    const std::string sent =
        std::string(10, 'a') + "\xff" + std::string(6, 'b') + "\u304a\u304a\u304a" + std::string(500, 'c');
    BasicProfile profile{.localPlayerCount = 1, ._name = {sent}, ._avator = {""}};
    MessageWriter writer;
    profile.Write(writer);
    MessageReader reader(writer.bytes());
    profile.Read(reader);
    EXPECT_EQ(profile.GetName(),
              std::string(10, 'a') + "\ufffd" + std::string(6, 'b') + "\u304a\u304a\u304a" + std::string(5, 'c'));
}

TEST_F(Session, AClientThatBringsAnotherNumberOfPlayersIsToldToLeave) {
    HostWith(0);
    transport().RaiseAccept(1);
    // Two names, and so two players, where the host takes one per client. The profile is not
    // stored, and the notice that names client 1 goes to everyone.
    Receive(1, ProfileFrame(1, {"A", "B"}));

    EXPECT_EQ(session->GetProfile(1), nullptr);
    EXPECT_THAT(transport().FramesTo(kEveryone), ElementsAre(Frame(kMsgDisconnectNotice, {1})));
}

TEST_F(Session, OnlySomebodyWhoCameToWatchAcceptsASpectatorsPlace) {
    session->StartClient(0, {});
    // The id 255 offers a spectator's place. The client did not ask to watch, so the join fails.
    Receive(0, Frame(Msg::AssinId, {255, 0}));
    EXPECT_THAT(departures, ElementsAre("0:JoinFailed"));

    session->SetGameMode(eGameMode::Watching);
    session->StartClient(0, {});
    Receive(0, Frame(Msg::AssinId, {255, 0}));
    // A spectator's game message must not go out, so the platform message is the one frame
    // expected below.
    session->Send(NetworkManager::StartMessage(eMsgTypeVosk::Surrender), eNetworkChannels::Reliable);
    RunFrames(1);
    EXPECT_TRUE(session->IsWatching());
    EXPECT_THAT(transport().FramesTo(kEveryone), ElementsAre(Frame(Msg::Platform, {1, 0, 0, 0})));

    session->Close(true);
    EXPECT_EQ(session->gameMode(), eGameMode::Watching);
}

TEST_F(Session, BadMessagesAreDroppedOneByOneAndChangeNothing) {
    JoinAs(1);
    // Without its last byte, the closing 255, the profile must be refused as a whole and client 2
    // stays unknown.
    Bytes cutProfile = ProfileFrame(2, {"Two"});
    cutProfile.pop_back();

    // Among these are a header of three bytes, an id with one byte, an id of 2 + 9 * 256 = 2306,
    // and client numbers out of range. Each frame stands behind its size, so the reader can go on
    // after a bad one.
    const Bytes bad[] = {
        {0, 0, 50},
        Frame(Msg::AssinId, {2}),
        Frame(Msg::AssinId, {0, 0}),
        Frame(Msg::AssinId, {10, 0}),
        Frame(Msg::AssinId, {2, 9}),
        Frame(kMsgDisconnectNotice, {10}),
        Frame(Msg::Message, {1}),
        ProfileFrame(11, {"Eleven"}),
        cutProfile,
    };
    MessageWriter batch;
    for (const Bytes& frame : bad) {
        batch.WriteBytesAndSize(frame);
    }
    // A good profile behind the bad frames shows that they did not end the batch.
    batch.WriteBytesAndSize(ProfileFrame(3, {"Three"}));
    // Announces a frame of 199 bytes with nothing behind it, which adds one more dropped line.
    batch.WritePacked(200);
    transport().RaiseReceived(0, batch.bytes());
    RunFrames(2);

    // Nine frames and the unfinished one make ten lines. This holds as long as PeerWarnings lets
    // one peer log that many in a spell.
    EXPECT_EQ(CountLogged("Dropped"), std::ssize(bad) + 1);
    EXPECT_EQ(session->clientId(), 1);
    EXPECT_EQ(session->GetMembersNames(true), "Host,Three");
    EXPECT_THAT(departures, IsEmpty());
}

TEST_F(Session, APeerWithAHighIndexIsNotMistakenForAnother) {
    HostWith(1);
    for (const int index : {10, 11}) {
        transport().RaiseAccept(index);
        RunFrames(3);
        // Index 10 or 11 is the connection, not a client id: such a peer gets 255 and watches, and
        // its leaving is not reported as a departure.
        EXPECT_EQ(transport().FramesTo(index).at(0), (Bytes{2, 0, 50, 0, 255, 0}));
        transport().RaiseDisconnect(index, eDisconnectReason::General);
    }
    RunFrames(1);
    EXPECT_THAT(departures, IsEmpty());

    transport().RaiseDisconnect(1, eDisconnectReason::OpponentLeftRoom);
    RunFrames(1);
    EXPECT_THAT(departures, ElementsAre("1:OpponentLeftRoom"));
}

TEST_F(Session, TheHostRelaysOnlyWhatItsSenderMaySend) {
    using enum eMsgTypeVosk;
    HostWith(4);
    std::vector<std::string> handled;
    const auto note = [&](NetworkMessage& message) {
        handled.push_back(Format("{0} from {1}", static_cast<eMsgTypeVosk>(message.msgType()), message.sender()));
    };
    session->RegisterHandler(Winner, senders::Host, note);
    // Subject means that the first byte of the payload must name the sender, so {1} from client 2
    // is refused and {2} is accepted.
    session->RegisterHandler(Surrender, senders::Subject, note);
    // A message that already has a handler keeps it, so this one must not replace the first.
    session->RegisterHandler(Surrender, senders::Anyone, [](NetworkMessage&) { FAIL() << "the first must stay"; });
    session->RegisterHandler(Effect, senders::Anyone, note);
    // Sets a rule without a handler: the host passes the message on but does nothing with it
    // itself.
    session->DeclareSenders(UpdateSelector, senders::Subject);

    Receive(2, Frame(Winner));
    Receive(2, Frame(Surrender, {1}));
    Receive(2, Frame(Surrender, {2}));
    Receive(2, Frame(UpdateSelector, {2}));
    // Has neither a handler nor declared senders, so it is not relayed.
    Receive(2, Frame(VersusStart));
    // Client 4 has sent no profile and has no player's seat, so even a message open to anyone is
    // refused from it.
    Receive(4, Frame(Effect));

    EXPECT_THAT(handled, ElementsAre("Surrender from 2"));
    for (const int other : {1, 3, 4}) {
        EXPECT_THAT(transport().FramesTo(other), ElementsAre(Frame(Surrender, {2}), Frame(UpdateSelector, {2})));
    }
    // The sender does not get its own message back.
    EXPECT_THAT(transport().FramesTo(2), IsEmpty());
}

TEST_F(Session, AClientJudgesItsPeersItselfWhenNobodyRelays) {
    // Without a relaying host, frames come straight from the other clients, and this client has to
    // apply the sender rules itself.
    transport().relays = false;
    JoinAs(1);

    Receive(2, ProfileFrame(2, {"Two"}));
    Receive(2, ProfileFrame(0, {"Impostor"}));
    Receive(2, Frame(Msg::AssinId, {3, 0}));
    Receive(2, Frame(kMsgDisconnectNotice, {1}));
    EXPECT_EQ(session->clientId(), 1);
    EXPECT_EQ(session->GetMembersNames(true), "Host,Two");

    // Client 2 may announce its own leaving, while the notice about client 1 above was ignored.
    Receive(2, Frame(kMsgDisconnectNotice, {2, 0}));
    EXPECT_THAT(departures, ElementsAre("2:General"));
}

TEST_F(Session, AHandlerGivesWayToANewOneOnceItsOwnerIsGone) {
    JoinAs(1);
    std::vector<std::string> handledBy;
    for (const std::string name : {"First battle", "Second battle"}) {
        const Ref<SceneObject> owner = SceneObject::Create(name);
        // The owner ties the handler to the object's life. Without that, the second registration
        // would lose to the first. The name is captured by copy, because the handler outlives the
        // loop variable.
        session->RegisterHandler(eMsgTypeVosk::Winner, senders::Host, owner.get(),
                                 [&, name](MessageReader&) { handledBy.push_back(name); });
        Receive(0, Frame(eMsgTypeVosk::Winner));
        DestroyNow(owner);
        Receive(0, Frame(eMsgTypeVosk::Winner));
    }
    EXPECT_THAT(handledBy, ElementsAre("First battle", "Second battle"));
    // One line for each round, from the message that came after the owner was destroyed.
    EXPECT_EQ(CountLogged("UnhandledMsg:60"), 2);
}

TEST_F(Session, ASilentPeerIsPingedAfterThreeSecondsAndDroppedAfterThreeMore) {
    transport().timesOut = true;
    HostWith(2);

    // Stops just short of the three seconds; the next half second goes past them and brings the
    // ping.
    RunSeconds(2.7f);
    EXPECT_THAT(transport().sent, IsEmpty());
    RunSeconds(0.5f);
    EXPECT_THAT(transport().FramesTo(kEveryone), testing::Contains(Frame(Msg::Ping)));

    // Client 2 answers and starts its count afresh, while client 1 stays silent. At about 5.7
    // seconds nobody is dropped yet, at about 6.2 client 1 is.
    Receive(2, Frame(Msg::PingRes));
    RunSeconds(2.5f);
    EXPECT_THAT(departures, IsEmpty());
    RunSeconds(0.5f);
    EXPECT_THAT(departures, ElementsAre("1:General"));
    EXPECT_THAT(transport().FramesTo(2), ElementsAre(Frame(kMsgDisconnectNotice, {1})));
}

TEST_F(Session, ASilentSpectatorLosesItsSeatToo) {
    transport().timesOut = true;
    HostWith(3);
    for (const int spectator : {4, 5}) {
        transport().RaiseAccept(spectator);
    }

    RunSeconds(3.2f);
    // Peers 1, 2, 3 and 5 answer after the ping. Spectator 4 does not, and must be the one
    // connection that is closed, although it holds no client id.
    for (const int talker : {1, 2, 3, 5}) {
        Receive(talker, Frame(Msg::PingRes));
    }
    RunSeconds(3.2f);
    EXPECT_THAT(transport().closed, ElementsAre(4));
}

TEST_F(Session, APingIsAnsweredToItsSenderAloneAndOnceAFrame) {
    HostWith(2);
    // The three pings wait for the same frame and get one answer. The ping sent later gets a
    // second one, so the limit holds for a frame and not for the session.
    for (int ping = 0; ping < 3; ++ping) {
        transport().Deliver(2, Frame(Msg::Ping));
    }
    RunFrames(2);
    Receive(2, Frame(Msg::Ping));

    EXPECT_THAT(transport().FramesTo(2), ElementsAre(Frame(Msg::PingRes), Frame(Msg::PingRes)));
    EXPECT_THAT(transport().FramesTo(kEveryone), IsEmpty());
    EXPECT_THAT(transport().FramesTo(1), IsEmpty());
}

TEST_F(Session, APeerThatSendsNothingButFaultsIsWarnedAboutAFewTimesASpell) {
    HostWith(2);
    const auto flood = [this](int sender, int count) {
        MessageWriter batch;
        for (int frame = 0; frame < count; ++frame) {
            // A client may not hand out ids, so the host drops each of these frames.
            batch.WriteBytesAndSize(Frame(Msg::AssinId, {1, 0}));
        }
        transport().RaiseReceived(sender, batch.bytes());
        RunFrames(2);
    };

    flood(1, 100);
    flood(2, 3);
    // Client 1 is cut off at the limit, while client 2 has a count of its own and gets its three
    // lines in full.
    EXPECT_EQ(CountLogged("Dropped"), PeerWarnings::kWarningsPerSpell + 3);
    EXPECT_EQ(CountLogged("more are not logged"), 1);

    // A new spell gives client 1 its full number of lines again.
    RunSeconds(PeerWarnings::kSpellSeconds);
    flood(1, 100);
    EXPECT_EQ(CountLogged("Dropped"), 2 * PeerWarnings::kWarningsPerSpell + 3);
}

TEST_F(Session, NothingOfOneSessionReachesTheNext) {
    HostWith(1);
    // An accept, a received frame and an outgoing message are left waiting. StartClient has to
    // discard them, or they would show up in the new session's frames or log.
    transport().RaiseAccept(2);
    transport().Deliver(1, Frame(eMsgTypeVosk::Winner));
    session->Send(NetworkManager::StartMessage(eMsgTypeVosk::TimeUp), eNetworkChannels::Reliable);

    session->StartClient(0, {});
    RunFrames(4);
    EXPECT_THAT(transport().sent, IsEmpty());
    EXPECT_EQ(CountLogged("UnhandledMsg"), 0);
}

TEST_F(Session, ASafeCloseWaitsForTheTransportAndSendsItsNoticeOnce) {
    HostWith(1);
    transport().busy = true;
    session->SafeClose();
    // A second request while the first still waits must not bring a second notice or a second
    // closing line.
    session->SafeClose();
    // While the transport is busy the session stays online, however many frames pass.
    RunFrames(5);
    EXPECT_TRUE(NetworkManager::isOnline());

    transport().busy = false;
    RunFrames(2);
    EXPECT_FALSE(NetworkManager::isOnline() || session->isBusy());
    EXPECT_THAT(transport().FramesTo(kEveryone), ElementsAre(Frame(kMsgDisconnectNotice, {0, 0})));
    EXPECT_EQ(CountLogged("CloseNetwork"), 1);
}

TEST_F(Session, ALoginGoesAheadOnlyForAModeThatTheAccountServiceAllows) {
    std::vector<bool> answers;
    // No frames are run before the answers are compared, so TryLogin has to give its answer before
    // it returns. Here -1 is let through and Versus is refused.
    for (const int mode : {-1, ToInt(eGameMode::Versus)}) {
        session->TryLogin(mode, [&](bool loggedIn) { answers.push_back(loggedIn); }, eNetworkType::Inet);
    }
    EXPECT_THAT(answers, ElementsAre(true, false));
}

TEST_F(Session, TheMessageLogKeepsTheNewestOfTheKindsItStores) {
    MessageLog shown;
    session->onStoreSendLog.Subscribe([&](const MessageLog& log) { shown = log; });
    // Pings are not stored, so 305 object messages compete for 300 places and the five oldest, 0
    // to 4, fall out. The count wraps after 255, which does not touch the front entry.
    for (int count = 0; count < 305; ++count) {
        session->StoreSendLog(Frame(Msg::Message, {7, 0, static_cast<std::uint8_t>(count), 0}), {});
        session->StoreSendLog(Frame(Msg::Ping), {});
    }
    ASSERT_EQ(shown.size(), 300U);
    // Message id, its name, object id 7, send count 5 and the time.
    EXPECT_EQ(shown.front().Output(), "55:Message:7:5:0.00");
}

}  // namespace
}  // namespace zentrox
