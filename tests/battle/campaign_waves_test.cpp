/*
 * Plays real campaign levels from loading to decision and checks how enemies arrive, how a level
 * ends and how it continues. Each test loads its level through Enter, then advances the game with
 * RunUntil, RunSeconds or RunFrames and reads the state of singletons such as BattleManager and
 * CampaignManager. Enemies are the members of team P1, and a test beats them with KillSilent
 * instead of fighting. The choice of an air strike lives in statics of UIResult, so the tests that
 * want one set it before Enter loads the scene.
 */
#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/effects/particle_controller.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_inspection.h"
#include "framework/scenes/scene_manager.h"
#include "gadgets/entrances/air_support.h"
#include "gadgets/entrances/meteor.h"
#include "gadgets/gadget.h"
#include "screens/results/ui_result.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

/// A real campaign level of the city, entered as the level selection does. Nobody touches the player's controls.
class CampaignWavesTest : public GameTest {
protected:
    // The level index counts from zero: Enter(eStages::City, 2) opens the level shown as "Sherbet
    // Square:3". It returns void because ASSERT_TRUE leaves a function with a bare return.
    void Enter(eStages stage, int level) {
        LevelDictionary::Instance()->LoadLevel(stage, level, SceneManager::kNoTips);
        FinishSceneChange();
        ASSERT_TRUE(RunUntil([] { return Scenes::Find<CreatureSpawnerLevel>() && CampaignManager::Instance(); }));
        spawner = Scenes::Find<CreatureSpawnerLevel>();
    }

    // Returns a copy, so a caller can keep it while the team changes. A team without a member list
    // counts as empty, which lets a wait poll this early in a level.
    static std::vector<Ref<CreatureBody>> Enemies() {
        const BattleManager::Members* members = BattleManager::Instance()->GetMembers(eTEAM_ID::P1);
        return members ? *members : std::vector<Ref<CreatureBody>>{};
    }

    /// The clips that the music mixer plays now.
    static std::vector<std::string> Music() {
        std::vector<std::string> ids;
        for (const Ref<AudioSource>& source : Scenes::FindAll<AudioSource>()) {
            // The clip is tested before its id is read, so a playing source without a clip is
            // passed over.
            if (source->isPlaying() && source->mixer() == AudioMixer::Music && source->clip()) {
                ids.push_back(source->clip()->id());
            }
        }
        return ids;
    }

    // Filled by Enter once the scene holds both the spawner and the campaign manager.
    Ref<CreatureSpawnerLevel> spawner;
};

TEST_F(CampaignWavesTest, TheNextGroupWaitsForAClearFieldAndRidesARockDown) {
    // Level 2 of the city: one enemy at the start, and one more once it is beaten.
    Enter(eStages::City, 1);
    ASSERT_TRUE(RunUntil([] { return Enemies().size() == 1; }));
    EXPECT_TRUE(Scenes::FindAll<Meteor>().empty()) << "the opening wave stands in place";
    EXPECT_FALSE(spawner->isFinished());
    // Two idle seconds show that the second enemy does not come merely because time passes.
    RunSeconds(2);
    EXPECT_EQ(Enemies().size(), 1) << "the second waits while the first stands";

    const Ref<CreatureBody> first = Enemies().front();
    first->KillSilent();
    // The beaten enemy stays in the list, so the arrival of the next makes two, with the new one
    // at the back.
    ASSERT_TRUE(RunUntil([] { return Enemies().size() == 2 && Enemies().back(); }));
    const Ref<CreatureBody> second = Enemies().back();
    ASSERT_TRUE(RunUntil([] { return !Scenes::FindAll<Meteor>().empty(); }));
    EXPECT_GT(second->transform().position().y, 6) << "it falls from high above its point";
    // The spawner is finished when it has no more groups to send, which is not the end of the
    // battle: here the second enemy is still up, and waveIndex has reached 2 after two groups.
    ASSERT_TRUE(RunUntil([this] { return spawner->isFinished(); }));
    EXPECT_EQ(spawner->waveIndex(), 2);
    EXPECT_TRUE(IsTextVisible("Wave 2"));
    EXPECT_FALSE(BattleManager::Instance()->isFinished()) << "the level goes on while an enemy stands";

    // The second enemy has to land and its rock has to go before it is beaten, so the decision is
    // tested apart from the entrance.
    ASSERT_TRUE(RunUntil([&] { return second->isOnGround() && Scenes::FindAll<Meteor>().empty(); }));
    std::optional<eTEAM_ID> winner;
    // Subscribed before the kill so that the decision cannot be missed. The optional tells "no
    // decision yet" from a win by P0.
    BattleManager::Instance()->onDecision.Subscribe(this, [&winner](eTEAM_ID team) { winner = team; });
    second->KillSilent();
    ASSERT_TRUE(RunUntil([&] { return winner.has_value(); }));
    EXPECT_EQ(winner, eTEAM_ID::P0);
    EXPECT_EQ(CampaignManager::Instance()->spawner(), spawner);
}

// The dead sink through the floor where they lie; one that lies under the next enemy's point must not catch its
// entrance's ground ray in place of the floor, or the enemy is made under the stage and is out before it lands.
TEST_F(CampaignWavesTest, TheNextEnemyComesDownOnTheFloorAndNotOnTheDeadSunkUnderIt) {
    Enter(eStages::City, 1);
    ASSERT_TRUE(RunUntil([] { return Enemies().size() == 1 && Enemies().front(); }));
    const LevelSpawnData& level = *LevelDictionary::Instance()->GetStage(eStages::City)->GetLevelSpawnData(1, 0);
    // Entry 0 is the enemy that opens the level and entry 1 the one that follows it, so this is
    // where the second should land.
    const Vector3 point = level.spawnData.at(1).position;

    const Ref<CreatureBody> first = Enemies().front();
    first->KillSilent();
    // Puts the body 20 units straight below the landing point, on the line that the entrance's
    // downward ray follows.
    first->WarpPosition(point + Vector3::down * 20);
    ASSERT_TRUE(RunUntil([] { return Enemies().size() == 2 && Enemies().back(); }));
    const Ref<CreatureBody> second = Enemies().back();
    EXPECT_FALSE(second->isDead());
    EXPECT_GT(second->transform().position().y, 6) << "it falls from high above its point";
    // Death ends the wait too, so an enemy lost under the stage fails at the next line and not by
    // running out of time.
    ASSERT_TRUE(RunUntil([&] { return second->isOnGround() || second->isDead(); }));
    EXPECT_FALSE(second->isDead());
    EXPECT_THAT(second->transform().position(), IsNear(point, 3.0f)) << "it lands on its point";
}

TEST_F(CampaignWavesTest, ContinuingInTheSameSceneBringsTheNextLevelsEnemiesAndStartsAgain) {
    Enter(eStages::City, 2);
    ASSERT_TRUE(RunUntil([] { return Enemies().size() == 1 && BattleManager::Instance()->mainPlayer(); }));
    const Ref<CreatureBody> player = BattleManager::Instance()->mainPlayer();
    // Held across Continue to show that the old enemy's object is destroyed: a Ref tests false
    // once its object is gone.
    const Ref<CreatureBody> beaten = Enemies().front();
    EXPECT_TRUE(IsTextVisible("Sherbet Square:3"));
    beaten->KillSilent();
    ASSERT_TRUE(RunUntil([] { return BattleManager::Instance()->isFinished(); }));

    CampaignManager::Instance()->Continue(false);
    EXPECT_EQ(CampaignManager::levelIndex(), 3);
    RunFrames(2);
    EXPECT_FALSE(beaten) << "what is left of the last level goes";
    ASSERT_TRUE(RunUntil([] { return !Enemies().empty() && Enemies().front(); }));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with "christmas".
    EXPECT_EQ(Enemies().front()->object().name().rfind("christmas", 0), 0) << Enemies().front()->object().name();
    EXPECT_TRUE(player) << "the player stays, in the same scene";
    EXPECT_FALSE(BattleManager::Instance()->isFinished()) << "the new enemy opens the round again";
    ASSERT_TRUE(RunUntil([] { return IsTextVisible("Ready"); }));
    // The result's clock reads under a second, so the time spent on the last level is not carried
    // over.
    EXPECT_LT(CampaignManager::Instance()->battleResult().fTime(), 1);
    EXPECT_TRUE(IsTextVisible("Sherbet Square:4")) << "the level's name under the clock follows";
}

// The summit's last level: the great gun falls to its boss only once the boss's hyper mode has come and gone.
TEST_F(CampaignWavesTest, TheBossIsArmedFromTheSkyFiveSecondsAfterItsHyperModeEnds) {
    Enter(eStages::Extra, 4);
    ASSERT_TRUE(RunUntil([] { return !Enemies().empty() && Enemies().front(); }, 20));
    const Ref<CreatureBody> boss = Enemies().front();
    // Looks at gadget slot 1, the right hand. An empty hand gives false, so this can be polled
    // before a gun is there.
    const auto held = [&boss] {
        const Ref<Gadget> right = boss->armController()->GetGadget(1);
        return right && right->gadgetType() == eGadgetType::Heavy;
    };
    ASSERT_TRUE(boss->hyperMode() && boss->armController());
    // Eight seconds outlast the five-second delay, so a gun timed from the start of the level
    // would be in hand by now.
    RunSeconds(8);
    EXPECT_FALSE(held()) << "no gun before the hyper mode";
    EXPECT_THAT(Music(), testing::ElementsAre("music/extra")) << "the summit's own music until the boss turns";

    boss->hyperMode()->SetHyperMode(true);
    // Three seconds here and 4.5 after Consume make 7.5, more than five. A delay counted from the
    // start of the hyper mode would therefore have dropped the gun before the check below.
    RunSeconds(3);
    EXPECT_THAT(Music(), testing::ElementsAre("music/boss"));
    boss->hyperMode()->Consume();
    ASSERT_FALSE(boss->isHyper());
    RunSeconds(4.5f);
    // Searches the gadgets of the whole scene, not only the boss's hand, so a gun still on its way
    // down would count as well.
    EXPECT_FALSE(std::ranges::any_of(Scenes::FindAll<Gadget>(), [](const Ref<Gadget>& gadget) {
        return gadget->gadgetType() == eGadgetType::Heavy;
    })) << "it waits five seconds after the hyper mode";
    // The gun falls after the claw, which has thrown its shield by now and fights bare, so the fall can run long.
    ASSERT_TRUE(RunUntil(held, 6));
    const Ref<Gadget> gun = boss->armController()->GetGadget(1);
    EXPECT_TRUE(gun->HasFlag(eGadgetFlags::CantPickup)) << "no other creature may take it";
}

TEST_F(CampaignWavesTest, TheAirStrikeBringsEachEnemyToTheFloorAndNoFurther) {
    UIResult::helperEnable = UIResult::Air;
    UIResult::helperIndex = 1;
    Enter(eStages::City, 2);
    // The argument true takes in inactive objects; the last test finds the strike this way while
    // it is switched off.
    const Ref<AirSupport> strike = Scenes::FindAll<AirSupport>(true).at(0);
    ASSERT_TRUE(strike);
    ASSERT_TRUE(RunUntil([strike] { return strike->hasExploded(); }));
    ASSERT_EQ(Enemies().size(), 1);
    // One strike adds 20 to the enemy's damage count, and the enemy stays in the team's list.
    EXPECT_FLOAT_EQ(Enemies().front()->damageCount(), 20);

    const Ref<AudioSource> bang = strike->transform().Find("Blast")->GetComponent<AudioSource>();
    EXPECT_TRUE(bang->isPlaying()) << "the bombs are heard as they land";
    // Counts the effects in the scene by object name, since other particle effects may be playing
    // at the same time.
    const auto blasts = [] {
        return std::ranges::count_if(Scenes::FindAll<ParticleController>(), [](const Ref<ParticleController>& effect) {
            return effect->object().name() == "blast";
        });
    };
    EXPECT_EQ(blasts(), 1) << "a blast at the enemy";
    ASSERT_TRUE(RunUntil([strike] { return !strike->object().activeSelf(); }));
    // The blast may outlast the strike, which is already inactive here, so it gets a limit of its
    // own.
    EXPECT_TRUE(RunUntil([&] { return blasts() == 0; }, 3)) << "and it goes once it has burnt out";
}

TEST_F(CampaignWavesTest, TheAirStrikePassesOverAnEnemyThatIsGoneBeforeItsBombFalls) {
    UIResult::helperEnable = UIResult::Air;
    UIResult::helperIndex = 2;
    Enter(eStages::City, 2);
    const Ref<AirSupport> strike = Scenes::FindAll<AirSupport>(true).at(0);
    ASSERT_TRUE(RunUntil([strike] { return strike->isReady(); }));
    // The object itself is destroyed between the strike being ready and its bombs landing, so no
    // body is left to hit. The strike must still run to its end and switch itself off.
    Destroy(Enemies().front()->object());
    ASSERT_TRUE(RunUntil([strike] { return !strike->object().activeSelf(); }));
    EXPECT_TRUE(strike->hasExploded());
}

TEST_F(CampaignWavesTest, TheAirStrikeStaysOffWithoutTheChoice) {
    Enter(eStages::City, 2);
    EXPECT_FALSE(Scenes::FindAll<AirSupport>(true).at(0)->object().activeSelf());
}

}  // namespace
}  // namespace zentrox
