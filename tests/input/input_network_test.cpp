/*
 * Puts a prepared record player beside an InputNetwork on one creature and compares the input's
 * answers with the flag that was set. A second test leaves the record player out: the input then
 * reports no action and leaves an arm pose alone, yet still turns the camera toward a rival and
 * locks on.
 */
#include "input/input_network.h"

#include "net/records/record_player.h"
#include "tests/creatures/creature_fixture.h"

namespace zentrox {
namespace {

class PresetRecordPlayer : public RecordPlayer {
public:
    void SetFlag(ActionFlags flag) { _flag = flag; }
};

REGISTER_COMPONENT(PresetRecordPlayer);

/// The answers, put together again as flags.
ActionFlags ActionsOf(InputBase& input) {
    ActionFlags actions{};
    SetFlag(actions, ActionFlags::LeftCraw, input.IsCrawClose(0));
    SetFlag(actions, ActionFlags::RightCraw, input.IsCrawClose(1));
    SetFlag(actions, ActionFlags::PunchingLeft, input.IsPunching(0));
    SetFlag(actions, ActionFlags::PunchingRight, input.IsPunching(1));
    SetFlag(actions, ActionFlags::TriggerLeft, input.IsShoulderTrigger(0));
    SetFlag(actions, ActionFlags::TriggerRight, input.IsShoulderTrigger(1));
    SetFlag(actions, ActionFlags::Dash, input.isDash());
    SetFlag(actions, ActionFlags::Jump, input.isJumping());
    return actions;
}

class InputNetworkTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        const Fighter fighter = Enter(eCreatureType::Zwi);
        // The fighter's own input is destroyed before the network one is added, so the two never
        // answer for the creature side by side.
        DestroyNow(fighter.input);
        input = fighter.body->object().AddComponent<InputNetwork>();
    }

    Ref<InputNetwork> input;
};

TEST_F(InputNetworkTest, RepeatsEachRecordedActionAndNoOther) {
    const Ref<PresetRecordPlayer> player = input->object().AddComponent<PresetRecordPlayer>();
    // This step runs before the loop. Inside the loop no step runs, so each answer has to follow
    // the flag at once.
    RunSteps(1);
    using enum ActionFlags;
    for (const ActionFlags action :
         {LeftCraw, RightCraw, PunchingLeft, PunchingRight, TriggerLeft, TriggerRight, Dash, Jump}) {
        player->SetFlag(action);
        // Comparing the whole set also catches a stray second action.
        EXPECT_EQ(ActionsOf(*input), action);
    }
}

TEST_F(InputNetworkTest, WithoutRecordsItRestsButStillFollowsATarget) {
    Enter(eCreatureType::Zwi, {20, 0, 0}, 0, eTEAM_ID::P1);
    Play(0.2f);
    EXPECT_EQ(ActionsOf(*input), ActionFlags::None);

    // Ones rather than zeros, so that a pose reset to zero would show.
    Vector3 pose = Vector3::one;
    Vector3 cutout;
    bool claw = false;
    input->ArmMotionRatio(0, pose, claw, cutout);
    EXPECT_EQ(pose, Vector3::one);

    EXPECT_GT(input->inputCamRotY(), 0);
    EXPECT_TRUE(input->lockOn());
}

}  // namespace
}  // namespace zentrox
