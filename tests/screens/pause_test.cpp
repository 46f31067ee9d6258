/*
 * Drives the pause menu of a running battle by queued keys and mouse clicks, then reads the result
 * from the clock, the scene, the visible texts and static settings. Queued events need frames to
 * be read, so Press and Click run time after each one and the checks can follow at once.
 */
#include "battle/battle_initializer.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "engine/input/input_queue.h"
#include "engine/ui/ui_inspection.h"
#include "framework/match/match_infos.h"
#include "input/ai/input_ai.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_time_count.h"
#include "tests/battle/battle_fixture.h"

namespace zentrox {
namespace {

class Pause : public BattleTest {
protected:
    void Press(Key key) {
        for (const bool down : {true, false}) {
            QueueInput(input_events::KeyChanged{key, down});
            RunSeconds(0.2f);
        }
    }

    // The words must be on screen, since value() fails on an empty result; part of a label is
    // enough. The pointer moves some frames before the button goes down, so that the press lands
    // on the entry.
    void Click(std::string_view words) {
        QueueInput(input_events::MouseMoved{FindTapPoint(words).value(), {1, 1}});
        RunFrames(3);
        for (const bool down : {true, false}) {
            QueueInput(input_events::MouseButtonChanged{MouseButton::Left, down});
            RunFrames(3);
        }
    }
};

TEST_F(Pause, WaitsForTheFightThenStopsAndResumesIt) {
    Enter({.seconds = 90});
    RunSeconds(1);
    // One second after entering, the fight has not begun yet, and Escape must open nothing.
    Press(Key::Escape);
    EXPECT_FALSE(UIPause::IsPaused());

    AwaitFight();
    // The three ways out: the first entry, the pause button again, and the cancel button.
    for (const Key resume : {Key::Return, Key::Escape, Key::Backspace}) {
        Press(Key::Escape);
        ASSERT_TRUE(IsTextVisible("Resume"));
        const int step = Time::stepCount();
        const float left = UITimeCount::Instance()->timeUpdateTime();
        RunSeconds(2);
        EXPECT_EQ(Time::stepCount(), step);
        EXPECT_EQ(UITimeCount::Instance()->timeUpdateTime(), left);

        // Press runs 0.2 seconds after each change of the key, so the clock has already fallen
        // below its paused value when it is compared.
        Press(resume);
        ASSERT_FALSE(UIPause::IsPaused());
        EXPECT_FLOAT_EQ(Time::scale(), 0.8f);
        EXPECT_LT(UITimeCount::Instance()->timeUpdateTime(), left);
    }
}

TEST_F(Pause, RetryStartsTheRoundAgainAndRetreatLeavesIt) {
    Begin({});
    fighter(0).SetDamageCount(40);
    Press(Key::Escape);
    // Two steps down from the first entry reach the retry. The damage of 40 set above gives the
    // new round something to wipe out.
    Press(Key::Down);
    Press(Key::Down);
    Press(Key::Return);
    ASSERT_EQ(AwaitScene(), kStage);
    AwaitFight();
    EXPECT_EQ(fighter(0).damageInt(), 0);

    Press(Key::Escape);
    Click("Retreat");
    EXPECT_EQ(AwaitScene(), kSelector);
    EXPECT_EQ(MatchInfos::allWinCount(), 0);
    EXPECT_FLOAT_EQ(Time::scale(), 1);
}

TEST_F(Pause, TheSettingsOpenOverTheMenuAndCloseWithIt) {
    Begin({});
    Press(Key::Escape);
    Click("Settings");
    RunSeconds(0.5f);
    EXPECT_TRUE(UIPause::Instance()->configureMode());
    EXPECT_FALSE(FindTapPoint("Retreat"));

    Press(Key::Backspace);
    EXPECT_FALSE(UIPause::Instance()->configureMode());
    ASSERT_TRUE(UIPause::IsPaused());

    // Return opens the settings again without a move, because the selection is still on their
    // entry. Escape then closes settings and menu together, where Backspace closed only the
    // settings.
    Press(Key::Return);
    ASSERT_TRUE(UIPause::Instance()->configureMode());
    Press(Key::Escape);
    EXPECT_FALSE(UIPause::Instance()->configureMode());
    EXPECT_FLOAT_EQ(Time::scale(), 0.8f);
}

TEST_F(Pause, SelfDestructLosesTheRoundAndTheMenuThenStaysShut) {
    Begin({});
    Press(Key::Escape);
    Click("Self-destruct");
    EXPECT_THAT(TextsOf(0), testing::Contains("You lose"));
    Press(Key::Escape);
    EXPECT_FALSE(UIPause::IsPaused());
    EXPECT_EQ(AwaitScene(), kSelector);
}

TEST_F(Pause, SparringWithThePartnerTheLastEntrySetsItsBehaviourInTurn) {
    Begin({});
    BattleInitializer::battleMode = BattleInitializer::BattleMode::PRACTICE;
    CreatureSpawnerPractice::opponentIsParter = true;
    // A known start for the cycle below: NORMAL, then STOP, GUARD and NORMAL again.
    InputAi::practiceAiMode = InputAi::PracticeAiMode::NORMAL;
    Press(Key::Escape);
    ASSERT_TRUE(IsTextVisible("CPU:Fight"));
    EXPECT_FALSE(IsTextVisible("Self-destruct"));
    for (const auto& [mode, text] : {std::pair{InputAi::PracticeAiMode::STOP, "CPU:Stand still"},
                                     std::pair{InputAi::PracticeAiMode::GUARD, "CPU:Guard"},
                                     std::pair{InputAi::PracticeAiMode::NORMAL, "CPU:Fight"}}) {
        Click("CPU:");
        EXPECT_EQ(InputAi::practiceAiMode, mode);
        EXPECT_TRUE(IsTextVisible(text)) << text;
        EXPECT_TRUE(UIPause::IsPaused());
    }
    EXPECT_TRUE(FindTextFaults().empty());
    CreatureSpawnerPractice::opponentIsParter = false;
}

}  // namespace
}  // namespace zentrox
