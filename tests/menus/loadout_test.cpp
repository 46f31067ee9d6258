/*
 * Drives the loadout page of a campaign save by direct calls and pad presses, then checks the
 * save, the home screen's units, the campaign player infos and the texts in view. The fixture
 * fills the save before it opens the home scene and selects Equip, so a test starts with the page
 * on show. Selecting Equip while the page is open leaves it, and selecting it again comes back;
 * tests that change the save behind the page do both, waiting after each call. Slot 0 is the
 * leader and slot 1 the partner; hand 0 is the left, hand 1 the right.
 */
#include "battle/battle_initializer.h"
#include "battle/stage/stage_dictionary.h"
#include "battle/tutorial/tutorial_practice.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "engine/input/input_queue.h"
#include "engine/platform/screen.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_inspection.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/player_infos.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "input/control_manager.h"
#include "menus/details/ui_unit_param.h"
#include "menus/home/ui_home.h"
#include "menus/home/ui_savedata_operator.h"
#include "menus/lists/ui_scroller.h"
#include "menus/loadout/ui_equipment.h"
#include "menus/loadout/ui_skill_list.h"
#include "menus/pickers/ui_unit_selector.h"
#include "screens/lobby/ui_dialog_network.h"
#include "tests/support/menu_fixture.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

// Looked up at each use and not kept, so a test that loads or imports a save goes on with whatever
// the manager holds by then.
Savedata& save() { return SaveDataManager::Instance()->currentSavedata(); }

/// The loadout page over a save with a partner, three units and a small stock.
class LoadoutTest : public MenuTest {
protected:
    // The units and gadgets go in and are saved before the home scene opens, so the page finds
    // them on its first show. The leader is the first unit in the list, read before the spare one
    // joins it. Ids are kept instead of pointers, because some tests load the save again and look
    // the same units up afterwards.
    void SetUp() override {
        MenuTest::SetUp();
        partner = StartSaveWithPartner();
        leader = save()._unitParams.front()._id;
        spare = save().AddNewUnit(eCreatureType::Hair)._id;
        for (const eGadgetType type : {eGadgetType::Knife, eGadgetType::Craymore, eGadgetType::Shield}) {
            stock.push_back(save().AddNewGadget(type)._id);
        }
        SaveDataManager::Instance()->Save();
        OpenScene("selector_home");
        RunSeconds(1);
        UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
        RunSeconds(0.5f);
        page = Scenes::Find<UIEquipment>();
        // In GoogleTest a fatal failure in SetUp() skips the test's body, so the tests can use
        // page without checking it.
        ASSERT_TRUE(page);
    }

    UnitParamForSave& unit(int id) { return *save().GetUnit(id); }
    // The index follows the order in SetUp(): 0 the knife, 1 the two-hand sword, 2 the shield. Any
    // other index makes at() throw.
    GadgetParamForSave* entry(int index) { return save().GetGadget(stock.at(index)); }
    // Runs the page's own handler for a picked gadget, which also settles what happens to the
    // other hand and to earlier holders. Calling Equipment() on a unit, as one test does for the
    // spare, goes past the page. The page takes the piece first, then slot and hand.
    void Equip(int slot, int hand, GadgetParamForSave* piece) { page->OnSelectedGadget(piece, slot, hand); }

    Ref<UIEquipment> page;
    int leader = 0;
    int partner = 0;
    int spare = 0;
    std::vector<int> stock;  ///< a knife, a two-hand sword and a shield, one of each
};

// Each member's panel reads the level and values of the unit in its place, and of the next one to take it.
TEST_F(LoadoutTest, EachMembersPanelShowsTheLevelAndValuesOfItsOwnUnit) {
    // Reads one member's panel as a list of texts. A panel that is missing, inactive or fully
    // transparent gives an empty list, which the last step expects once there is no partner; a row
    // whose text is switched off still gives an empty string, so the later values keep their
    // places.
    const auto shown = [this](const char* member) {
        const Ref<Transform> panel = page->transform().Find(Format("Params/{0}", member));
        std::vector<std::string> values;
        if (!panel || !panel->object().activeInHierarchy() || panel->object().GetComponent<UiGroup>()->opacity() == 0) {
            return values;
        }
        for (const Ref<UIUnitParamElement>& row : panel->object().GetComponentsInChildren<UIUnitParamElement>()) {
            const Ref<TextLocalizerBase> value =
                row->transform().Find("Value")->object().GetComponent<TextLocalizerBase>();
            values.push_back(value->textEnabled() ? value->text() : "");
        }
        return values;
    };
    using Values = std::vector<std::string>;
    // Each unit gets one value above ten, in a different row, so a panel reading the wrong unit
    // cannot pass. The expected levels are one more than the points above ten: 34 gives 1 + 24 =
    // 25, 15 gives 6 and 12 gives 3.
    unit(leader).SetValue(PERSONALPARAM::STRENGTH, 34);
    unit(partner).SetValue(PERSONALPARAM::AGILITY, 15);
    unit(spare).SetValue(PERSONALPARAM::RESISTANCE, 12);
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.3f);
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.5f);
    EXPECT_EQ(shown("Leader"), (Values{"25", "34", "10", "10", "10", "10"})) << "the level, then the five values";
    EXPECT_EQ(shown("Partner"), (Values{"6", "10", "10", "10", "10", "15"}));

    page->OnSelectedUnit(&unit(spare), 1);
    RunSeconds(0.3f);
    EXPECT_EQ(shown("Partner"), (Values{"3", "10", "12", "10", "10", "10"}));
    // The spare unit already stands in slot 1, so asking for it in slot 0 sends the old leader,
    // level 25, to the partner's panel.
    page->OnSelectedUnit(&unit(spare), 0);
    RunSeconds(0.3f);
    EXPECT_EQ(shown("Leader"), (Values{"3", "10", "12", "10", "10", "10"})) << "the two swapped places";
    EXPECT_EQ(shown("Partner"), (Values{"25", "34", "10", "10", "10", "10"}));

    page->OnSelectedUnit(nullptr, 1);
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.3f);
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.5f);
    EXPECT_EQ(shown("Partner"), Values{}) << "no partner, no values";
    EXPECT_EQ(shown("Leader"), (Values{"3", "10", "12", "10", "10", "10"}));
}

// Party places are stored as unit ids, and a unit may not stand in two of them. Asking in slot 0
// for the unit of slot 1 therefore exchanges the ids instead of leaving slot 1 empty, while
// gadgets belong to the unit and travel with it.
TEST_F(LoadoutTest, ChoosingThePartnersUnitForTheLeaderSwapsThem) {
    Equip(1, 0, entry(2));
    page->OnSelectedUnit(&unit(partner), 0);
    EXPECT_EQ(SaveDataManager::Instance()->GetCampaignSelectedUnitId(0), partner);
    EXPECT_EQ(SaveDataManager::Instance()->GetCampaignSelectedUnitId(1), leader);
    EXPECT_EQ(UIHome::Instance()->GetUnit(1)->_id, leader);
    EXPECT_EQ(unit(partner).GetGadgetType(0), eGadgetType::Shield) << "a unit keeps its hands as it changes places";

    // After the swap slot 1 holds the old leader, so the knife goes to that unit, which is why its
    // hand 1 is read again once slot 1 has been emptied.
    Equip(1, 1, entry(0));
    page->OnSelectedUnit(nullptr, 1);
    EXPECT_EQ(SaveDataManager::Instance()->GetCampaignSelectedUnitId(1), 0);
    EXPECT_FALSE(UIHome::Instance()->HasUnit(1)) << "none clears the partner";
    EXPECT_EQ(unit(leader).GetGadgetType(1), eGadgetType::Knife) << "the unit that left the party keeps its knife";
    EXPECT_EQ(SaveDataManager::Instance()->GetCampaignSelectedUnitId(0), partner);
}

TEST_F(LoadoutTest, ATwoHandGadgetTakesBothHandsUntilEitherHandTakesAnother) {
    Equip(0, 0, entry(0));
    // The sword is stored in the hand it was chosen for and the other hand reads None, so the
    // knife in hand 0 has to go. With a single knife in the save, a leftCount() of 1 means nobody
    // holds it.
    Equip(0, 1, entry(1));
    EXPECT_EQ(unit(leader).GetGadgetType(1), eGadgetType::Craymore);
    EXPECT_EQ(unit(leader).GetGadgetType(0), eGadgetType::None);
    EXPECT_EQ(entry(0)->leftCount(), 1) << "the knife went back to the stock";
    const std::string name = GadgetDictionary::Instance()->GetGadgetInfo(eGadgetType::Craymore)->GetName();
    EXPECT_TRUE(IsTextVisible(name));

    // The shield is put in the hand that reads None, yet it still pushes the sword out of hand 1,
    // since both hands were taken up by it.
    Equip(0, 0, entry(2));
    EXPECT_EQ(unit(leader).GetGadgetType(0), eGadgetType::Shield);
    EXPECT_EQ(unit(leader).GetGadgetType(1), eGadgetType::None) << "a one-hand gadget beside it removes it";
    EXPECT_EQ(entry(1)->leftCount(), 1);
}

// There is one knife, and three units ask for it in turn: the spare, the partner, then the leader.
// The newest gets it and the one before must lose it, wherever that unit stands, or the save would
// have two units holding a single piece.
TEST_F(LoadoutTest, TheLastPieceGoesToTheNewestHandAndLeavesTheOldest) {
    unit(spare).Equipment(entry(0), 0);  // the earliest holder
    Equip(1, 0, entry(0));
    EXPECT_EQ(unit(partner).GetGadgetType(0), eGadgetType::Knife);
    EXPECT_EQ(unit(spare).GetGadgetType(0), eGadgetType::None) << "a unit outside the party loses it in the save";

    Equip(0, 1, entry(0));
    EXPECT_EQ(unit(leader).GetGadgetType(1), eGadgetType::Knife);
    EXPECT_EQ(unit(partner).GetGadgetType(0), eGadgetType::None) << "the partner gave it up";
    EXPECT_EQ(entry(0)->equipedCount(), 1);

    // The same piece again changes nothing.
    EXPECT_FALSE(page->element(0)->SetGadget(1, entry(0), true));
}

TEST_F(LoadoutTest, TheLoadoutIsSavedAndFillsTheNextBattle) {
    Equip(0, 0, entry(2));
    page->OnSelectedUnit(&unit(spare), 1);
    // Nothing in this test calls Save(), so leaving the home scene is what has to store the
    // loadout.
    UIHome::Instance()->LoadScene("title", -1, true);
    FinishSceneChange();
    // Pending writes are finished before Reload(), or the checks below could read an older store.
    PlayerPrefs::FinishWrites();

    PlayerPrefs::Reload(0, true);
    SaveDataManager::Instance()->Load();
    EXPECT_EQ(save().GetUnit(leader)->GetGadgetType(0), eGadgetType::Shield);
    EXPECT_EQ(SaveDataManager::Instance()->GetCampaignSelectedUnitId(1), spare);
    const PlayerInfo* player = PlayerInfos::GetPlayerInfo(0, eGameMode::Campaign);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->creatureType, unit(leader)._creature);
    EXPECT_EQ(player->GetGadget(0), eGadgetType::Shield);
}

// Closing the game leaves the page as going back does: what was chosen there is on the disk before the game ends.
TEST_F(LoadoutTest, ClosingTheGameOnThePageKeepsWhatWasChosenThere) {
    Equip(0, 0, entry(2));
    // Unlike the test above, there is no scene change and no FinishWrites() here, so the choice
    // has to be stored by the time NotifyQuit() returns.
    Lifecycle::NotifyQuit();

    PlayerPrefs::Reload(0, true);
    SaveDataManager::Instance()->Load();
    EXPECT_EQ(save().GetUnit(leader)->GetGadgetType(0), eGadgetType::Shield);
}

// The data page brings in another save of the slot, with the same units holding other gadgets.
TEST_F(LoadoutTest, AnImportedSaveShowsWhatItsUnitsHold) {
    const auto shown = [this](int hand) {
        const char* place = hand == 0 ? "LeftHand/Body/Label" : "RightHand/Body/Label";
        return page->element(0)->transform().Find(place)->object().GetComponent<TextLocalizerBase>()->text();
    };
    const auto name = [](eGadgetType type) { return GadgetDictionary::Instance()->GetGadgetInfo(type)->GetName(); };
    const auto answerYes = [this] {
        RunSeconds(0.3f);
        UIDialogNetwork::Instance()->Decide();
    };
    // The exported save has the two-hand sword in hand 1. The knife chosen afterwards pushes that
    // sword out of the working save, so when the export comes back, a page still showing its old
    // labels would say knife.
    Equip(0, 1, entry(1));
    UIHome::Instance()->ToData();
    RunSeconds(0.5f);
    const Ref<UISavedataOperator> data = Scenes::Find<UISavedataOperator>();
    data->ExportSavedata();
    answerYes();

    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.5f);
    Equip(0, 0, entry(0));
    ASSERT_EQ(shown(0), name(eGadgetType::Knife));
    UIHome::Instance()->ToData();
    RunSeconds(0.5f);
    data->ImportSavedata();
    answerYes();

    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.5f);
    ASSERT_EQ(unit(leader).GetGadgetType(1), eGadgetType::Craymore);
    // A two-hand gadget is named on both hands, although the save has it in hand 1 alone.
    EXPECT_EQ(shown(0), name(eGadgetType::Craymore)) << "the knife is not held in the save that came in";
    EXPECT_EQ(shown(1), name(eGadgetType::Craymore));
}

TEST_F(LoadoutTest, SkillsNeedHyperModeAndItsSwitch) {
    EXPECT_TRUE(page->element(0)->skillList()->selectables().empty()) << "before hyper mode, no skills";
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.3f);
    save().SetFeatureUnlocked(eUnlockFeatures::Hyper | eUnlockFeatures::Genkidama);
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.5f);
    const Ref<UISkillList> skills = page->element(0)->skillList();
    ASSERT_EQ(skills->selectables().size(), 2u);
    const Ref<UISkillListElement> ball = skills->GetElement(eSkillFlags::DAMA);
    const Ref<Toggle> ballSwitch = ball->GetComponentInChildren<Toggle>();
    // The starting state is read and not assumed, and what follows is compared with it: if the
    // skill begins on, SetOn(false) must take its flag out of the leader's mask, and if it begins
    // off, SetOn(true) must put it in.
    const bool before = ball->isOn();
    // Switching hyper off locks the other row but must not flip it, so that switching hyper on
    // again gives back the same choice.
    skills->SetSkillEnable(eSkillFlags::HYPER, false);
    EXPECT_FALSE(ballSwitch->interactable()) << "without hyper mode the others cannot change";
    EXPECT_EQ(ball->isOn(), before) << "but keep their states";
    skills->SetSkillEnable(eSkillFlags::HYPER, true);
    EXPECT_TRUE(ballSwitch->interactable());
    ballSwitch->SetOn(!before);
    EXPECT_EQ(HasFlag(SaveDataManager::Instance()->GetSkillEnabledMask(0), eSkillFlags::DAMA), !before);
}

TEST_F(LoadoutTest, TheCursorOnASkillOfEitherMemberDescribesIt) {
    save().SetFeatureUnlocked(eUnlockFeatures::Hyper);
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.3f);
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.5f);
    ASSERT_EQ(PlayerInfos::GetPlayerInfo(1, eGameMode::Campaign)->inputType, eInputType::Cpu);
    const std::string description = Localization::Get("SKLD_HYPER");
    ASSERT_FALSE(description.empty());
    ASSERT_EQ(page->padSelection()->GetLength(1), 2) << "the leader's hyper switch, then the computer partner's";
    for (const int row : {0, 1, 0}) {
        page->padSelection()->SetCursor(1, row);
        RunSeconds(0.2f);
        EXPECT_TRUE(IsTextVisible(description)) << "row " << row;
    }
    page->padSelection()->SetCursor(0, 0);
    RunSeconds(0.2f);
    EXPECT_FALSE(IsTextVisible(description));
}

TEST_F(LoadoutTest, OnTheTouchScreenEachSkillIsDescribedByHowAFingerUsesIt) {
    save().SetFeatureUnlocked(eUnlockFeatures::Hyper | eUnlockFeatures::Genkidama | eUnlockFeatures::Vorsuhameha |
                              eUnlockFeatures::Impact | eUnlockFeatures::Copter | eUnlockFeatures::Kaioh);
    ControlManager::SetControlDevice(eControlDevice::Touch);
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.3f);
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.5f);
    const Ref<UISkillList> skills = page->element(0)->skillList();
    ASSERT_EQ(skills->selectables().size(), 6u);

    // The sixth row, hyper, is left out; for the other five the key is the skill's name between
    // SKLD_ and _M.
    for (const eSkillFlags skill :
         {eSkillFlags::DAMA, eSkillFlags::HAMEHA, eSkillFlags::ENCHANT, eSkillFlags::COPTER, eSkillFlags::KAIOH}) {
        page->padSelection()->SetCursor(1, skills->GetElementIndex(skill));
        RunSeconds(0.2f);
        EXPECT_TRUE(IsTextVisible(Localization::Get(Format("SKLD_{0}_M", EnumName(skill))).substr(0, 20)))
            << EnumName(skill);
        EXPECT_THAT(FindTextFaults(), testing::IsEmpty()) << EnumName(skill);
    }
    EXPECT_EQ(CountLogged("No data found"), 0);
    ControlManager::SetControlDevice(eControlDevice::Pad);
}

TEST_F(LoadoutTest, TheSecondPadTakesThePartnerWithItsOwnCursorAndPickerAndGivesItBack) {
    const auto input = [] { return PlayerInfos::GetPlayerInfo(1, eGameMode::Campaign)->inputType; };
    const auto members = [this] { return page->padSelection()->GetLength(0); };
    ASSERT_EQ(input(), eInputType::Cpu);
    EXPECT_EQ(members(), UIEquipment::kLeaderButtons + UIEquipment::kPartnerButtons);
    EXPECT_TRUE(IsTextVisible("CPU"));
    EXPECT_TRUE(IsTextVisible("Player 2 joins"));

    // The second argument is the pad's index: Start on pad 1 makes the partner a local player, and
    // the first pad's column shrinks to the leader's buttons.
    Press(PadElement::Start, 1);
    EXPECT_EQ(input(), eInputType::Local);
    EXPECT_EQ(members(), UIEquipment::kLeaderButtons) << "the first pad no longer reaches the partner";
    EXPECT_TRUE(IsTextVisible("Player 2 leaves"));

    // The second pad opens a picker of its own, below the page, which stays in view.
    Press(PadElement::FaceDown, 1);
    std::vector<Ref<UIUnitSelector>> shown;
    for (const Ref<UIUnitSelector>& picker : Scenes::FindAll<UIUnitSelector>()) {
        if (picker->object().activeInHierarchy()) {
            shown.push_back(picker);
        }
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetComponent<uGuiPadSelection>()->padIndex(), 1);
    EXPECT_EQ(shown[0]->GetComponent<SelectionScroller>()->GetVisibleColumnCount(), 2) << "on half of the screen";
    EXPECT_FALSE(IsTextVisible("Leader")) << "the page gives way to the picker";
    shown[0]->onSelected(&unit(spare));
    RunSeconds(0.5f);
    EXPECT_EQ(SaveDataManager::Instance()->GetCampaignSelectedUnitId(1), spare);
    EXPECT_EQ(UIHome::Instance()->GetUnit(1)->_id, spare);

    Press(PadElement::Start, 1);
    EXPECT_EQ(input(), eInputType::Cpu);
    EXPECT_EQ(members(), UIEquipment::kLeaderButtons + UIEquipment::kPartnerButtons);
    EXPECT_TRUE(IsTextVisible("CPU"));
}

TEST_F(LoadoutTest, APickerOfOnePlayerKeepsFiveLinesInViewAndTwoPlayersPickersTwoEach) {
    const auto lines = [](const Ref<UIUnitSelector>& picker) {
        return picker->GetComponent<SelectionScroller>()->GetVisibleColumnCount();
    };
    page->StartUnitSelect(0);
    const Ref<UIUnitSelector> first = Scenes::Find<UIUnitSelector>();
    ASSERT_TRUE(first && first->object().activeInHierarchy());
    EXPECT_EQ(lines(first), 5);

    // Once the second pad has joined, both pickers share the screen, so the leader's is opened
    // again and both must come down to two lines.
    Press(PadElement::Start, 1);
    page->StartUnitSelect(0);
    page->StartUnitSelect(1);
    std::vector<int> shown;
    for (const Ref<UIUnitSelector>& picker : Scenes::FindAll<UIUnitSelector>()) {
        if (picker->object().activeInHierarchy()) {
            shown.push_back(lines(picker));
        }
    }
    EXPECT_EQ(shown, (std::vector{2, 2}));
}

TEST_F(LoadoutTest, LeavingThePageFreesTheMenuCursorsThatItsArrowsHeld) {
    // The parameter arrows suspend the pad cursors through a state that is asked of the class, not
    // of one page. The page must lift it when it goes inactive, or the next page would ignore the
    // pad.
    page->SetParamCursorVisible(true);
    ASSERT_TRUE(uGuiPadSelection::Suspended());
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Enforce));
    RunSeconds(0.5f);
    EXPECT_FALSE(page->object().activeInHierarchy());
    EXPECT_FALSE(uGuiPadSelection::Suspended()) << "the next page's cursor reacts";
}

TEST_F(LoadoutTest, APartnerWhoseSecondPadHasGoneFightsAsTheComputer) {
    const auto input = [] { return PlayerInfos::GetPlayerInfo(1, eGameMode::Campaign)->inputType; };
    Press(PadElement::Start, 1);
    ASSERT_EQ(input(), eInputType::Local);
    // Selecting the open page again leaves it, so the page is not on show when the pad goes.
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
    RunSeconds(0.5f);
    QueueInput(input_events::PadUnplugged{1});
    RunFrames(3);
    EXPECT_EQ(input(), eInputType::Local) << "away from the loadout, nothing has changed it yet";
    // The check follows at once, with no FinishSceneChange(): LoadScene() itself has to hand the
    // partner to the computer before it returns.
    UIHome::Instance()->LoadScene("title", -1, true);
    EXPECT_EQ(input(), eInputType::Cpu);
}

TEST_F(LoadoutTest, PracticeAsksAndThenTakesTheCampaignPartyToTheChosenArena) {
    // Both are static and may hold values from an earlier battle, so they get known values first;
    // otherwise the no answer could not be told from a yes.
    BattleInitializer::battleMode = BattleInitializer::BattleMode::LEVEL;
    CreatureSpawnerPractice::isCampaign = false;
    Press(PadElement::Back);
    ASSERT_TRUE(IsTextVisible("Practise with this party in an arena of your choice?"));
    EXPECT_TRUE(IsTextVisible("Practice dummy")) << "a party of two may spar";
    Press(PadElement::FaceRight);
    EXPECT_FALSE(IsTextVisible("Practise with this party"));
    EXPECT_EQ(BattleInitializer::battleMode, BattleInitializer::BattleMode::LEVEL) << "no means no";

    page->StartPractice();
    RunSeconds(0.5f);
    Press(PadElement::FaceDown);
    FinishSceneChange();
    EXPECT_EQ(BattleInitializer::battleMode, BattleInitializer::BattleMode::PRACTICE);
    EXPECT_TRUE(CreatureSpawnerPractice::isCampaign);
    EXPECT_FALSE(UIHome::isExists());
}

// The choices stand over the answers: up and down go from row to row, and left and right step the arena in its row.
TEST_F(LoadoutTest, ThePadGoesUpToThePracticeChoicesAndStepsTheArenaSideways) {
    // The choices are static and outlive the dialog, so the test starts from the first arena and
    // the dummy, and puts the opponent back at the end.
    TutorialPractice::levelIndex = 0;
    CreatureSpawnerPractice::opponentIsParter = false;
    const StageDictionary& stages = *StageDictionary::Instance();
    const auto arena = [&](int stage) { return Format("Arena:{0}", stages.GetStageInfo(stage).stageName()); };
    Press(PadElement::Back);
    ASSERT_TRUE(IsTextVisible("Practise with this party in an arena of your choice?"));

    Press(PadElement::DPadUp);
    Press(PadElement::FaceDown);
    EXPECT_TRUE(CreatureSpawnerPractice::opponentIsParter) << "the opponent's row stands just over the answers";
    EXPECT_TRUE(IsTextVisible("Spar with your partner"));

    // From the opponent's row one step up is the arena's row. Right, right, left then goes 0, 1,
    // 2, 1.
    Press(PadElement::DPadUp);
    EXPECT_EQ(TutorialPractice::levelIndex, 0) << "reaching the arena's row leaves the arena as it was";
    Press(PadElement::DPadRight);
    Press(PadElement::DPadRight);
    Press(PadElement::DPadLeft);
    EXPECT_EQ(TutorialPractice::levelIndex, 1);
    EXPECT_TRUE(IsTextVisible(arena(1)));
    // From 1 the first step left gives 0. The second goes round the end: the last index,
    // stageCount() - 1, is the random entry and is skipped, so ten entries would give 8.
    Press(PadElement::DPadLeft);
    Press(PadElement::DPadLeft);
    EXPECT_EQ(TutorialPractice::levelIndex, stages.stageCount() - 2) << "from the first, left skips the random entry";

    // Up from the topmost row comes round to the answers.
    Press(PadElement::DPadUp);
    Press(PadElement::DPadRight);
    Press(PadElement::FaceDown);
    EXPECT_FALSE(IsTextVisible("Practise with this party")) << "right of yes is no";
    EXPECT_EQ(TutorialPractice::levelIndex, stages.stageCount() - 2);
    EXPECT_NE(BattleInitializer::battleMode, BattleInitializer::BattleMode::PRACTICE);
    CreatureSpawnerPractice::opponentIsParter = false;
}

Rect BoundsOf(const Component& part) { return UiRect::Of(part.object()).worldBounds(); }

// With every skill earned, the members are at their tallest; their values stand beside them.
TEST_F(LoadoutTest, BothMembersWithAllTheirSkillsAndTheirValuesFitUnderTheHeaderInEveryLanguageAndWidth) {
    save().SetFeatureUnlocked(eUnlockFeatures::Hyper | eUnlockFeatures::Vorsuhameha | eUnlockFeatures::Genkidama |
                              eUnlockFeatures::Impact | eUnlockFeatures::Copter | eUnlockFeatures::Kaioh);
    const Ref<Transform> header = UIHome::Instance()->transform().Find("Header");
    const Ref<Transform> description = page->transform().Find("Description");
    ASSERT_TRUE(header && description);
    // Six languages at three widths make 18 layouts. With the height held at 1080 the widths stand
    // for 4:3, 16:9 and 21:9 screens.
    for (const AvailableLanguage language :
         {AvailableLanguage::English, AvailableLanguage::Japanese, AvailableLanguage::ChineseSimplified,
          AvailableLanguage::ChineseTraditional, AvailableLanguage::Russian, AvailableLanguage::Korean}) {
        LocalizationData::Entity()->ChangeLanguage(language);
        for (const int width : {1440, 1920, 2520}) {
            SCOPED_TRACE(Format("{0} at {1}x1080", EnumName(language), width));
            Screen::SetResolution(width, 1080);
            UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
            RunSeconds(0.3f);
            UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Equip));
            RunSeconds(0.5f);
            // The description is measured below, so the cursor has to stand on a skill for it to
            // have words.
            page->padSelection()->SetCursor(1, 0);
            RunSeconds(0.3f);

            const Rect leader = BoundsOf(*page->element(0));
            const Rect partner = BoundsOf(*page->element(1));
            const Rect below = BoundsOf(*header);
            const Rect told = BoundsOf(*description);
            const Rect screen = BoundsOf(*page);
            const Rect leaderValues = BoundsOf(*page->transform().Find("Params/Leader"));
            const Rect partnerValues = BoundsOf(*page->transform().Find("Params/Partner"));
            EXPECT_FALSE(Meet(leader, partner));
            EXPECT_FALSE(Meet(leaderValues, partnerValues));
            // The y axis runs upward: y is a rect's lower edge and max().y its upper one. A panel
            // therefore clears the header when its top is no higher than the header's foot.
            for (const Rect& panel : {leader, partner, leaderValues, partnerValues}) {
                EXPECT_LE(panel.max().y, below.y) << "a panel reaches into the header";
                EXPECT_GE(panel.y, 0) << "a panel runs off the foot of the screen";
                EXPECT_LE(panel.max().x, screen.max().x) << "a panel runs off the side of the screen";
                EXPECT_FALSE(Meet(panel, told)) << "the skill's words lie over a panel";
            }
            // Four pairs: neither list of values may touch its own member or the other one.
            for (const Rect& values : {leaderValues, partnerValues}) {
                for (const Rect& member : {leader, partner}) {
                    EXPECT_FALSE(Meet(values, member)) << "a member's values lie over a member";
                }
            }
            for (const int slot : {0, 1}) {
                const std::vector<Ref<Control>>& rows = page->element(slot)->skillList()->selectables();
                ASSERT_EQ(rows.size(), 6u);
                for (const Ref<Control>& row : rows) {
                    EXPECT_FALSE(Meet(BoundsOf(*row->transform().Find("Body/Label")),
                                      BoundsOf(*row->transform().Find("Body/Switch"))))
                        << "a skill's name runs under its switch";
                }
            }
            EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
        }
    }
}

}  // namespace
}  // namespace zentrox
