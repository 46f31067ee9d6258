/*
 * Checks how host and clients agree on the clock, the winner and the pace of broadcasts. SetUp
 * begins a local round and then gives the session a scripted transport, through which a test
 * speaks for the other peers and reads what this one sent. A test then takes a side, with
 * StartHost as the host or with Join as a client.
 */
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "net/network_manager_for_objects.h"
#include "online/match_messages.h"
#include "screens/battle/ui_time_count.h"
#include "tests/battle/battle_fixture.h"
#include "tests/net/session_fixture.h"

namespace zentrox {
namespace {

/// A round that is under way, in a session whose other peers are played by the test.
class OnlineRound : public BattleTest {
protected:
    static constexpr int kHost = 0;
    static constexpr int kOtherClient = 2;

    void SetUp() override {
        BattleTest::SetUp();
        Begin({.wins = 3, .seconds = 90});
        // The transport is swapped before the session starts as host or client. The cast in
        // transport() relies on this type being in place.
        session().UseTransport(std::make_unique<ScriptedTransport>());
    }

    static NetworkManager& session() { return *NetworkManager::Instance(); }
    static ScriptedTransport& transport() { return static_cast<ScriptedTransport&>(session().network()); }

    void Receive(int sender, const Bytes& frame) {
        transport().Deliver(sender, frame);
        RunFrames(2);
    }

    void Join() {
        session().StartClient(MatchUser{}, {});
        // The host's frame assigns this peer the id 1, between the host's 0 and the other client's
        // 2.
        Receive(kHost, Frame(eMsgTypeVelquor::AssinId, {1, 0}));
    }
};

TEST_F(OnlineRound, TheHostBroadcastsItsClockUntilTheTimeIsUp) {
    session().StartHost("room", {}, eGameMode::Versus, false, true, "");
    // Starting at 130 lets the clock run past 120 and 60 on its way to 0. The frames expected
    // below may come in any order and among others.
    UITimeCount::Instance()->TimeUpdate(130);
    ASSERT_TRUE(RunUntil([] { return battle().isTimeup(); }));
    RunFrames(2);

    EXPECT_THAT(transport().FramesTo(ScriptedTransport::kEveryone),
                testing::IsSupersetOf({Frame(eMsgTypeVosk::TimeUpdate, {120, 0, 0, 0}),
                                       Frame(eMsgTypeVosk::TimeUpdate, {60, 0, 0, 0}),
                                       Frame(eMsgTypeVosk::TimeUpdate, {0, 0, 0, 0}), Frame(eMsgTypeVosk::TimeUp)}));
}

TEST_F(OnlineRound, AClientTakesOneSoundDecisionFromTheHostAlone) {
    Join();
    // The opponent is already out, yet the client must not finish the round by itself. It also
    // ignores the other client's messages and the host's out-of-range values 7 and 200.
    fighter(1).KillForce();
    Receive(kOtherClient, Frame(eMsgTypeVosk::Winner, {0, 0}));
    Receive(kOtherClient, Frame(eMsgTypeVosk::TimeUp));
    Receive(kHost, Frame(eMsgTypeVosk::Winner, {7, 0}));
    Receive(kHost, Frame(eMsgTypeVosk::Winner, {0, 200}));
    EXPECT_FALSE(battle().isFinished());

    Receive(kHost, Frame(eMsgTypeVosk::Winner, {0, 0}));
    // The repeated decision must not count again, so the win total stays at 1.
    Receive(kHost, Frame(eMsgTypeVosk::Winner, {0, 0}));
    EXPECT_TRUE(battle().isFinished());
    EXPECT_EQ(MatchInfos::allWinCount(), 1);
}

TEST_F(OnlineRound, AFallTogetherIsADrawOnEveryPeer) {
    session().StartHost("room", {}, eGameMode::Versus, false, true, "");
    // Both fall before another frame runs, so neither counts as first. The draw goes out with 255
    // in the place of the winning team.
    fighter(0).Kill();
    fighter(1).Kill();
    RunFrames(2);
    EXPECT_THAT(transport().FramesTo(ScriptedTransport::kEveryone),
                testing::Contains(Frame(eMsgTypeVosk::Winner, {255, 0})));
    EXPECT_THAT(TextsOf(0), testing::Contains("Draw"));
}

TEST_F(OnlineRound, AClientOnTheOtherSideTakesTheHostsWinAsItsOwnLoss) {
    Join();
    PlayerInfos::SetNetworkTeam(eTEAM_ID::P1);
    std::vector<eTEAM_ID> decisions;
    int losses = 0;
    battle().onDecision.Subscribe(this, [&](eTEAM_ID winner) { decisions.push_back(winner); });
    battle().beforeOnLose.Subscribe(this, [&] { ++losses; });

    // The host names team 0, but this peer plays for P1 and sees its own side as P0. The winner is
    // therefore turned round to P1, the opponent, and the loss is counted locally.
    Receive(kHost, Frame(eMsgTypeVosk::Winner, {0, 0}));
    EXPECT_THAT(decisions, testing::ElementsAre(eTEAM_ID::P1));
    EXPECT_EQ(losses, 1);
    EXPECT_THAT(TextsOf(0), testing::Contains("K.O."));
    EXPECT_THAT(MatchInfos::teamWinCount, testing::ElementsAre(0, 1, 0));
}

// The host slows its clock broadcast as the round trips of its clients grow less steady, not as they grow longer.
TEST_F(OnlineRound, TheHostSpacesItsClockByHowFarRoundTripsStrayFromTheBest) {
    session().StartHost("room", {}, eGameMode::Versus, false, true, "");
    const auto interval = [] { return NetworkManagerForObjects::Instance()->networkIntervalMultiply(); };
    EXPECT_EQ(battle().MaxNetworkDelay(), 0);
    // The value is the latest trip less the best one: 0.3 - 0.2 = 0.1. The negative trip is
    // ignored; taken as the best and latest, it would give 0.
    for (const float trip : {0.5f, 0.2f, 0.3f, -0.4f}) {
        battle().SetNetworkDelay(2, trip);
    }
    EXPECT_FLOAT_EQ(battle().MaxNetworkDelay(), 0.1f);
    // The interval is twice the delay, held between 1 and 3: 0.1 gives 0.2, raised to 1.
    EXPECT_FLOAT_EQ(interval(), 1);

    // A client's first trip is also its best, so it strays by 0. At 2.1 it strays by 1.2, for an
    // interval of 2.4; at 4 it strays by 3.1, and 6.2 is cut to 3.
    battle().SetNetworkDelay(3, 0.9f);
    EXPECT_FLOAT_EQ(battle().MaxNetworkDelay(), 0.1f) << "a steady slow client";
    battle().SetNetworkDelay(3, 2.1f);
    EXPECT_FLOAT_EQ(battle().MaxNetworkDelay(), 1.2f);
    EXPECT_FLOAT_EQ(interval(), 2.4f);
    battle().SetNetworkDelay(3, 4);
    EXPECT_FLOAT_EQ(interval(), 3);
}

}  // namespace
}  // namespace zentrox
