/*
 * Plays short fights and measures how a computer fighter targets, turns, punches, guards, grabs,
 * walks and recovers. Each test enters the computer with certain flags and a level, adds an enemy
 * that stays passive unless its input is set, and then polls a condition while time runs. Tests
 * that compare several settings in one scene destroy their fighters after each round, because a
 * leftover enemy would be a target in the next. A check that something doesn't happen waits out
 * its whole time limit.
 */
#include "battle/battle_initializer.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/hyper_mode.h"
#include "input/ai/input_human_ai.h"
#include "tests/input/ai/computer_fixture.h"

namespace zentrox {
namespace {

TEST_F(ComputerTest, TargetsTheNearestEnemyUnlessOneIsForced) {
    EnterComputer();
    const Fighter far = EnterEnemy({0, 0, 60});
    const Fighter near = EnterEnemy({30, 0, 0});
    Play(0.7f);
    EXPECT_EQ(ai->targetBody(), near.body);

    // With the nearer enemy at 30 dead, one step is enough to move on to the one at 60.
    near.body->Kill();
    RunSteps(1);
    EXPECT_EQ(ai->targetBody(), far.body);

    // A forced target holds even though this body was killed above. Passing null gives the choice
    // back to the computer.
    ai->SetTargetBody(near.body);
    Play(1);
    EXPECT_EQ(ai->targetBody(), near.body);

    ai->SetTargetBody(nullptr);
    RunSteps(1);
    EXPECT_EQ(ai->targetBody(), far.body);
}

TEST_F(ComputerTest, ACameraLocksOnToATargetNearTheMiddleOfItsView) {
    EnterComputer();
    // Puts the enemy 20 units away, 30 degrees to the right of straight ahead.
    EnterEnemy(Quaternion::Euler(0, 30, 0) * Vector3::forward * 20);
    RunSteps(2);
    Transform& eye = Spawn("{}")->transform();
    // The angle is that of the eye, not the distance from the target. At 0 and at 60 degrees the
    // target is 30 degrees off and is locked on to; at -10 and at 70 it is 40 degrees off and
    // isn't.
    const auto lookingAside = [&](float degrees) {
        eye.SetRotation(Quaternion::Euler(0, degrees, 0));
        return ai->CheckLockon(eye);
    };

    EXPECT_TRUE(lookingAside(-60)) << "the first look locks on from any angle";
    // The same angle as before now fails, so the first call has changed what the computer
    // remembers. The order of these checks matters.
    EXPECT_FALSE(lookingAside(-60));
    EXPECT_FALSE(lookingAside(-10));
    EXPECT_TRUE(lookingAside(0));
    EXPECT_TRUE(lookingAside(60));
    EXPECT_FALSE(lookingAside(70));

    // The target lies 30 degrees to the right of the creature: a turn to the left may lose it.
    constexpr float kNarrow = 25 * kDegToRad;
    constexpr float kWide = 35 * kDegToRad;
    // The target at 30 degrees is outside the narrow 25 and inside the wide 35. Outside the angle
    // only a turn towards it, here 1 for right, keeps the lock; inside, the direction doesn't
    // matter.
    EXPECT_FALSE(ai->CheckLockon(-1, kNarrow));
    EXPECT_TRUE(ai->CheckLockon(1, kNarrow));
    EXPECT_TRUE(ai->CheckLockon(-1, kWide));
}

TEST_F(ComputerTest, CarriesOnWhenItsTargetIsRemovedInMidFight) {
    EnterComputer(AI_FLAGS::Guard | AI_FLAGS::ScissorEnable);
    const Fighter enemy = EnterEnemy({0, 0, 9});
    ASSERT_TRUE(PlayUntilHurt(enemy, 15));

    Destroy(enemy.body->object());
    // Time for the removal to take effect and for the computer to think again with its target
    // gone. Its camera input must then be at rest instead of keeping the last turn.
    Play(2);
    EXPECT_FALSE(ai->targetBodyExist());
    EXPECT_EQ(input->inputCamRotY(), 0);
    EXPECT_FALSE(input->lockOn());
}

TEST_F(ComputerTest, TurnsToAnEnemyBehindItClosesInAndKnocksItOut) {
    EnterComputer();
    // About 158 degrees from the direction in which the computer starts out, and some 27 units
    // away, so it has to both turn and approach.
    const Fighter enemy = EnterEnemy({10, 0, -25});
    ASSERT_TRUE(PlayUntilHurt(enemy, 20));
    EXPECT_FALSE(ai->outOfAngle());
    EXPECT_TRUE(PlayUntil([&] { return enemy.body->isDead(); }, 120));
}

TEST_F(ComputerTest, RestsBetweenPunchesForAsLongAsItsLevelAsks) {
    EnterComputer();
    const Fighter enemy = EnterEnemy({0, 0, 9});
    const auto windsUp = [&] {
        return ai->GetArmState(0) == eARMSTATE::PreparePunch || ai->GetArmState(1) == eARMSTATE::PreparePunch;
    };

    for (const auto [level, rest] : {std::pair{-1, 4.0f}, {0, 3.0f}, {1, 3.0f}, {2, 1.5f}, {5, 0.6f}}) {
        SCOPED_TRACE(level);
        ai->SetAiLevel(level);
        // Clears the damage of the round before, so that the enemy lasts through all five levels.
        enemy.body->SetDamageCount(0);
        ASSERT_TRUE(RunUntil(windsUp));
        // The rest is counted from the moment when no arm winds up any more, which is when the
        // punch goes out. It ends as soon as either arm is ready or winds up again. At level 2,
        // for instance, that must take between 1.4 and 1.6 seconds.
        ASSERT_TRUE(RunUntil(std::not_fn(windsUp)));
        const float struck = Time::now();
        ASSERT_TRUE(RunUntil([&] { return windsUp() || ai->isAnyReadyToPunch(); }));
        EXPECT_NEAR(Time::now() - struck, rest, 0.1f);
    }
}

TEST_F(ComputerTest, SwingsItsArmOutBeforeAPunchUnlessItStrikesAtOnce) {
    // The frames of the longest wind-up in ten seconds of fighting.
    const auto longestWindUp = [this](AI_FLAGS flags) {
        EnterComputer(flags);
        const Fighter enemy = EnterEnemy({0, 0, 9});
        std::array<int, 2> frames{};
        int longest = 0;
        for (int frame = 0; frame < 10 * Time::kFramesPerSecond; ++frame) {
            RunFrames(1);
            for (int arm = 0; arm < 2; ++arm) {
                // Counts frames in a row for each arm and falls back to 0 when the arm leaves the
                // state. Three frames of winding up, one of punching and two more of winding up
                // give a longest of 3.
                frames[arm] = ai->GetArmState(arm) == eARMSTATE::PreparePunch ? frames[arm] + 1 : 0;
                longest = std::max(longest, frames[arm]);
            }
        }
        DestroyNow(self.body->object());
        DestroyNow(enemy.body->object());
        return longest;
    };
    EXPECT_EQ(longestWindUp(AI_FLAGS::PunchImmidiate), 1);
    EXPECT_GT(longestWindUp(AI_FLAGS::None), 5);
}

TEST_F(ComputerTest, GuardsAgainstPunchesOnlyWhenItKnowsHow) {
    EnterComputer(AI_FLAGS::None, -20);
    const Fighter enemy = EnterEnemy({0, 0, 12});
    const auto guardsAgainstFlurry = [&] {
        return PlayUntil(
            [&] {
                for (const int arm : {0, 1}) {
                    // Presses punch only while that arm can punch and lets go otherwise, so each
                    // arm strikes again and again. This has to be redone at each poll, since
                    // nothing else drives the enemy.
                    enemy.input->arms[arm].punches = enemy.arms->armSettings(arm).canPunch();
                }
                return self.arms->IsGuarding(0) || self.arms->IsGuarding(1);
            },
            4);
    };
    Play(1);
    EXPECT_FALSE(guardsAgainstFlurry());

    ai->SetFlags(AI_FLAGS::Guard);
    EXPECT_TRUE(guardsAgainstFlurry());

    // Empties the enemy's input. Otherwise the last values set by the flurry would stay pressed
    // and the guard might rightly stay up.
    enemy.input->arms = {};
    EXPECT_TRUE(PlayUntil([&] { return !self.arms->IsGuarding(0) && !self.arms->IsGuarding(1); }, 3));
}

TEST_F(ComputerTest, GrabsWhatComesBetweenItsJawsAndHoldsOnUntilTornAway) {
    EnterComputer(AI_FLAGS::ScissorEnable | AI_FLAGS::ScissorContinuation);
    const Fighter enemy = EnterEnemy({0, 0, 9});
    const auto holds = [&] {
        // Asking also heals the enemy, so it isn't knocked out by the punches that come before a
        // grab or during it.
        enemy.body->SetDamageCount(0);
        return self.arms->GetAttackSensorScissor(0)->catching() || self.arms->GetAttackSensorScissor(1)->catching();
    };
    ASSERT_TRUE(PlayUntil(holds, 60));

    const Vector3 apart = (enemy.position() - self.position()).normalized() * 12;
    const auto isTornAway = [&] {
        // Pushes both bodies apart at 12 units a second each, 24 between them, and does so at
        // every poll, because the grip and friction would soon use up a single push.
        self.body->mainRigidbody()->SetVelocity(-apart);
        enemy.body->mainRigidbody()->SetVelocity(apart);
        return !holds();
    };
    EXPECT_TRUE(PlayUntil(isTornAway, 0.5f));
}

TEST_F(ComputerTest, StrugglesOffItsBackUntilItHasBeenDownTooOften) {
    EnterComputer(AI_FLAGS::StruggleWhieDown);
    // Allows one struggle. The first fall is answered with punches and the computer gets up again;
    // in the second it lies still until it is dead.
    ai->SetStruggleCount(1);
    Play(2);

    TurnOver(self);
    ASSERT_TRUE(self.body->isLoserCounting());
    EXPECT_TRUE(PlayUntil([&] { return self.arms->IsAnyArmPunching(); }, 1));
    ASSERT_TRUE(PlayUntil([&] { return self.body->isAliveNormal(); }, 6));

    TurnOver(self);
    EXPECT_FALSE(PlayUntil([&] { return self.arms->IsAnyArmPunching(); }, 1));
    EXPECT_TRUE(PlayUntil([&] { return self.body->isDead(); }, 6));
}

TEST_F(ComputerTest, WalksRoundAnObstacle) {
    // The wall is 30 wide and stands at z 14, squarely between the computer at the origin and the
    // enemy at z 30, so the straight way is shut.
    AddScenery("Wall", {0, 5, 14}, {30, 10, 2});
    EnterComputer();
    const Fighter enemy = EnterEnemy({0, 0, 30});
    EXPECT_TRUE(PlayUntilHurt(enemy, 40));
}

TEST_F(ComputerTest, GoesToAFallenAllyAndThenFightsAgain) {
    EnterComputer();
    const Fighter ally = Enter(eCreatureType::Zwi, {-25, 0, 0});
    const Fighter enemy = EnterEnemy({0, 0, 40});
    Play(1);

    ally.body->Kill();
    // The ally fell 25 units away, to the side of the way to the enemy. Coming within 9 of it
    // therefore can't happen by simply walking to the fight.
    ASSERT_TRUE(PlayUntil([&] { return Distance(self.position(), ally.body->deadPosition()) < 9; }, 15));
    EXPECT_EQ(ai->State(), VoskAi::eSTATE::RESCUE);

    ally.body->StartRecover(true);
    EXPECT_TRUE(PlayUntilHurt(enemy, 40));
}

TEST_F(ComputerTest, StandsStillOrGuardsInPracticeButStillTurns) {
    BattleInitializer::battleMode = BattleInitializer::BattleMode::PRACTICE;
    InputAi::practiceAiMode = InputAi::PracticeAiMode::STOP;
    EnterComputer();
    const Fighter enemy = EnterEnemy({20, 0, 0});
    Play(6);
    // The enemy stands a quarter turn to the right. Staying within 3 units of the start while the
    // remaining angle drops below 10 degrees shows turning without walking.
    EXPECT_LT(Distance(self.body->groundPoint(), Vector3::zero), 3);
    EXPECT_LT(ai->rotAngleDiff(), 10);
    EXPECT_FALSE(self.arms->IsAnyArmGuarding());

    InputAi::practiceAiMode = InputAi::PracticeAiMode::GUARD;
    Play(1);
    EXPECT_TRUE(self.arms->IsGuarding(0) && self.arms->IsGuarding(1));

    // The practice setting is still GUARD here. The attack that follows shows that it counts only
    // while the battle mode is PRACTICE.
    BattleInitializer::battleMode = BattleInitializer::BattleMode::VERSUS;
    EXPECT_TRUE(PlayUntilHurt(enemy, 20));
}

TEST_F(ComputerTest, AnUprightFighterTurnsOnItsLegsAndKeepsItsWaistStraight) {
    const Ref<InputHumanAi> human = EnterComputer<InputHumanAi>();
    EnterEnemy({10, 0, -25});
    Play(0.5f);
    // Makes sure that it is turning at all. With a turn of 0 the comparison with the legs below
    // would prove nothing.
    ASSERT_GT(std::abs(human->torqueRatio().y), 0.1f);
    EXPECT_EQ(human->legRotY(), human->torqueRatio().y);
    EXPECT_EQ(human->spineRot(), Vector3::zero);
    EXPECT_TRUE(PlayUntil([&] { return ai->rotAngleDiff() < 30; }, 10));
}

TEST_F(ComputerTest, StartsHyperModeASecondAfterItsGaugeFillsAndNeverInMidAir) {
    // The seconds from a full gauge to hyper mode, and whether the creature stood on the ground by then.
    const auto hyperAfter = [this](float height) {
        EnterComputer(AI_FLAGS::None, 3, eCreatureType::Zwi, {0, height, 0});
        self.body->object().AddComponent<HyperMode>();
        // Damage is what fills the gauge here. The clock starts only when the body reports that it
        // is ready, so the time of filling isn't counted.
        self.body->AddDamage(50, false);
        EXPECT_TRUE(RunUntil([&] { return self.body->isHyperReady(); }));
        const float ready = Time::now();
        EXPECT_TRUE(PlayUntil([&] { return self.body->isHyper(); }, 5));
        const std::pair result{Time::now() - ready, self.body->isOnGround()};
        DestroyNow(self.body->object());
        return result;
    };

    const auto [onGround, stood] = hyperAfter(0);
    EXPECT_NEAR(onGround, 1, 0.1f);
    const auto [fromTheAir, landed] = hyperAfter(20);
    // From a height of 20 the second runs out before it lands, so the start is put off until it
    // stands on the ground.
    EXPECT_GT(fromTheAir, 1.5f);
    EXPECT_TRUE(landed);
}

TEST_F(ComputerTest, DashesAboutItsStandingPointOnlyWhenItKnowsHow) {
    for (const AI_FLAGS flags : {AI_FLAGS::None, AI_FLAGS::JumpMoving}) {
        SCOPED_TRACE(EnumName(flags));
        EnterComputer(flags);
        const Fighter enemy = EnterEnemy({0, 0, 7});
        // With no flag the answer must be false, which takes the full 8 seconds; with JumpMoving a
        // single dash within that time is enough.
        EXPECT_EQ(PlayUntil([&] { return self.legs->isDash(); }, 8), flags == AI_FLAGS::JumpMoving);
        DestroyNow(self.body->object());
        DestroyNow(enemy.body->object());
    }
}

TEST_F(ComputerTest, ASideWalkerSwingsFromSideToSideAsItAdvances) {
    // The least and the most that it turns while it walks up to a distant enemy ahead.
    const auto turns = [this](eCreatureType kind) {
        EnterComputer(AI_FLAGS::None, 3, kind);
        const Fighter enemy = EnterEnemy({0, 0, 60});
        Play(1);
        // Both begin at the far end of the range, so that the first turn between -1 and 1 replaces
        // them. Turns of 0.2, -0.6 and 0.7 give -0.6 and 0.7.
        float least = 1;
        float most = -1;
        for (int step = 0; step < 150; ++step) {
            RunSteps(1);
            least = std::min(least, input->torqueRatio().y);
            most = std::max(most, input->torqueRatio().y);
        }
        DestroyNow(self.body->object());
        DestroyNow(enemy.body->object());
        return std::pair{least, most};
    };

    const auto [sideLeast, sideMost] = turns(eCreatureType::Blue);
    EXPECT_LT(sideLeast, -0.5f);
    EXPECT_GT(sideMost, 0.5f);
    const auto [least, most] = turns(eCreatureType::Zwi);
    EXPECT_GT(least, -0.5f);
    EXPECT_LT(most, 0.5f);
}

TEST_F(ComputerTest, AMechaOverTheVoidJumpsAtEveryFrame) {
    // In how many of 30 frames it jumps, at a place where the floor does or does not reach.
    const auto jumps = [this](float x, CreatureBody::BodyFlags flags) {
        EnterComputer(AI_FLAGS::None, 3, eCreatureType::Zwi, {x, 5, 0});
        self.body->SetFlag(flags);
        RunFrames(2);
        int count = 0;
        for (int frame = 0; frame < 30; ++frame) {
            RunFrames(1);
            // A frame counts only if dash and jump are both pressed in it. The full 30 therefore
            // mean that no frame was left out.
            count += input->isDash() && input->isJumping() ? 1 : 0;
        }
        DestroyNow(self.body->object());
        return count;
    };
    using enum CreatureBody::BodyFlags;
    // Both conditions are needed: the mecha flag, and a place without floor at x 400. Taking away
    // either one gives no jump at all.
    EXPECT_EQ(jumps(400, MechaMode), 30);
    EXPECT_EQ(jumps(400, None), 0);
    EXPECT_EQ(jumps(0, MechaMode), 0);
}

TEST_F(ComputerTest, TurnsByAFiniteAmountWithoutDexterity) {
    EnterComputer();
    EnterEnemy({0, 0, 30});
    // Brings the parameter down to 0, where a turn worked out from it could become infinite or not
    // a number.
    self.body->paramH()->SetParamMultiply(1, 0);
    RunSteps(1);
    // Looks at the input at each poll, while the physics count below also catches a bad value that
    // got as far as the bodies.
    EXPECT_FALSE(PlayUntil([&] { return !IsFinite(input->torqueRatio()); }, 3));
    EXPECT_EQ(Physics::stats().nonFinite, 0);
}

}  // namespace
}  // namespace zentrox
