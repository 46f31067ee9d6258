/*
 * Checks the campaign from its data up to the player's progress. Spawn lists are read from JSON,
 * stepped through by index and scaled by difficulty. A small catalogue made in the fixture tests
 * clear marks, progress, helpers and unlocks, and the real one tests stage order and completeness.
 * The manager tests then choose a stage and level, which stay selected in static state until
 * ClarLevelIndex. Progress and marks live in PlayerPrefs, so any catalogue object sees what
 * another has stored.
 */
#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "framework/prefs/player_prefs.h"
#include "screens/results/ui_result.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using SPAWN_TYPE = LevelSpawnData::SPAWN_TYPE;
using testing::ElementsAre;

/// A level of one enemy whose growth values are all `value`, and whose own fields are those of `entry`.
LevelSpawnData Level(const std::string& entry, const std::string& flags = "[]") {
    LevelSpawnData level;
    // Doubled braces are how Format writes literal ones.
    level.ReadFields(Json::Parse(Format(R"({{"_flags": {0}, "spawnData": [{1}]}})", flags, entry)));
    return level;
}

// Growth values other than the resistance are 1, so after scaling they show the factor itself.
// What is passed as more lands beside _unitParam, not inside it.
std::string WithGrowth(float resistance, int aiLevel, const std::string& more = "") {
    return Format(
        R"({{"_unitParam": {{"_strengce": 1, "_resistance": {0}, "_endurance": 1, "_dexterity": 1, "_agility": 1,
            "aiLevel": {1}}}{2}}})",
        resistance, aiLevel, more.empty() ? "" : ", " + more);
}

bool Has(AI_FLAGS flags, AI_FLAGS flag) { return HasFlag(flags, flag); }

using LevelSpawnDataTest = GameTest;

TEST_F(LevelSpawnDataTest, EntriesEnterAsTheySayAndThenTheListEnds) {
    LevelSpawnData level;
    level.ReadFields(Json::Parse(R"({"spawnData": [{}, {"_spawnType": "DESTORYED"}, {}, {"_disabled": true}]})"));
    std::vector<SPAWN_TYPE> types;
    for (int index = 0; index < 6; ++index) {
        types.push_back(level.GetNextSpawnType(index));
    }
    // An entry without a type enters at once. A disabled one keeps its index and reads as SKIP, so
    // later entries do not move up, and indices past the end read as NONE.
    EXPECT_THAT(types, ElementsAre(SPAWN_TYPE::IMMIDIATE, SPAWN_TYPE::DESTORYED, SPAWN_TYPE::IMMIDIATE,
                                   SPAWN_TYPE::SKIP, SPAWN_TYPE::NONE, SPAWN_TYPE::NONE));
    bool loophead = false;
    // Past the end of a finite list there is no entry, and the loop flag stays off.
    EXPECT_FALSE(level.GetNext(4, loophead));
    EXPECT_FALSE(loophead);
}

TEST_F(LevelSpawnDataTest, AnEndlessListWaitsForTheFieldAtEachPassAndGrowsByThePass) {
    LevelSpawnData level;
    level.ReadFields(
        Json::Parse(Format(R"({{"_flags": ["Infinit"], "spawnData": [{0}, {0}, {0}]}})", WithGrowth(1, 1))));
    // Three entries make 3, 6 and 9 the starts of new passes. These wait for the field to be empty
    // although the entry itself says to enter at once; the next index follows its entry again.
    for (const int head : {3, 6, 9}) {
        EXPECT_EQ(level.GetNextSpawnType(head), SPAWN_TYPE::DESTORYED) << head;
        EXPECT_EQ(level.GetNextSpawnType(head + 1), SPAWN_TYPE::IMMIDIATE) << head;
    }
    std::vector<int> aiLevels;
    std::vector<int> heads;
    for (int index = 0; index < 9; ++index) {
        bool loophead = false;
        aiLevels.push_back(level.GetNext(index, loophead)->aiLevel());
        // The flag marks the start of a repeated pass, so index 0 does not set it.
        if (loophead) {
            heads.push_back(index);
        }
    }
    // Pass 1 is scaled as difficulty 1 (1 + 1), pass 2 as difficulty 2 (2 + 1 + 1).
    EXPECT_THAT(aiLevels, ElementsAre(1, 1, 1, 2, 2, 2, 4, 4, 4));
    EXPECT_THAT(heads, ElementsAre(3, 6));
}

TEST_F(LevelSpawnDataTest, HarderDifficultiesMakeEnemiesTougherAndSmarter) {
    struct Case {
        float resistance;
        int difficulty;
        bool boss;
        float expected;
    };
    // Weak enemies gain the most: 0.3 rises to 0.8, while 2 only reaches 2.2. On a boss level the
    // same 0.6 grows further at difficulty 2, to 1.69 instead of 1.21.
    for (const Case& c : {Case{0.6f, 1, false, 1.0f}, Case{0.3f, 1, false, 0.8f}, Case{0.6f, 2, true, 1.69f},
                          Case{0.6f, 2, false, 1.21f}, Case{2, 1, false, 2.2f}}) {
        const LevelSpawnData level = Level(WithGrowth(c.resistance, 1), c.boss ? R"(["Boss"])" : "[]");
        EXPECT_NEAR(level.GetData(0, c.difficulty).unitParam()._resistance, c.expected, 1e-4f)
            << c.resistance << " at " << c.difficulty << (c.boss ? " on a boss level" : "");
    }

    const LevelSpawnData level = Level(WithGrowth(0.3f, 2, R"("_additiveAIFlags": ["StayHyper"])"));
    const LevelSpawnData::SpawnData hard = level.GetData(0, 1);
    EXPECT_EQ(ToInt(hard.additiveAIFlags()), ToInt(AI_FLAGS::StayHyper) + 8216) << "resistance 0.8 needs no struggling";
    EXPECT_EQ(hard.aiLevel(), 3);
    // Both values start at 1, so difficulty 1 multiplies strength by 1.2 and dexterity by 1.3.
    EXPECT_NEAR(hard.unitParam()._strengce, 1.2f, 1e-4f);
    EXPECT_NEAR(hard.unitParam()._dexterity, 1.3f, 1e-4f);

    const LevelSpawnData::SpawnData veryHard = level.GetData(0, 2);
    // None of these flags is named by the entry; difficulty 2 brings them.
    for (const AI_FLAGS flag : {AI_FLAGS::Guard, AI_FLAGS::Parry, AI_FLAGS::PickingUp, AI_FLAGS::StruggleWhieDown}) {
        EXPECT_TRUE(Has(veryHard.aiFlags(), flag)) << EnumName(flag);
    }
    EXPECT_EQ(veryHard.struggleCount(), 2);
    EXPECT_TRUE(Has(veryHard.aiFlags(), AI_FLAGS::StayHyper));

    const LevelSpawnData::SpawnData hardest = level.GetData(0, 3);
    // StayHyper comes from the entry and lasts through difficulty 2, but difficulty 3 takes it
    // away.
    EXPECT_FALSE(Has(hardest.aiFlags(), AI_FLAGS::StayHyper));
    EXPECT_TRUE(Has(hardest.aiFlags(), AI_FLAGS::JumpMoving));
    EXPECT_EQ(hardest.aiLevel(), 5) << "min(5, 3 + 2 + 2)";
    EXPECT_GE(hardest.souls(), 4 * level.GetData(0, 0).souls());

    // The entry's NoPickup wins over the PickingUp that difficulty 2 gave the enemy above.
    const LevelSpawnData careful = Level(WithGrowth(1, 1, R"("_additiveAIFlags": ["NoPickup"])"));
    EXPECT_FALSE(Has(careful.GetData(0, 2).aiFlags(), AI_FLAGS::PickingUp));
    const LevelSpawnData mecha = Level(WithGrowth(1, 1, R"("_bodyFlags": ["MechaMode"])"));
    // A mecha's agility stays at 1 even at difficulty 3.
    EXPECT_FLOAT_EQ(mecha.GetData(0, 3).unitParam()._agility, 1);
    // GetData works on a copy. Scaling the entry in place would make each later call start from
    // values already raised.
    EXPECT_FLOAT_EQ(level.GetData(0, 0).unitParam()._resistance, 0.3f) << "the stored entry never changes";
}

TEST_F(LevelSpawnDataTest, TheEndlessLevelChainsTheLevelsAndSoftensTheirEnemies) {
    const LevelSpawnData first = Level(WithGrowth(1, 5, R"("_skill": "HAMEHA", "meteorIndex": 2)"));
    const LevelSpawnData second = Level(WithGrowth(1.6f, 2));
    // Neither source level is flagged as endless; the merged one has to get the flag by itself.
    const AssetRef<LevelSpawnData> merged = LevelSpawnData::MergeInfinit({&first, &second}, first);
    ASSERT_EQ(merged->spawnData.size(), 2);
    EXPECT_TRUE(merged->IsInfinit());
    EXPECT_FALSE(merged->IsBoss());
    const LevelSpawnData::SpawnData& head = merged->spawnData[0];
    // The AI level drops from 5 to 3, and the skill and the meteor are removed. Resistances are
    // halved: 1 becomes 0.5, and 1.6 becomes 0.8 in the second entry.
    EXPECT_EQ(head.aiLevel(), 3);
    EXPECT_EQ(head.skill(), eSkills::None);
    EXPECT_EQ(head.meteorIndex, 0);
    EXPECT_FLOAT_EQ(head.unitParam()._resistance, 0.5f);
    EXPECT_EQ(head.spawnType(), SPAWN_TYPE::IMMIDIATE);
    EXPECT_EQ(merged->spawnData[1].spawnType(), SPAWN_TYPE::DESTORYED) << "each later level waits for the one before";
    EXPECT_FLOAT_EQ(merged->spawnData[1].unitParam()._resistance, 0.8f);
}

TEST_F(LevelSpawnDataTest, AFightWithoutEnemiesOrAnEnemyWithThreeGadgetsIsRefused) {
    LevelSpawnData level;
    // Bad data is refused while it is read, so a wrong level fails at loading and not in a fight.
    EXPECT_THROW(level.ReadFields(Json::Parse(R"({"spawnData": [{"_gadgets": ["Knife", "Knife", "Knife"]}]})")),
                 DataError);

    // The ring's levels are lessons, whose scenes bring their creatures; a level of any other stage is a fight.
    const auto catalogueOf = [](std::string_view cityLevel) {
        LevelDictionary catalogue;
        catalogue.ReadFields(Json::Parse(Format(R"({{"_stages": [
            {{"_stagename": "R", "_levelData": [{{"_levelSpawnData": {{"spawnData": []}}}}]}},
            {{"_stagename": "C", "_levelData": [{{"_levelSpawnData": {0}}}]}}]}})",
                                                cityLevel)));
    };
    // The ring's empty list is there in both calls. This one passes, so the throw below can only
    // come from the second stage.
    EXPECT_NO_THROW(catalogueOf(R"({"spawnData": [{}]})"));
    EXPECT_THROW(catalogueOf(R"({"spawnData": []})"), DataError);
}

/// A small catalogue of its own: the ring with five levels, the fourth of them closed, and stages up to the market,
/// whose tenth level ends the prologue.
class LevelCatalogueTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Progress and clear marks would otherwise carry over from one test to the next, and the
        // helper setting and the difficulty are static.
        PlayerPrefs::Clear();
        UIResult::helperEnable = UIResult::None;
        CampaignManager::SetDifficulty(0);
    }

    // Levels 0 and 1 hold a Blue, later ones a Hair, which the tests for helpers and unlocks count
    // on. The default of -1 matches no level, so none is closed.
    static std::string Levels(int count, int closed = -1) {
        std::string levels;
        for (int level = 0; level < count; ++level) {
            levels += Format(
                R"({0}{{"_availableType": "{1}", "_levelSpawnData": {{"spawnData": [{{"_creature": "{2}"}}]}}}})",
                level == 0 ? "" : ", ", level == closed ? "Disabled" : "All", level < 2 ? "Blue" : "Hair");
        }
        return "[" + levels + "]";
    }

    // A stage is known by its place in the list: T0 is the ring and T1 the city. The names also
    // become part of the keys under which progress is stored.
    static LevelDictionary Catalogue() {
        LevelDictionary catalogue;
        std::string stages = Format(R"({{"_stagename": "T0", "_levelData": {0}}})", Levels(5, 3));
        for (int stage = 1; stage <= 5; ++stage) {
            stages += Format(R"(, {{"_stagename": "T{0}", "_levelData": {1}}})", stage, Levels(10));
        }
        catalogue.ReadFields(Json::Parse(Format(R"({{"_stages": [{0}]}})", stages)));
        return catalogue;
    }

    static LevelDictionary& Real() { return *LevelDictionary::Instance(); }
};

TEST_F(LevelCatalogueTest, ClearMarksCountTheHelperAndEachDifficulty) {
    const LevelDictionary catalogue = Catalogue();
    const LevelDictionary::Stage& stage = *catalogue.GetStage(eStages::City);
    stage.SetCleared(2, 0, true);
    // A clear with a helper earns only the lowest mark.
    EXPECT_EQ(stage.GetCleared(2), eClearState::Noob);
    stage.SetCleared(2, 2, false);
    EXPECT_EQ(ToInt(stage.GetCleared(2)), 20);
    stage.SetCleared(2, 1, false);
    // A later clear at an easier difficulty adds to the marks instead of replacing them: 20 + 8 =
    // 28.
    EXPECT_EQ(ToInt(stage.GetCleared(2)), 28);
    EXPECT_EQ(stage.GetCleared(99), stage.GetCleared(9)) << "past the last level reads the last";

    // Very hard levels start at difficulty 5: up to 4 the result is 0, then 5 gives 1 and 7 gives
    // 2.
    for (const auto& [difficulty, veryHard] : {std::pair{2, 0}, {3, 0}, {4, 0}, {5, 1}, {7, 2}}) {
        stage.SetCleared(4, difficulty, false);
        EXPECT_EQ(stage.GetVeryHardLevel(4), veryHard) << "difficulty " << difficulty;
    }
    // The key is the stage's name, VHLevel and the level's index. Saved games depend on this
    // spelling.
    EXPECT_EQ(PlayerPrefs::GetInt("T1VHLevel4"), 2);
}

TEST_F(LevelCatalogueTest, ProgressRisesPastLaterClearsAndStepsDownToAnOpenLevel) {
    const LevelDictionary catalogue = Catalogue();
    const LevelDictionary::Stage& city = *catalogue.GetStage(eStages::City);
    EXPECT_EQ(city.Progress(), 0);
    city.SetProgress(2);
    city.SetCleared(5, 0, false);
    // The clear counts although the stored progress is still 2.
    EXPECT_EQ(city.Progress(), 5);
    city.SetCleared(9, 0, false);
    // Clearing the last level, 9, gives 10, which is the number of levels and also the index of
    // the endless one.
    EXPECT_EQ(city.Progress(), 10);
    city.SetProgress(1);
    // ProgressCleared returns the stored number alone. The clears of 5 and 9 did not touch it, and
    // storing 1 after 2 does not lower it.
    EXPECT_EQ(city.ProgressCleared(), 2) << "the stored progress only rises";

    const LevelDictionary::Stage& ring = *catalogue.GetStage(eStages::Ring);
    ring.SetProgress(3);
    EXPECT_EQ(ring.Progress(), 2) << "level 3 is closed";
    EXPECT_EQ(ring.levelDataForUI().size(), 3);
}

TEST_F(LevelCatalogueTest, AStageWhoseFirstLevelIsClosedHasNoProgress) {
    LevelDictionary catalogue;
    // The default progress of 3 lies beyond the single level, and that level is closed, so
    // stepping down finds nothing and ends at -1. Callers must not use the result as an index
    // unchecked.
    catalogue.ReadFields(Json::Parse(R"({"_stages": [{"_stagename": "T", "_dafaultProgress": 3, "_levelData": [
        {"_availableType": "None", "_levelSpawnData": {"spawnData": [{}]}}]}]})"));
    EXPECT_EQ(catalogue.GetStage(eStages::Ring)->Progress(), -1);
    EXPECT_EQ(catalogue.GetProgress(eStages::Ring), -1);
}

TEST_F(LevelCatalogueTest, StagesOutsideTheCatalogueAreAbsent) {
    const LevelDictionary catalogue = Catalogue();
    // Extra is a real stage that the small catalogue does not reach; the others are no stages at
    // all. Each lookup has to answer with null, zero or false instead of reading outside the list.
    for (const eStages stage : {eStages::Invarid, static_cast<eStages>(-5), eStages::Extra}) {
        EXPECT_EQ(catalogue.GetStage(stage), nullptr);
        EXPECT_EQ(catalogue.GetLevelSpawnData(stage, 0), nullptr);
        EXPECT_EQ(catalogue.GetProgress(stage), 0);
        EXPECT_FALSE(catalogue.IsAvailable(stage, 0));
        EXPECT_EQ(catalogue.GetCleared(stage, 0), eClearState::None);
        EXPECT_EQ(catalogue.GetCount(stage), 0);
    }
    EXPECT_EQ(LevelDictionary::StageIdToUIorder(eStages::Invarid), -1);
    EXPECT_EQ(LevelDictionary::NextStage(eStages::Invarid), eStages::Invarid);
}

TEST_F(LevelCatalogueTest, TheBeachIsTheSecondStageUntilTheMarketIsWon) {
    const auto order = [] {
        std::vector<eStages> stages;
        for (int position = 0; position < 8; ++position) {
            stages.push_back(LevelDictionary::UIorderToStageId(position));
        }
        return stages;
    };
    using enum eStages;
    ASSERT_TRUE(LevelDictionary::Stage::hasPrologue());
    EXPECT_THAT(order(), ElementsAre(Ring, Beach, City, Castle, Table, Japan, Market, Extra));
    // The two mappings have to undo each other at every position, or a menu would open a different
    // stage from the one it shows.
    for (int position = 0; position < 8; ++position) {
        EXPECT_EQ(LevelDictionary::StageIdToUIorder(LevelDictionary::UIorderToStageId(position)), position);
    }
    EXPECT_EQ(LevelDictionary::StageIdToUIorder(Extra), 7);
    EXPECT_EQ(LevelDictionary::NextStage(Ring), Beach);
    EXPECT_EQ(LevelDictionary::NextStage(Beach), City);
    EXPECT_EQ(LevelDictionary::NextStage(Market), Extra);
    // During the prologue the beach goes by its name; once the prologue is over it gets the number
    // 6.
    EXPECT_EQ(Real().GetStage(Beach)->GetStageIdStr(), Real().GetStage(Beach)->StageName());
    EXPECT_EQ(Real().GetStage(Extra)->GetStageIdStr(), "EX");

    UIResult::helperEnable = UIResult::Assistant;
    // Level 9 is the market's tenth, whose clear ends the prologue.
    Real().GetStage(Market)->SetCleared(9, 0, true);
    EXPECT_FALSE(LevelDictionary::Stage::hasPrologue()) << "a clear with a helper counts";
    EXPECT_THAT(order(), ElementsAre(Ring, City, Castle, Table, Japan, Market, Beach, Extra));
    // The next stage follows the order shown to the player, so the beach now comes after the
    // market.
    EXPECT_EQ(LevelDictionary::NextStage(Market), Beach);
    EXPECT_EQ(Real().GetStage(Beach)->GetStageIdStr(), "6");
}

TEST_F(LevelCatalogueTest, HelpersAreTheEnemiesBeatenBeforeCountedRoundAgain) {
    const LevelDictionary catalogue = Catalogue();
    const LevelDictionary::Stage& city = *catalogue.GetStage(eStages::City);
    // No level comes before the first, so there is nobody to lend.
    EXPECT_FALSE(city.GetHelper(0, 0));
    // Before level 3 come levels 0 to 2 with Blue, Blue and Hair.
    EXPECT_EQ(city.GetHelper(3, 0)->creature(), eCreatureType::Blue);
    EXPECT_EQ(city.GetHelper(3, 2)->creature(), eCreatureType::Hair);
    EXPECT_EQ(city.GetHelper(3, 3)->creature(), eCreatureType::Blue) << "three entries: index 3 is the first again";
    // A negative index counts by its size: 4 % 3 = 1, a Blue. Wrapping up from below would give 2,
    // the Hair.
    EXPECT_EQ(city.GetHelper(3, -4)->creature(), eCreatureType::Blue);
    EXPECT_FALSE(catalogue.GetHelper(eStages::City, 0, 0)) << "neither the ring nor the city lends one at its start";
    // At the start of a stage the helpers come from the stage before it. With the city's progress
    // at 4 its beaten levels are 0 to 3, and entry 2 is the Hair.
    catalogue.GetStage(eStages::City)->SetProgress(4);
    EXPECT_EQ(catalogue.GetHelper(eStages::Castle, 0, 2)->creature(), eCreatureType::Hair);
}

TEST_F(LevelCatalogueTest, AKindIsWonInTheFirstLevelOfEachStageThatHasIt) {
    const LevelDictionary catalogue = Catalogue();
    const std::vector<LevelDictionary::StageIdentity> rows = catalogue.GetUnlockStage(eCreatureType::Hair);
    // Hair stands in several levels of each of the six stages, but each stage gives one row, for
    // its level 2.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[1]._stage, eStages::City);
    EXPECT_EQ(rows[1]._level, 2);
    // The small catalogue's entries name only creatures, so the row for this gadget does not come
    // from them.
    const std::vector<LevelDictionary::StageIdentity> heavy = catalogue.GetUnlockStage(eGadgetType::Heavy);
    ASSERT_EQ(heavy.size(), 1);
    EXPECT_EQ(heavy[0]._stage, eStages::Beach);
    EXPECT_EQ(heavy[0]._level, 3);
}

TEST_F(LevelCatalogueTest, TheCatalogueHoldsEveryStageWithItsEndlessLevel) {
    ASSERT_EQ(Real().stageCount(), ToInt(eStages::Extra) + 1);
    // The market needs at least ten levels, because clearing the tenth is what ends the prologue.
    EXPECT_GE(Real().GetCount(eStages::Market), 10);
    for (int id = 0; id < Real().stageCount(); ++id) {
        const LevelDictionary::Stage& stage = *Real().GetStage(static_cast<eStages>(id));
        EXPECT_EQ(stage.id(), static_cast<eStages>(id));
        // The index just past the last listed level stands for the endless one.
        const LevelSpawnData* endless = stage.GetLevelSpawnData(stage.levelCount(), 0);
        ASSERT_TRUE(endless) << stage.stageNameKey();
        EXPECT_TRUE(endless->IsInfinit());
        EXPECT_EQ(endless, stage.levelSpawnDataInfinit()) << "built once and kept";
        for (int level = 0; level < stage.levelCount(); ++level) {
            EXPECT_FALSE(stage.GetDesc(level).empty()) << stage.stageNameKey() << " " << level;
        }
    }
    EXPECT_EQ(Real().GetStage(eStages::Beach)->GetStageTitle(0), Real().GetStage(eStages::Beach)->StageName());
    EXPECT_EQ(Real().GetStage(eStages::City)->GetStageTitle(10), Real().GetStage(eStages::City)->StageName() + " : X");
}

using CampaignManagerTest = LevelCatalogueTest;

TEST_F(CampaignManagerTest, TimesReadAsMinutesSecondsAndHundredths) {
    for (const auto& [seconds, text] :
         {std::pair{65.4f, "01:05.40"}, {0.999f, "00:00.99"}, {0.0f, "00:00.00"}, {3599.5f, "59:59.50"}}) {
        EXPECT_EQ(CampaignManager::GetTimeString(seconds), text) << seconds;
    }
}

TEST_F(CampaignManagerTest, OnlyTheFirstClearRaisesProgressButEachIsMarked) {
    CampaignManager::SetLevel(eStages::City, 2);
    CampaignManager::SetDifficulty(1);
    bool wait = true;
    EXPECT_TRUE(CampaignManager::SetCleared(wait, {}));
    // Winning level 2 opens level 3.
    EXPECT_EQ(Real().GetStage(eStages::City)->ProgressCleared(), 3);
    // The second win of the same level reports false, and the marks stay as they were.
    EXPECT_FALSE(CampaignManager::SetCleared(wait, {}));
    EXPECT_EQ(ToInt(Real().GetCleared(eStages::City, 2)), 12);

    CampaignManager::SetLevel(eStages::Invarid, 2);
    // Without a valid stage a clear is ignored, and there is no level data to return.
    EXPECT_FALSE(CampaignManager::SetCleared(wait, {}));
    EXPECT_EQ(CampaignManager::GetLevelData(), nullptr);
    // The chosen level is static and SetUp does not reset it, so a test that sets one clears it at
    // the end.
    CampaignManager::ClarLevelIndex();
}

TEST_F(CampaignManagerTest, ThePracticeArenaIsCampaignButNeverEndless) {
    // The level count used as an index selects the endless level, after which there is no next
    // one.
    CampaignManager::SetLevel(eStages::City, Real().GetCount(eStages::City));
    BattleInitializer::battleMode = BattleInitializer::BattleMode::LEVEL;
    EXPECT_TRUE(CampaignManager::isInfinit());
    EXPECT_FALSE(CampaignManager::NextLevelIsAvailable());

    CampaignManager::ClarLevelIndex();
    BattleInitializer::battleMode = BattleInitializer::BattleMode::PRACTICE;
    // This has to come after ClarLevelIndex, which resets the flag too: the same call below ends
    // the campaign while the mode is still PRACTICE.
    CreatureSpawnerPractice::isCampaign = true;
    EXPECT_TRUE(CampaignManager::isCampaign());
    EXPECT_FALSE(CampaignManager::isInfinit());
    CampaignManager::ClarLevelIndex();
    EXPECT_FALSE(CampaignManager::isCampaign());
    // The mode is static as well and goes back for the tests that follow.
    BattleInitializer::battleMode = BattleInitializer::BattleMode::VERSUS;
}

TEST_F(CampaignManagerTest, TheNextLevelIsOpenOnceThisOneIsWon) {
    CampaignManager::SetLevel(eStages::City, 0);
    EXPECT_TRUE(CampaignManager::NextLevelIsSame());
    // No clear has been recorded here: the answer takes the current level as won.
    EXPECT_TRUE(CampaignManager::NextLevelIsAvailable());
    // The ring's last listed level. In other stages the index after it would be the endless level.
    CampaignManager::SetLevel(eStages::Ring, LevelDictionary::Instance()->GetCount(eStages::Ring) - 1);
    EXPECT_FALSE(CampaignManager::NextLevelIsAvailable()) << "the ring has no endless level to go on to";
    CampaignManager::ClarLevelIndex();
}

}  // namespace
}  // namespace zentrox
