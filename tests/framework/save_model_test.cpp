/*
 * Checks the rules of the save model, largely in memory: how unlocks are packed into bits, how
 * growth gives a level, how gadget stock and hands agree, and how the party and cleared levels
 * feed the rest of the game. The plain tests work on single values. SaveModelTest runs the game
 * fixture and edits the manager's current save in place through save(), then asks saves() for what
 * follows from it.
 */
#include "battle/levels/level_spawn_data.h"
#include "creatures/creature_dictionary.h"
#include "framework/match/player_infos.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/date.h"
#include "framework/save/save_data_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;

TEST(UnlockInfoTest, KeepsTheStoredBitLayout) {
    UnlockInfo info;
    EXPECT_TRUE(info.IsUnlocked(eGadgetType::None));
    for (const eGadgetType type : {eGadgetType::Nodachi, eGadgetType::Nunchaku, eGadgetType::Propeller}) {
        // The result says whether the unlock was new, so a second unlock of the same gadget gives
        // false.
        EXPECT_TRUE(info.UnlockGadget(type));
        EXPECT_FALSE(info.UnlockGadget(type));
    }
    info.UnlockCreature(eCreatureType::Deer);
    info.UnlockCreature(eCreatureType::Coconut);
    info.EraseNewGadgetFlag(eGadgetType::Propeller);

    EXPECT_FALSE(info.IsUnlocked(eGadgetType::Sai));
    // The numbers are bit sets. -2147483648 is bit 31 of a signed 32-bit word, 1048578 is bits 20
    // and 1, and 8388610 is bits 23 and 1. The gadgets run on into a second word. Erasing the flag
    // of Propeller leaves bit 1 in _gadgetNew2, so Propeller is bit 20 there. The unlock bits
    // themselves stay set.
    EXPECT_EQ(ToJson(info), R"({"_gadgetUnlocked":-2147483648,"_gadgetUnlocked2":1048578,"_creatureUnlocked":8388610,)"
                            R"("_creatureNew":2,"_gadgetNew1":-2147483648,"_gadgetNew2":2})");

    UnlockInfo merged;
    // Merge reports whether it added anything, so repeating it gives false. It takes over the
    // unlocks but not their flags as new.
    EXPECT_TRUE(merged.Merge(info));
    EXPECT_FALSE(merged.Merge(info));
    EXPECT_FALSE(merged.hasNew());
    // Every creature bit at once must report no change, although info brought just two of them.
    EXPECT_FALSE(merged.Merge({._creatureUnlocked = ~eCreatureFlag{}}));
}

TEST(UnitParamForSaveTest, GrowthGivesTheLevelAndThePartnersMoves) {
    // The level is 1 plus all points above 10: {12, 10, 15, 10, 17} gives 1 + 2 + 5 + 7 = 15, and
    // {10, 30, 16, 20, 15} gives 1 + 20 + 6 + 10 + 5 = 42. The flag 8192 is set in every row, and
    // the rest depend on which values have grown.
    const struct {
        std::array<int, 5> values;
        int level;
        int aiFlags;
    } kCases[] = {
        {{10, 10, 10, 10, 10}, 1, 8192},
        {{12, 10, 15, 10, 17}, 15, 8192 | 4096},
        {{10, 30, 16, 20, 15}, 42, 8321 | 2056},
        {{10, 10, 21, 21, 21}, 34, 24769 | 2072 | 4608},
    };
    for (const auto& [values, level, aiFlags] : kCases) {
        const UnitParamForSave unit{._value = values};
        EXPECT_EQ(unit.GetLevel(), level);
        EXPECT_EQ(ToInt(unit.calcAiFlags()), aiFlags) << level;
    }
    // Two values are one point above 10, and the total is written as one amount for each of those
    // points.
    EXPECT_EQ((UnitParamForSave{._value = {11, 11, 10, 10, 10}}.GetAllSouls()), 1000 + 1183);
}

TEST(DateTest, SubtractionBorrowsMonthsAndYears) {
    // Days: 5 - 20 is negative, so a month of 30 days is borrowed, giving 15. Months: 3 - 1 - 12
    // is negative, so a year is borrowed, giving 2. Years: 2024 - 1 - 2023 = 0.
    EXPECT_EQ((Date{2024, 3, 5} - Date{2023, 12, 20}).ToString(), "0/2/15 0:0");
}

class SaveModelTest : public GameTest {
protected:
    static SaveDataManager& saves() { return *SaveDataManager::Instance(); }
    static Savedata& save() { return saves().currentSavedata(); }
};

TEST_F(SaveModelTest, StockAndHandsStayInStep) {
    save() = {};
    UnitParamForSave& unit = save().AddNewUnit(eCreatureType::Blue);
    // References to entries are held while more are added, so the test relies on AddNewGadget
    // leaving existing entries where they are. Adding a second sword returns the same entry with a
    // higher count.
    GadgetParamForSave& swords = save().AddNewGadget(eGadgetType::Sword);
    GadgetParamForSave& shields = save().AddNewGadget(eGadgetType::Shield);
    EXPECT_EQ(&save().AddNewGadget(eGadgetType::Sword), &swords);
    EXPECT_EQ(unit._id, 2);

    unit.Equipment(&swords, 1);
    unit.Equipment(&swords, 0);
    // Each number is the unit's id times 10 plus the hand: 21 is unit 2 with hand 1, and 20 is
    // unit 2 with hand 0. Putting the shield into hand 1 takes 21 out again, so one of the two
    // swords is left over.
    EXPECT_THAT(swords._equipedUnits, ElementsAre(21, 20));
    unit.Equipment(&shields, 1);
    EXPECT_EQ(swords.leftCount(), 1);
    EXPECT_EQ(unit.GetGadgetType(1), eGadgetType::Shield);

    int unitId = 0;
    int hand = 0;
    // Puts a 1 in front, which stands for unit 0 and hand 1. GetNextRemoveUnit must pass over it
    // and give the 21 behind it, unit 2 and hand 1.
    shields._equipedUnits.insert(shields._equipedUnits.begin(), 1);
    EXPECT_TRUE(shields.GetNextRemoveUnit(unitId, hand));
    EXPECT_EQ(std::pair(unitId, hand), std::pair(2, 1));

    // Deleting a stock must also empty the hands that hold it.
    save().DeleteGadget(shields);
    EXPECT_EQ(unit.GetGadgetType(1), eGadgetType::None);
}

TEST_F(SaveModelTest, TheUnlockedFillerHoldsEachCreatureAndAnEmptyStockOfEachGadget) {
    save().CreateAllUnlocked();
    const CreatureDictionary& creatures = *CreatureDictionary::Instance();
    const GadgetDictionary& gadgets = *GadgetDictionary::Instance();

    ASSERT_EQ(std::ssize(save()._unitParams), creatures.creatureCount());
    for (int index = 0; index < creatures.creatureCount(); ++index) {
        EXPECT_EQ(save()._unitParams[index]._id, index + 1);
        EXPECT_EQ(save()._unitParams[index]._creature, creatures.GetCreatureInfoByIndex(index).pcType());
    }
    // The catalogue's first row is the empty hand, which is never stocked.
    ASSERT_EQ(std::ssize(save()._gadgetParamForSave), gadgets.gadgetCount() - 1);
    for (int index = 1; index < gadgets.gadgetCount(); ++index) {
        const GadgetParamForSave& stock = save()._gadgetParamForSave[index - 1];
        EXPECT_EQ(stock._gadget, gadgets.GetGadgetInfoByIndex(index)->gadgetType());
        // Ids follow the catalogue's rows and not the position in the list: the first stock, at
        // position 0, comes from row 1 and has id 2.
        EXPECT_EQ(stock._id, index + 1);
        EXPECT_EQ(stock._count, 0);
    }
}

TEST_F(SaveModelTest, SkillsNeedHyperModeTheirFeatureAndThePlayersSwitch) {
    using enum eSkillFlags;
    save()._unlockFeatures = eUnlockFeatures::Impact;
    EXPECT_EQ(SaveDataManager::CalcSkillFlags(0, false), None);
    // Passing true brings HYPER although that feature is not unlocked, and with it the ENCHANT
    // that Impact allows. Without HYPER, Impact alone gave nothing.
    EXPECT_EQ(SaveDataManager::CalcSkillFlags(0, true), HYPER | ENCHANT);

    save().SetFeatureUnlocked(eUnlockFeatures::Hyper | eUnlockFeatures::Kaioh);
    saves().SetSkillDisabled(0, ENCHANT);
    saves().SetSkillDisabled(1, HYPER);
    // Player 0 has all three features, but ENCHANT is switched off. For player 1 HYPER is switched
    // off, and the other skills go with it.
    EXPECT_EQ(SaveDataManager::CalcSkillFlags(0, false), HYPER | KAIOH);
    EXPECT_EQ(SaveDataManager::CalcSkillFlags(1, true), None);
}

TEST_F(SaveModelTest, ThePartyBecomesTheCampaignsPlayers) {
    UnitParamForSave& partner = save().AddNewUnit(eCreatureType::Mud);
    partner.SetValue(PERSONALPARAM::STRENGTH, 25);
    partner.Equipment(&save().AddNewGadget(eGadgetType::Mace), 1);
    // Filling place 2 while place 1 is empty does not lengthen the party: the count stays 1 and
    // place 1 has nobody to load. Once place 1 is filled as well, both places load.
    saves().SetCampaignSelectedUnit(2, partner._id);
    EXPECT_EQ(saves().numCampainUnitCount(), 1);
    EXPECT_FALSE(saves().ReloadPlayerInfo(1, 1));

    saves().SetCampaignSelectedUnit(1, partner._id);
    ASSERT_TRUE(saves().ReloadPlayerInfo(1, 1));
    const PlayerInfo& slot = *PlayerInfos::GetPlayerInfo(1, eGameMode::Campaign);
    EXPECT_EQ(slot.creatureType, eCreatureType::Mud);
    EXPECT_THAT(slot.GetGadget(), ElementsAre(eGadgetType::None, eGadgetType::Mace));
    // 25 points against a starting value of 10 give 2.5.
    EXPECT_EQ(slot.massMultiply(), 2.5f);
    EXPECT_EQ(slot.aiLevel(), 4);
    EXPECT_TRUE(saves().ReloadPlayerInfo(2, 2));
}

TEST_F(SaveModelTest, AClearedLevelUnlocksForTheSlotAndTheDevice) {
    LevelSpawnData level;
    level.ReadFields(Json::Parse(
        R"({"_unlockFeatures": ["Hyper"], "_unlockGadgets": ["Sai"], "spawnData": [{"_creature": "Hair"}]})"));
    saves().OnClearLevel(level);

    // A feature waits in the buffer, while the creature found in spawnData is unlocked in the slot
    // at once. The gadget is looked up through SystemSavedata::Load, so the clear must already
    // have stored it for the device.
    EXPECT_EQ(saves().unlockBuffer(), eUnlockFeatures::Hyper);
    EXPECT_FALSE(save().HasFeatureUnlocked(eUnlockFeatures::Hyper)) << "not until it has been announced";
    EXPECT_TRUE(save().IsUnlocked(eCreatureType::Hair));
    EXPECT_TRUE(SystemSavedata::Load().value().IsNew(eGadgetType::Sai));
}

TEST_F(SaveModelTest, TheSavingSignShowsOnlyWhenSomethingIsWritten) {
    std::pair<int, int> change;
    saves().onChangeSouls.Subscribe([&change](int from, int to) { change = {from, to}; });
    saves().SetSouls(20);
    // The sign is dropped, so -50 becomes 50, and the subscriber gets the old and the new amount.
    saves().SetSouls(-50);
    EXPECT_EQ(change, std::pair(20, 50));
    saves().SetSouls(std::numeric_limits<int>::max());
    EXPECT_EQ(saves().souls(), Savedata::kMostSouls) << "so that a reward added to it still fits";
    saves().SetSouls(50);

    saves().Save();
    EXPECT_TRUE(Scenes::FindByName("Saving"));
    // Gives the sign time to go. The second save has nothing changed to write, so it must not
    // bring the sign back.
    RunSeconds(1.1f);
    saves().Save();
    EXPECT_FALSE(Scenes::FindByName("Saving"));
}

}  // namespace

}  // namespace zentrox
