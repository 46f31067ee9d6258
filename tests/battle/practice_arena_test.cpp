/*
 * Checks that a lone player's hyper button in practice takes two separate presses: one to fill the
 * gauge, one to enter hyper mode.
 */
#include "battle/battle_initializer.h"
#include "creatures/body/hyper_mode.h"
#include "engine/input/input_queue.h"
#include "tests/battle/battle_fixture.h"

namespace zentrox {
namespace {

using namespace input_events;

/// The practice arena on the ring, played from the keyboard, whose R is the hyper button.
class PracticeArenaTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The mode is a static, set before the test calls Begin to start the round.
        BattleInitializer::battleMode = BattleInitializer::BattleMode::PRACTICE;
    }

    // The key is held for three frames and then released for three, so a second call counts as a
    // new press.
    void PressHyper() {
        QueueInput(KeyChanged{Key::R, true});
        RunFrames(3);
        QueueInput(KeyChanged{Key::R, false});
        RunFrames(3);
    }
};

TEST_F(PracticeArenaTest, ALonePlayersHyperButtonFillsTheGaugeWithoutGoingOnIntoHyperMode) {
    Begin({.fighters = 2, .players = 1});
    const Ref<HyperMode> hyper = fighter(0).hyperMode();
    ASSERT_TRUE(hyper);
    ASSERT_EQ(hyper->state(), HyperMode::eSTATE::NORMAL);
    PressHyper();
    // Thirty frames with the key up show that the state rests at READY and does not run on into
    // hyper mode.
    RunFrames(30);
    EXPECT_EQ(hyper->state(), HyperMode::eSTATE::READY);
    PressHyper();
    EXPECT_TRUE(RunUntil([&] { return fighter(0).isHyper(); }, 1)) << "the next press enters hyper mode";
}

}  // namespace
}  // namespace zentrox
