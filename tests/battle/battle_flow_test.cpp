/*
 * Plays versus matches from the ready sign to the scene that follows, and checks the time scale,
 * the HUD texts, the result panel and the win counts on the way. A test begins a match with its
 * rules, forces an outcome by killing, warping or turning over fighters or by letting time run
 * out, and then awaits the next scene. That is the ring again while the match is undecided, and
 * the selector once a team has its wins. Clock values given to TimeUpdate are in steps, 50 to a
 * second.
 */
#include "battle/stage/center_of_stage.h"
#include "engine/animation/animator.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_inspection.h"
#include "framework/match/match_infos.h"
#include "framework/math/vector_extensions.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "input/ai/vosk_ai.h"
#include "screens/battle/ui_ready.h"
#include "screens/battle/ui_time_count.h"
#include "screens/results/ui_versus_result.h"
#include "tests/battle/battle_fixture.h"

namespace zentrox {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

using BattleFlow = BattleTest;

/// The result panel's verdict for each side, and how many of its fighters' portraits it points out.
struct ResultPanel {
    std::array<std::string, 2> verdicts;
    int highlighted = 0;
};

// Without a panel on screen the verdicts stay empty and the count 0, so comparisons fail instead
// of reading a missing object.
ResultPanel ShownResult() {
    ResultPanel shown;
    const Ref<UIVersusResult> panel = UIVersusResult::shown();
    if (!panel) {
        return shown;
    }
    for (int side = 0; side < 2; ++side) {
        const std::string verdict = "Side" + std::to_string(side) + "/Verdict" + std::to_string(side);
        shown.verdicts[side] = panel->transform().Find(verdict)->GetComponent<Text>()->text();
    }
    for (const Ref<Animator>& animator : panel->GetComponentsInChildren<Animator>()) {
        // The comparison adds 1 for each animator that is both a portrait and in the highlighted
        // state.
        shown.highlighted += animator->object().name() == "Portrait" && animator->IsInState("Highlighted");
    }
    return shown;
}

TEST_F(BattleFlow, OpensWithThreeSlowSecondsThatCostNoMatchTime) {
    Enter({.seconds = 90});
    int slowFrames = 0;
    // Enter stops at the first frame of the sign, so the count covers the whole ready time. The
    // bound of 600 ends the loop if the mode never changes.
    for (; battle().timeScaleMode() == eTimeScaleMode::Ready && slowFrames < 600; ++slowFrames) {
        ASSERT_FLOAT_EQ(Time::scale(), 0.1f);
        ASSERT_FLOAT_EQ(UITimeCount::Instance()->timeUpdateTime(), 90);
        if (slowFrames == 90) {
            EXPECT_TRUE(IsTextVisible("Ready"));
        }
        RunFrames(1);
    }
    EXPECT_NEAR(slowFrames, 3 * Time::kFramesPerSecond, 3);
    EXPECT_FLOAT_EQ(Time::scale(), 0.8f);
    EXPECT_TRUE(IsTextVisible("Go!"));

    AwaitFight();
    EXPECT_FALSE(UIReady::Instance()->isShown());
    RunSteps(5);
    EXPECT_TRUE(IsTextVisible("89"));
}

TEST_F(BattleFlow, ACreatureLeftOnItsBackIsCountedOut) {
    Begin({});
    const std::string hint = "Flail your arms to get up!";
    TurnOver(fighter(1));
    RunFrames(2);
    EXPECT_THAT(TextsOf(0), Contains("3"));
    EXPECT_THAT(TextsOf(1), Contains("3"));
    EXPECT_THAT(TextsOf(1), Not(Contains(hint)));

    // Below 1.9 the count is shown rounded up, as 2. By then the hint has appeared, but only for
    // the creature lying down.
    ASSERT_TRUE(RunUntil([] { return fighter(1).downTime() < 1.9f; }));
    EXPECT_THAT(TextsOf(1), testing::IsSupersetOf({hint, std::string("2")}));
    EXPECT_THAT(TextsOf(0), Not(Contains(hint)));

    ASSERT_TRUE(RunUntil([] { return battle().isFinished(); }));
    EXPECT_THAT(TextsOf(0), Contains("You win!"));
    EXPECT_THAT(TextsOf(1), Contains("You lose"));
    EXPECT_EQ(AwaitScene(), kSelector);
    EXPECT_FLOAT_EQ(Time::scale(), 1);
}

TEST_F(BattleFlow, ATwoWinMatchPlaysItsRoundsAndReturnsToTheSelection) {
    Enter({.wins = 2});
    RunSeconds(1);
    EXPECT_TRUE(IsTextVisible("Round 1"));
    AwaitFight();
    fighter(1).WarpPosition({80, 5, 0});
    ASSERT_TRUE(RunUntil([] { return battle().isFinished(); }));
    EXPECT_THAT(TextsOf(0), Contains("Ring out"));
    ASSERT_EQ(AwaitScene(), kStage);

    RunSeconds(1);
    EXPECT_TRUE(IsTextVisible("Round 2"));
    AwaitFight();
    // Both are killed before another frame runs, so neither team outlives the other and the round
    // is a draw.
    fighter(0).Kill();
    fighter(1).Kill();
    RunFrames(2);
    EXPECT_THAT(TextsOf(0), Contains("Draw"));
    ASSERT_EQ(AwaitScene(), kStage);
    // The counts are the wins of the two teams and then the draws. A draw brings nobody closer to
    // two wins, which is why this match takes four rounds.
    EXPECT_THAT(MatchInfos::teamWinCount, ElementsAre(1, 0, 1));

    RunSeconds(1);
    EXPECT_TRUE(IsTextVisible("Round 3"));
    AwaitFight();
    fighter(0).Kill();
    RunFrames(2);
    EXPECT_THAT(TextsOf(0), Contains("K.O."));
    ASSERT_EQ(AwaitScene(), kStage);

    AwaitFight();
    fighter(1).Kill();
    RunFrames(2);
    EXPECT_THAT(TextsOf(0), Contains("You win!"));
    EXPECT_EQ(AwaitScene(), kSelector);
    EXPECT_THAT(MatchInfos::teamWinCount, ElementsAre(2, 1, 1));
}

TEST_F(BattleFlow, ATeamFightsOnUntilItsLastMemberIsOut) {
    Begin({.fighters = 4});
    fighter(1).Kill();
    RunSeconds(1);
    EXPECT_FALSE(battle().isFinished());

    fighter(3).Kill();
    RunFrames(2);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_THAT(TextsOf(slot), Contains(slot % 2 == 0 ? "You win!" : "You lose"));
    }
}

TEST_F(BattleFlow, AtTimeUpLessDamageWinsAndEqualDamageIsPlayedAgain) {
    // Sets the damage first and then lets the clock run out. The slowed time comes to a full stop
    // afterwards, and the result panel is read in that state, before AwaitScene moves on.
    const auto runOut = [this](float damage0, float damage1) {
        fighter(0).SetDamageCount(damage0);
        fighter(1).SetDamageCount(damage1);
        ASSERT_TRUE(RunUntil([] { return battle().isTimeup(); }));
        RunFrames(2);
        EXPECT_FLOAT_EQ(Time::scale(), 0.2f);
        EXPECT_THAT(TextsOf(0), Contains("Time up"));
        RunSeconds(3.1f);
        EXPECT_FLOAT_EQ(Time::scale(), 0);
    };

    Begin({.seconds = 2});
    runOut(50.5f, 50.5f);
    EXPECT_THAT(TextsOf(0), Contains("Draw"));
    EXPECT_THAT(ShownResult().verdicts, ElementsAre("Draw", "Draw"));
    EXPECT_EQ(ShownResult().highlighted, 0);
    ASSERT_EQ(AwaitScene(), kStage);

    AwaitFight();
    runOut(120, 80);
    EXPECT_THAT(TextsOf(0), Contains("You lose"));
    EXPECT_THAT(TextsOf(1), Contains("You win!"));
    // The damage decided it, on every fighter's row.
    EXPECT_THAT(ShownResult().verdicts, ElementsAre("Lose", "Win"));
    EXPECT_EQ(ShownResult().highlighted, 2);
    EXPECT_EQ(AwaitScene(), kSelector);
    EXPECT_THAT(MatchInfos::teamWinCount, ElementsAre(0, 1, 1));
}

TEST_F(BattleFlow, TheClockNeverRunsBackwardsOnScreen) {
    Begin({.seconds = 90});
    UITimeCount& clock = *UITimeCount::Instance();
    clock.TimeUpdate(4300);
    RunFrames(1);
    // The second value puts the clock forward, from 86 to 87.6 seconds. After 100 steps 4280
    // remain, or 85.6 seconds, shown as 86; counting on from 4300 would show 84. Another 32 steps
    // leave 4248, or 84.96, shown as 85.
    clock.TimeUpdate(4380);
    RunSteps(100);
    EXPECT_TRUE(IsTextVisible("86"));
    RunSteps(32);
    EXPECT_TRUE(IsTextVisible("85"));

    // Far more seconds than are left, so the clock must finish rather than go below zero.
    clock.ReduceTime(1000);
    RunSteps(2);
    EXPECT_TRUE(clock.isFinished());
    EXPECT_EQ(UITimeCount::timeToString(305), "5:05");
}

// The photo mode hides the clock while an online host's match runs on: the time must not stand still with it.
TEST_F(BattleFlow, AHiddenClockKeepsCounting) {
    Begin({.seconds = 90});
    UITimeCount& clock = *UITimeCount::Instance();
    const float before = clock.timeUpdateTime();
    clock.SetVisible(false);
    RunSteps(100);
    EXPECT_FALSE(IsTextVisible(std::to_string(CeilToInt(before))));
    EXPECT_NEAR(clock.timeUpdateTime(), before - 100 * Time::kStepSeconds, 1e-3f);

    clock.SetVisible(true);
    RunFrames(1);
    EXPECT_TRUE(IsTextVisible(std::to_string(CeilToInt(clock.timeUpdateTime()))));
    clock.ResetTimer();
    RunSteps(10);
    EXPECT_FALSE(clock.isVisible());
    EXPECT_EQ(clock.timeUpdateTime(), 0) << "a reset clock stops";
}

TEST_F(BattleFlow, TheZoneClosesInAndHurtsWhoeverIsOutside) {
    Configure::SetVersusZone(true);
    Begin({.seconds = 180});
    const CenterOfStage& stage = *CenterOfStage::Instance();
    // Sets the clock as well as reading the radius, so the last call decides how much time is left
    // for the steps that follow.
    const auto radiusWith = [&](int secondsLeft) {
        UITimeCount::Instance()->TimeUpdate(secondsLeft * 50);
        return stage.zoneCurrentRad();
    };
    const float narrowest = radiusWith(0);
    EXPECT_EQ(radiusWith(151), kMaxFloat);
    EXPECT_FLOAT_EQ(radiusWith(150), stage.zoneRadius());
    // Half of the 150 seconds leaves a quarter of the way to go, not half: 0.5 squared is 0.25, so
    // the zone closes fastest at first.
    EXPECT_FLOAT_EQ(radiusWith(75), Lerp(narrowest, stage.zoneRadius(), 0.25f));

    // Fighter 0 is put 6 outside the zone as it is with 20 seconds left, and made kinematic so
    // that it stays there. The zone only shrinks during the steps below, so it remains outside.
    fighter(0).WarpPosition({radiusWith(20) + 6, fighter(0).cachedPos().y, 0});
    fighter(1).WarpPosition({0, fighter(1).cachedPos().y, 0});
    fighter(0).SetKinematic(true);
    RunSteps(10);
    const float before = fighter(0).damageCount();
    RunSteps(100);
    // 100 steps are two seconds, so being outside costs 5 damage a second.
    EXPECT_NEAR(fighter(0).damageCount() - before, 10, 0.2f);
    EXPECT_EQ(fighter(1).damageInt(), 0);
    EXPECT_THAT(TextsOf(0), Contains("Get back into the zone!"));
    EXPECT_THAT(TextsOf(1), Not(Contains("Get back into the zone!")));

    // The one outside heads for the middle of the stage, whoever it is fighting.
    fighter(1).WarpPosition({4, fighter(1).cachedPos().y, 4});
    // With fighter 1 moved off x = 0, z = 0, heading for the opponent and heading for the middle
    // give different targets.
    RunSteps(2);
    VoskAi& outsider = *fighter(0).voskAi();
    ASSERT_EQ(outsider.targetBody(), &fighter(1));
    const Vector3 middle = stage.centerOfStage();
    EXPECT_THAT(XZVector(outsider.targetGroundPosition()), IsNear(XZVector(middle)));
    EXPECT_THAT(fighter(1).voskAi()->targetGroundPosition(), IsNear(fighter(0).groundPoint(), 0.01f));

    // A match of 30 seconds has no zone at all, even when its clock stands at 0.
    MatchInfos::SetMatchTime(30);
    EXPECT_EQ(radiusWith(0), kMaxFloat);
}

}  // namespace
}  // namespace zentrox
