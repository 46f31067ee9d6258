/*
 * Exercises the online match rules from inside one running game by feeding it hand-built frames
 * and connection events through a scripted transport. A test first takes a seat, either as host
 * with HostWith or as client 1 with Join, then delivers messages and checks the session, the match
 * state or the text on screen. Game frames run between a delivery and its check, so that the game
 * can act on the message. Much of the state is static or reached through singletons, so tests read
 * and set it directly.
 */
#include "battle/stage/stage_dictionary.h"
#include "engine/input/input_queue.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_inspection.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "menus/versus/ui_selector.h"
#include "menus/versus/ui_variable.h"
#include "online/match_messages.h"
#include "online/network_manager_vosk.h"
#include "tests/battle/battle_fixture.h"
#include "tests/net/session_fixture.h"

namespace zentrox {
namespace {

using enum eMsgTypeVosk;

/// The whole game, in a session whose other peers are played by the test.
class MatchProtocol : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // This has to come before a host or client starts: transport() casts without a check and
        // relies on a ScriptedTransport being installed.
        session().UseTransport(std::make_unique<ScriptedTransport>());
    }

    static NetworkManagerVosk& session() { return *NetworkManagerVosk::InstanceVosk(); }
    static ScriptedTransport& transport() { return static_cast<ScriptedTransport&>(session().network()); }

    // The two frames let the game take in the message, so callers can check its effect as soon as
    // this returns.
    void Receive(int sender, const Bytes& frame) {
        transport().Deliver(sender, frame);
        RunFrames(2);
    }

    // The host is client 0 and joiners count from 1, so HostWith(3) fills four seats. Each
    // joiner's accept and profile are finished before the next one connects, which keeps the ids
    // in order.
    void HostWith(int joiners) {
        session().StartHost("room", {}, eGameMode::Versus, false, true, "");
        for (int client = 1; client <= joiners; ++client) {
            transport().RaiseAccept(client);
            RunFrames(3);
            Receive(client, ProfileFrame(client, {Format("P{0}", client)}));
        }
    }

    /// As client 1, in the selection.
    void Join() {
        session().StartClient(MatchUser{}, {});
        Receive(0, Frame(eMsgTypeVelquor::AssinId, {1, 0}));
        Receive(0, ProfileFrame(0, {"Host"}));
        // Tests look up UISelector right after joining, so the selection scene must have finished
        // loading.
        FinishSceneChange();
    }
};

TEST_F(MatchProtocol, TheRotaGivesTheHostEachPartnerInTurn) {
    PlayerInfos::SetRule(eMatchRule::Vs_Tag, eGameMode::Versus);
    HostWith(3);
    for (const int partner : {3, 2, 1}) {
        ASSERT_TRUE(session().ChangeTeam());
        std::set<int> positions;
        for (int client = 0; client < MAX_CLIENT; ++client) {
            const int position = NetworkManagerVosk::NetworkIdToPositionId(client + 1);
            // Even positions are the host's side. With partner 3, clients 0 and 3 must hold 0 and
            // 2, while clients 1 and 2 hold 1 and 3.
            EXPECT_EQ(position % 2 == 0, client == 0 || client == partner) << client;
            positions.insert(position);
        }
        // A position given out twice would leave the set with fewer than four entries.
        EXPECT_THAT(positions, testing::ElementsAre(0, 1, 2, 3));
    }
}

TEST_F(MatchProtocol, AClientSpeaksOnlyForItself) {
    PlayerInfos::SetRule(eMatchRule::Vs_Tag, eGameMode::Versus);
    HostWith(3);
    NetworkManagerVosk::variableMode = true;
    // Client 1 sends all of these, but they either name another client in the first byte or carry
    // decisions that are not a client's to make. The RoomInfo would cut the room to 2 players if
    // it were taken, hence the check for 4 below.
    for (const Bytes& forged :
         {Frame(Surrender, {2}), Frame(BattleReady, {2}), Frame(Variable, {0, 0, 0}), Frame(Variable, {2, 0, 1}),
          Frame(RoomInfo, {2, 0, 0, 0, 1, 0}), Frame(TeamChange, {1}), Frame(BattleRadyStarted)}) {
        Receive(1, forged);
    }
    EXPECT_EQ(MatchInfos::allWinCount(), 0);
    EXPECT_EQ(session().MaximumPlayerCount(), 4);
    EXPECT_EQ(NetworkManagerVosk::teamChangeIndex, 0);

    // The round waits for everybody who does not sit out.
    session().SendBattleReady();
    Receive(1, Frame(BattleReady, {1}));
    Receive(3, Frame(Variable, {3, 0, 1}));
    // Host and client 1 are ready and client 3 sits out, so client 2 alone is awaited. Had its
    // forged ready or its forged sitting out been believed, this would already be true.
    EXPECT_FALSE(session().isBattleReady());
    Receive(2, Frame(BattleReady, {2}));
    EXPECT_TRUE(session().isBattleReady());
}

TEST_F(MatchProtocol, RulesAndChoicesThatNoMatchCanHaveAreDropped) {
    Join();
    Receive(0, Frame(RoomInfo, {2, 60, 0, 0, 3, 1}));
    // A room of 200 is refused as a whole frame: the time stays 60 rather than 30, and the match
    // count 3 rather than 1.
    Receive(0, Frame(RoomInfo, {200, 30, 0, 1, 1, 0}));
    EXPECT_EQ(session().MaximumPlayerCount(), 2);
    EXPECT_EQ(MatchInfos::matchTime(), 60);
    EXPECT_EQ(Configure::versusMatchCount(), 3);

    const uint8_t kind = ToInt(eCreatureType::Lobster);
    const auto choice = [](uint8_t client, uint8_t stage, uint8_t local, uint8_t creature, uint8_t gadget, uint8_t id) {
        return Frame(UpdateSelector, {client, 1, stage, local, 200, creature, gadget, 0, 255, id, 0, 0, 255});
    };
    // Each choice strays from the valid one sent at the end, through its client, stage, local
    // player, creature, gadget or id. The two VersusStart frames would show themselves by a scene
    // change instead.
    for (const Bytes& bad : {choice(1, 0, 0, kind, 0, 2), choice(0, 99, 0, kind, 0, 1), choice(0, 0, 1, kind, 0, 5),
                             choice(0, 0, 0, 250, 0, 1), choice(0, 0, 0, kind, 250, 1), choice(0, 0, 0, kind, 0, 2),
                             Frame(VersusStart, {99, 0, 0}), Frame(VersusStart, {0, 99, 0})}) {
        Receive(0, bad);
        EXPECT_NE(UISelector::GetCreature(0), eCreatureType::Lobster);
        EXPECT_NE(UISelector::GetCreature(1), eCreatureType::Lobster);
        EXPECT_FALSE(SceneManager::IsSceneChanging());
    }
    // With every field in range the same kind of frame is accepted, so the refusals above were due
    // to their values. The host's creature appears in slot 1, as slot 0 is this device's own
    // player.
    Receive(0, choice(0, 0, 0, kind, 0, 1));
    RunSeconds(0.5f);
    EXPECT_EQ(UISelector::GetCreature(1), eCreatureType::Lobster);
}

TEST_F(MatchProtocol, OnceTheOtherSideIsReadyThisOneHasFortySeconds) {
    using enum UISelector::eSTATE;
    Join();
    // The host's state travels in the ninth byte; the other bytes stay the same from call to call.
    const auto hostIs = [this](UISelector::eSTATE state) {
        const uint8_t zwi = ToInt(eCreatureType::Zwi);
        Receive(0, Frame(UpdateSelector, {0, 1, 0, 0, 0, zwi, 0, 0, static_cast<uint8_t>(state), 1, 0, 0, 255}));
    };
    const UISelector& selector = *Scenes::Find<UISelector>();

    // A host that changes its mind stops the clock, and the next time it is ready the wait starts over.
    EXPECT_FALSE(IsTextVisible("40"));
    hostIs(FINISHED);
    RunSeconds(30);
    EXPECT_TRUE(IsTextVisible("10"));
    hostIs(GADGET_L);
    EXPECT_FALSE(IsTextVisible("10"));
    hostIs(FINISHED);
    // A clock that had resumed at 10 would have run out by now. Started afresh at 40, it still has
    // a second left, and the two seconds that follow carry it past the end.
    RunSeconds(39);
    EXPECT_EQ(selector.GetPlayerState(0), CREATURE_SEL);
    RunSeconds(2);
    EXPECT_EQ(selector.GetPlayerState(0), FINISHED);
}

TEST_F(MatchProtocol, InARoomWhoseCountVariesTheFirstPlayerMayChooseToWatch) {
    Join();
    EXPECT_FALSE(IsTextVisible("Watch"));
    NetworkManagerVosk::variableMode = true;
    RunFrames(2);
    // The label names what pressing it turns to.
    EXPECT_TRUE(IsTextVisible("Watch"));
    const Ref<UIVariable> label = Scenes::Find<UIVariable>();
    const Vector2 centre{label->transform().position().x, label->transform().position().y};
    // The label must come first among the objects at its own centre; anything lying over it would
    // take its place.
    EXPECT_EQ(UiEvents::ObjectsAt(centre).at(0), Ref(&label->object())) << "a finger can press it";
    Scenes::Find<UISelector>()->ToggolePlayerVariable();
    RunFrames(2);
    EXPECT_FALSE(NetworkManagerVosk::CheckPlayerVariableJoin(0));
    EXPECT_TRUE(IsTextVisible("Battle"));
    EXPECT_FALSE(IsTextVisible("Watch"));
}

TEST_F(MatchProtocol, ARankedMatchIsFoughtOnTheLastStageWhateverIsPressed) {
    using enum UISelector::eSTATE;
    Join();
    session().SetSessionType(eSessionType::RankMatch);
    UISelector& selector = *Scenes::Find<UISelector>();
    // The selection was already open when the session became ranked, so it is activated again
    // under the new type.
    selector.OnActive();
    const int last = StageDictionary::Instance()->stageCount() - 1;
    // Press and release each get frames of their own, so the game sees the key go down before it
    // comes up.
    const auto press = [this](Key key) {
        QueueInput(input_events::KeyChanged{key, true});
        RunFrames(3);
        QueueInput(input_events::KeyChanged{key, false});
        RunFrames(3);
    };

    selector.SetPlayerState(0, STAGE);
    // Right must change neither the stage nor the step of the selection; Return then locks in from
    // STAGE with the last stage still chosen.
    press(Key::Right);
    EXPECT_EQ(UISelector::stageIndex(), last);
    EXPECT_EQ(selector.GetPlayerState(0), STAGE);
    press(Key::Return);
    EXPECT_EQ(selector.GetPlayerState(0), FINISHED);
    EXPECT_EQ(UISelector::stageIndex(), last);
}

TEST_F(MatchProtocol, AHostThatLeavesTheSelectionIsReported) {
    Join();
    // With this set, losing the host is reported as a failed rematch.
    NetworkManagerVosk::Rematch = true;
    transport().RaiseDisconnect(0, eDisconnectReason::General);
    RunSeconds(1);
    EXPECT_TRUE(IsTextVisible("The rematch fell through"));
    EXPECT_FALSE(NetworkManager::isOnline());
}

// The parameter is the reason given when client 1 disconnects from this host.
class BrokenRankMatch : public MatchProtocol, public testing::WithParamInterface<eDisconnectReason> {};

TEST_P(BrokenRankMatch, IsWonOnlyByTheOneWhoStayed) {
    Begin({});
    HostWith(1);
    session().SetSessionType(eSessionType::RankMatch);
    transport().RaiseDisconnect(1, GetParam());
    RunSeconds(1);

    // When the opponent left, this side gains a win and reads "Surrendered". When the reason is
    // SelfLeftRoom, no win is counted and the loss of the connection is shown.
    const bool stayed = GetParam() == eDisconnectReason::OpponentLeftRoom;
    EXPECT_EQ(MatchInfos::teamWinCount[0] > 0, stayed);
    EXPECT_TRUE(IsTextVisible(stayed ? "Surrendered" : "The connection was lost"));
}

INSTANTIATE_TEST_SUITE_P(Leaving, BrokenRankMatch,
                         testing::Values(eDisconnectReason::OpponentLeftRoom, eDisconnectReason::SelfLeftRoom));

}  // namespace
}  // namespace zentrox
