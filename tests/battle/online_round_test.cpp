#include "framework/match/match_infos.h"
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
        Receive(kHost, Frame(eMsgTypeVelquor::AssinId, {1, 0}));
    }
};

TEST_F(OnlineRound, TheHostBroadcastsItsClockUntilTheTimeIsUp) {
    session().StartHost("room", {}, eGameMode::Versus, false, true, "");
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
    fighter(1).KillForce();
    Receive(kOtherClient, Frame(eMsgTypeVosk::Winner, {0, 0}));
    Receive(kOtherClient, Frame(eMsgTypeVosk::TimeUp));
    Receive(kHost, Frame(eMsgTypeVosk::Winner, {7, 0}));
    Receive(kHost, Frame(eMsgTypeVosk::Winner, {0, 200}));
    EXPECT_FALSE(battle().isFinished());

    Receive(kHost, Frame(eMsgTypeVosk::Winner, {0, 0}));
    Receive(kHost, Frame(eMsgTypeVosk::Winner, {0, 0}));
    EXPECT_TRUE(battle().isFinished());
    EXPECT_EQ(MatchInfos::allWinCount(), 1);
}

}  // namespace
}  // namespace zentrox
