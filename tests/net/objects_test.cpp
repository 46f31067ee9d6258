/*
 * Drives networked objects through a scripted session and checks who may change them. MakeLamps
 * builds an identity with two Lamp parts, so that the hand-written frames have to find the right
 * part as well as the right object. A test plays the owner, a replica or the host after HostWith
 * or JoinAs, feeds frames in through Receive, and then looks at the lamp and at the frames that
 * the transport was given. MakeLamps clears the sent frames, so expectations begin after the
 * object has joined.
 */
#include "net/network_platform_identity.h"
#include "tests/net/session_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Msg = eMsgTypeVelquor;

NAMED_ENUM(eLight, std::uint8_t, Off, On);

/// Replicates a light by message and a level by state update, and notes the calls that it gets.
class Lamp : public NetworkPlatformBehaviourWithState<eLight> {
public:
    // Ids of the lamp's own messages inside an object message. 0 is taken by the state message of
    // the base class, as the frame expected from the owner shows.
    static constexpr std::uint8_t kMsgFromHost = 1;
    static constexpr std::uint8_t kMsgFromAnyone = 2;

    bool isReady() const override { return ready; }
    // A level of 0 keeps a lamp out of the state updates. A test starts them by setting the level,
    // and the first lamp of the pair stays out of the expected frames.
    bool needUpdateSerialize() const override { return level != 0; }
    void OnDeserialize(MessageReader& reader) override { level = reader.ReadByte(); }

    bool OnSerialize(MessageWriter& writer) override {
        writer.WriteByte(level);
        return true;
    }

    bool ready = true;
    std::uint8_t level = 0;
    std::vector<int> callers;

protected:
    void OnCreate() override {
        RegisterMessageHandler(&Lamp::RecvState, kMsgState, eSender::Owner);
        // Both calls end in the same handler and differ in who may send them, so callers shows
        // whom each rule let in.
        RegisterMessageHandler(&Lamp::RecvCall, kMsgFromHost, eSender::Host);
        RegisterMessageHandler(&Lamp::RecvCall, kMsgFromAnyone, eSender::Anyone);
    }

private:
    void RecvState(MessageReader& reader) { _state.Set(reader.ReadEnum<eLight>()); }
    void RecvCall(NetworkMessage& message) { callers.push_back(message.sender()); }
};

class NetworkObjects : public SessionTest {
protected:
    static constexpr std::uint8_t kId = 7;

    /// Makes an object of two lamps, and returns the second.
    Ref<Lamp> MakeLamps(bool local) {
        identity = Make<NetworkPlatformIdentity>("Lamps");
        identity->SetNetworkId(kId);
        identity->SetLocal(local);
        // Parts are numbered in the order in which they are added. The returned lamp is therefore
        // part 1, the one that LampMessage and LevelUpdate address.
        identity->AddBehaviour(identity->object().AddComponent<Lamp>());
        const Ref<Lamp> lamp = identity->object().AddComponent<Lamp>();
        identity->AddBehaviour(lamp);
        RunFrames(2);
        transport().sent.clear();
        return lamp;
    }

    // Object id, send count and part index take two bytes each, then come the message id and one
    // byte of content, which RecvState reads as On and RecvCall leaves unread.
    static Bytes LampMessage(std::uint8_t subId) { return Frame(Msg::Message, {kId, 0, 0, 0, 1, 0, subId, 1}); }
    // Object id, number of parts, then a part's index and its data, closed by 255.
    static Bytes LevelUpdate(std::uint8_t level) { return Frame(Msg::UpdateVars, {kId, 0, 2, 1, level, 255}); }
    // Written out with its length of 4, because the owner's test compares it with a whole frame as
    // sent.
    static Bytes Destruction() { return {4, 0, 1, 0, kId, 0, 0, 0}; }

    Ref<NetworkPlatformIdentity> identity;
};

TEST_F(NetworkObjects, AnOwnerSendsChangesAtOnceStateAtIntervalsAndItsEnd) {
    HostWith(1);
    const Ref<Lamp> lamp = MakeLamps(true);
    // The state message carries the counter as it stands before sending, so it is read first. The
    // expected frame has 0 in the counter's high byte, which holds for counts below 256.
    const auto count = static_cast<std::uint8_t>(session->sendCount());

    lamp->SetState(eLight::On);
    // Setting the same state again must send nothing, so a single state message is expected. In
    // the second that follows the level is still 0 and no update goes out.
    lamp->SetState(eLight::On);
    RunSeconds(1);
    lamp->level = 9;
    RunSeconds(0.4f);
    DestroyNow(lamp->object());
    RunFrames(1);

    EXPECT_THAT(transport().FramesTo(kEveryone),
                ElementsAre(Bytes{8, 0, 55, 0, kId, 0, count, 0, 1, 0, 0, 1}, LevelUpdate(9), LevelUpdate(9),
                            LevelUpdate(9), Destruction()));
    EXPECT_FALSE(session->GetObject(kId));
}

TEST_F(NetworkObjects, AReplicaFollowsItsOwnerAndNothingElse) {
    JoinAs(1);
    const Ref<Lamp> lamp = MakeLamps(false);
    // A replica cannot set its own state, so this leaves the lamp Off.
    lamp->SetState(eLight::On);
    EXPECT_EQ(lamp->state(), eLight::Off);

    lamp->SetEnabled(false);
    Receive(0, LampMessage(Lamp::kMsgState));
    Receive(0, LevelUpdate(9));
    // This frame claims three parts where the object has two, and the next one names part 2 where
    // the last index is 1. Both carry level 5, so the 9 at the end shows that neither was applied.
    Receive(0, Frame(Msg::UpdateVars, {kId, 0, 3, 1, 5, 255}));
    Receive(0, Frame(Msg::UpdateVars, {kId, 0, 2, 2, 5, 255}));
    RunSeconds(1);
    // The lamp was disabled before the frames came, and nothing in the test enables it by hand.
    EXPECT_TRUE(lamp->enabled());
    EXPECT_EQ(lamp->state(), eLight::On);
    EXPECT_EQ(lamp->level, 9);

    Receive(0, Destruction());
    EXPECT_FALSE(lamp);
    EXPECT_THAT(transport().sent, IsEmpty());
}

TEST_F(NetworkObjects, AnOwnerIgnoresWhatOnlyAnOwnerMaySayEvenFromTheHost) {
    JoinAs(1);
    const Ref<Lamp> lamp = MakeLamps(true);

    for (const Bytes& frame : {LevelUpdate(9), LampMessage(Lamp::kMsgState), Destruction(),
                               LampMessage(Lamp::kMsgFromHost), LampMessage(Lamp::kMsgFromAnyone)}) {
        Receive(0, frame);
    }
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->level, 0);
    EXPECT_EQ(lamp->state(), eLight::Off);
    // The host counts as anyone too, so both calls arrive, while the state, the level and the
    // object itself stay in the owner's hands.
    EXPECT_THAT(lamp->callers, ElementsAre(0, 0));
}

TEST_F(NetworkObjects, TheHostPassesOnOnlyWhatEachClientMaySayOfAnObject) {
    HostWith(3);
    const Ref<Lamp> lamp = MakeLamps(false);
    // Client 1 owns the object, which makes client 2 a stranger to it. Of the six frames from
    // client 2 just the one for anyone may pass; 77 has no handler and so no rule that would admit
    // it.
    identity->SetOwnerClient(1);

    for (const Bytes& frame : {LevelUpdate(5), LampMessage(Lamp::kMsgState), Destruction(), LampMessage(77),
                               LampMessage(Lamp::kMsgFromHost), LampMessage(Lamp::kMsgFromAnyone)}) {
        Receive(2, frame);
    }
    Receive(1, LevelUpdate(9));

    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->level, 9);
    EXPECT_EQ(lamp->state(), eLight::Off);
    EXPECT_THAT(lamp->callers, ElementsAre(2));
    EXPECT_THAT(transport().FramesTo(3), ElementsAre(LampMessage(Lamp::kMsgFromAnyone), LevelUpdate(9)));
}

TEST_F(NetworkObjects, MessagesForUnknownObjectsFromOnePeerLogAFewLinesASpell) {
    HostWith(2);
    RunSeconds(PeerWarnings::kSpellSeconds);  // past the lines of their joining
    // Puts 100 copies into one batch, each behind its size, so that they arrive together.
    const auto flood = [this](int sender, const Bytes& frame) {
        MessageWriter batch;
        for (int copy = 0; copy < 100; ++copy) {
            batch.WriteBytesAndSize(frame);
        }
        transport().RaiseReceived(sender, batch.bytes());
        RunFrames(2);
    };
    const Bytes message = Frame(Msg::Message, {kId, 0, 0, 0, 1, 0, Lamp::kMsgFromAnyone});

    flood(1, message);
    // Peer 1 has used up its lines on the messages above, so this adds none: the limit counts by
    // peer and not by kind of fault. The lines about destruction come from peer 2.
    flood(1, Destruction());
    flood(2, Destruction());
    EXPECT_EQ(CountLogged("network id not found"), PeerWarnings::kWarningsPerSpell);
    EXPECT_EQ(CountLogged("RecvIdentityDestroyed"), PeerWarnings::kWarningsPerSpell);
    // One closing line for each of the two peers that went over the limit.
    EXPECT_EQ(CountLogged("more are not logged"), 2);

    RunSeconds(PeerWarnings::kSpellSeconds);
    flood(1, Destruction());
    EXPECT_EQ(CountLogged("RecvIdentityDestroyed"), 2 * PeerWarnings::kWarningsPerSpell);

    // Nor about a part that an object does not have.
    MakeLamps(false);
    RunSeconds(PeerWarnings::kSpellSeconds);
    flood(2, Frame(Msg::Message, {kId, 0, 0, 0, 9, 0, Lamp::kMsgFromAnyone}));
    EXPECT_EQ(CountLogged("behavior not found"), PeerWarnings::kWarningsPerSpell);
}

TEST_F(NetworkObjects, AnObjectJoinsWhenAllOfItIsReadyAndChangesHandsAsAWhole) {
    JoinAs(1);
    identity = Make<NetworkPlatformIdentity>();
    identity->SetNetworkId(kId);
    const Ref<Lamp> early = identity->object().AddComponent<Lamp>();
    early->ready = false;
    identity->AddBehaviour(early);
    RunFrames(3);
    EXPECT_FALSE(session->GetObject(kId));

    early->ready = true;
    RunFrames(1);
    // This part is added after the object has joined and must be online at once, without another
    // frame.
    const Ref<Lamp> late = identity->object().AddComponent<Lamp>();
    identity->AddBehaviour(late);
    EXPECT_EQ(session->GetObject(kId), identity);
    EXPECT_TRUE(early->isOnlineAndClient() && late->isOnlineAndClient());

    late->SetLocal(true, true);
    EXPECT_TRUE(early->isOnlineAndLocal());
}

TEST_F(NetworkObjects, ADuplicateIdIsAnErrorThatLeavesTheFirstHolderAlone) {
    JoinAs(1);
    MakeLamps(false);
    // MakeLamps replaces the identity member, so the first holder is kept here to compare with
    // later.
    const Ref<NetworkPlatformIdentity> first = identity;
    // The second object does not get id 7, and its destruction must not remove the first one's
    // entry.
    DestroyNow(MakeLamps(false)->object());

    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("network id 7 is taken")));
    EXPECT_EQ(session->GetObject(kId), first);
}

TEST_F(NetworkObjects, WithoutAnIdentityABehaviourIsLocalAndItsMessagesGoNowhere) {
    JoinAs(1);
    const Ref<Lamp> lamp = Make<Lamp>();
    MessageWriter writer = lamp->SendMessageStart(Lamp::kMsgFromAnyone);
    lamp->SendMessageEnd(writer, eNetworkChannels::Reliable);
    lamp->SetState(eLight::On);
    RunFrames(2);

    EXPECT_EQ(lamp->state(), eLight::On);
    EXPECT_THAT(transport().sent, IsEmpty());
}

}  // namespace
}  // namespace zentrox
