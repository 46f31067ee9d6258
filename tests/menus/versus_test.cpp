/*
 * Drives the versus pages by pad, keyboard, pointer and direct calls, from the rules through the
 * choice of creature, gadgets and stage to the start of the battle. Tests of the selection send
 * presses and compare the state of each slot; the scene changes only once the slots are FINISHED
 * and the teams differ. Player infos, rules and the current screen are static and outlast a scene,
 * so where a test depends on one, it sets it at a chosen point before or after the scene opens.
 * The last suite walks the pages in each language at three widths and looks for faults in the
 * text.
 */
#include "battle/levels/level_dictionary.h"
#include "battle/stage/stage_dictionary.h"
#include "battle/tutorial/tutorial_practice.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "engine/platform/screen.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/language.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "menus/details/ui_gadget_detail.h"
#include "menus/dialogs/ui_dialog.h"
#include "menus/versus/ui_variable.h"
#include "menus/widgets/ui_numpad.h"
#include "online/network_manager_vosk.h"
#include "screens/versus/ui_dialog_practice.h"
#include "screens/versus/ui_stage_sel.h"
#include "tests/menus/versus_badge.h"
#include "tests/menus/versus_fixture.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

using enum UISelector::eSTATE;
using enum PadElement;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

std::vector<UISelector::eSTATE> StatesOf(const UISelector& selector) {
    std::vector<UISelector::eSTATE> states;
    for (int slot = 0; slot < selector.playerCount(); ++slot) {
        states.push_back(selector.GetPlayerState(slot));
    }
    return states;
}

TEST_F(VersusTest, RulesWrapRoundAndTheZoneNeedsATimeLimit) {
    OpenRules();
    // Two steps down reach the time limit, and a step left brings it to 300, the last value before
    // it wraps to 0.
    for (const PadElement button : {DPadDown, DPadDown, DPadLeft}) {
        Press(button);
    }
    EXPECT_EQ(MatchInfos::matchTime(), 300);

    // The zone's line lies under the time limit. The zone is dealt with first, then the time steps
    // right from 300 round to 0, which leaves the match without a limit.
    for (const PadElement button : {DPadDown, DPadRight, DPadUp, DPadRight}) {
        Press(button);
    }
    EXPECT_TRUE(Configure::versusZone());
    EXPECT_EQ(MatchInfos::matchTime(), 0);

    // The zone's line is passed over now.
    for (const PadElement button : {DPadDown, DPadRight, DPadDown, DPadLeft}) {
        Press(button);
    }
    // Down from the time limit now lands on the hyper mode, and the next line is the match count,
    // which goes left from 1 round to 3. Were the zone's line not skipped, these presses would act
    // one line too high.
    EXPECT_FALSE(Configure::versusHyperMode());
    EXPECT_EQ(Configure::versusMatchCount(), 3);
    EXPECT_TRUE(IsTextVisible("5"));
    Press(DPadRight);
    EXPECT_EQ(Configure::versusMatchCount(), 1);
}

TEST_F(VersusTest, OnlineRulesAddOpenSeatsAndWhoMayJoin) {
    using enum UIVersusRules::ePublicType;
    OpenRules();
    UIVersusSettings::Mode = UIVersusSettings::eMode::Network;
    NetworkManager::Instance()->SetNetworkType(eNetworkType::Inet);
    UIVersusRules& rules = *Find<UIVersusRules>();

    // One control steps through four seats, four seats with a varying count, and a duel. numUser
    // is 4 for the first two, so only variableMode tells them apart.
    for (const auto& [count, variable] : {std::pair{4, false}, {4, true}, {2, false}}) {
        rules.ChangeNumUser();
        EXPECT_EQ(setUp().numUser(), count);
        EXPECT_EQ(NetworkManagerVosk::variableMode, variable);
    }
    // A match with a password still counts as public; only Follower does not.
    for (const auto visibility : {Follower, Password, Public}) {
        rules.ChangeVisibility();
        EXPECT_EQ(UIVersusRules::_visibility, visibility);
        EXPECT_EQ(UIVersusRules::isPublicMatch(), visibility != Follower);
        EXPECT_EQ(UIVersusRules::usePassWord(), visibility == Password);
    }
}

TEST_F(VersusTest, OnlyALocalMatchSeatsItsPlayersAndOnlyOneOverTheInternetSaysWhoMayJoin) {
    const std::string seating = Localization::Get("VS_ASSIGN");
    const std::string whoMayJoin = Localization::Get(LocalizedTextKey::WORD_VISIBILITY);
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online);
        OpenScene("selector_vs");
        if (online) {
            UIVersusSettings::Mode = UIVersusSettings::eMode::Network;
            NetworkManager::Instance()->SetNetworkType(eNetworkType::Inet);
            setUp().SetLocalUser(1);
            setUp().SetServerRule();
        } else {
            setUp().SetLocal();
        }
        RunSeconds(kTransitionSeconds);
        EXPECT_EQ(IsTextVisible(seating), !online);
        EXPECT_EQ(IsTextVisible(whoMayJoin), online);
    }
}

TEST_F(VersusTest, TheFirstPadWalksThroughTheComputersSlotsAndBack) {
    OpenSelection(4);
    // Slot 1 belongs to the second pad, so the first pad goes from slot 0 straight to slot 2 and
    // then on to slot 3.
    Press(Start);
    Press(Start);
    EXPECT_THAT(StatesOf(selector()), ElementsAre(FINISHED, CREATURE_SEL, FINISHED, CREATURE_SEL));
    // Going back from an untouched slot 3 returns to the last step of slot 2. Three steps up then
    // pass its right gadget and its creature and end on the last step of slot 0.
    Press(FaceRight);
    EXPECT_THAT(StatesOf(selector()), ElementsAre(FINISHED, CREATURE_SEL, GADGET_L, CREATURE_SEL));
    for (int press = 0; press < 3; ++press) {
        Press(DPadUp);
    }
    EXPECT_THAT(StatesOf(selector()), ElementsAre(GADGET_L, CREATURE_SEL, CREATURE_SEL, CREATURE_SEL));

    for (int press = 0; press < 4; ++press) {
        Press(Start);
    }
    // The three slots that the first pad drives are done, but the match waits for slot 1 until the
    // second pad finishes it.
    EXPECT_THAT(StatesOf(selector()), ElementsAre(FINISHED, CREATURE_SEL, FINISHED, FINISHED));
    EXPECT_FALSE(SceneManager::IsSceneChanging());
    Press(Start, 1);
    EXPECT_TRUE(SceneManager::IsSceneChanging());
}

// Down from the stage leads to "To battle!", and a stage chosen in the grid leaves time to look before the fight.
TEST_F(VersusTest, TheKeyboardReachesToBattleAndAStageChoiceDoesNotStartTheMatch) {
    OpenSelection();
    for (int press = 0; press < 3; ++press) {
        Press(Start, 1);
    }
    // Six presses are more than there are steps, so the cursor comes to rest on "To battle!". That
    // control shares the state STAGE with the stage itself, so the state cannot show the step up;
    // the grid that Return opens does.
    for (int press = 0; press < 6; ++press) {
        Press(Key::Down);
    }
    EXPECT_THAT(StatesOf(selector()), ElementsAre(STAGE, FINISHED));
    Press(Key::Up);
    EXPECT_THAT(StatesOf(selector()), ElementsAre(STAGE, FINISHED));

    Press(Key::Return);
    RunSeconds(kTransitionSeconds);
    ASSERT_TRUE(Find<UIStageSel>()->object().activeSelf());
    Press(Key::Left);
    Press(Key::Return);
    RunSeconds(kTransitionSeconds);
    EXPECT_FALSE(Find<UIStageSel>()->object().activeSelf());
    EXPECT_THAT(StatesOf(selector()), ElementsAre(STAGE, FINISHED));
    EXPECT_FALSE(SceneManager::IsSceneChanging());

    // The choice in the grid has moved the cursor on to "To battle!", so this Return finishes the
    // slot instead of opening the grid again.
    Press(Key::Return);
    EXPECT_THAT(StatesOf(selector()), ElementsAre(FINISHED, FINISHED));
    EXPECT_TRUE(SceneManager::IsSceneChanging());
}

TEST_F(VersusTest, TheKeyboardStepsTheComputersLevelWithAKeyOfItsOwn) {
    OpenSelection(4);
    for (int press = 0; press < 3; ++press) {
        Press(Key::Down);
    }
    ASSERT_THAT(StatesOf(selector()), ElementsAre(FINISHED, CREATURE_SEL, CREATURE_SEL, CREATURE_SEL));
    // The level goes 0, 1, 2 and back to 0. Slot 3 is a computer too but must not follow, as the
    // key acts on the slot being chosen.
    for (const auto& [level, words] : {std::pair{1, "CPU (Hard)"}, {2, "CPU (Easy)"}, {0, "CPU"}}) {
        Press(Key::R);
        EXPECT_EQ(UISelector::GetPlayerInfo(2)._aiLevel, level);
        EXPECT_TRUE(IsTextVisible(words)) << words;
    }
    EXPECT_EQ(UISelector::GetPlayerInfo(3)._aiLevel, 0);
}

TEST_F(VersusTest, APadOnToBattleStepsBackToTheStageAndTheClaws) {
    OpenSelection();
    for (int press = 0; press < 5; ++press) {
        Press(DPadDown);
    }
    // The first step up goes from "To battle!" to the stage within the state STAGE; the second
    // leaves it for the left gadget.
    Press(DPadUp);
    EXPECT_THAT(StatesOf(selector()), ElementsAre(STAGE, CREATURE_SEL));
    Press(DPadUp);
    EXPECT_THAT(StatesOf(selector()), ElementsAre(GADGET_L, CREATURE_SEL));
    Press(DPadDown);
    Press(DPadDown);
    Press(FaceDown);
    EXPECT_THAT(StatesOf(selector()), ElementsAre(FINISHED, CREATURE_SEL));
    for (int press = 0; press < 3; ++press) {
        Press(Start, 1);
    }
    EXPECT_TRUE(SceneManager::IsSceneChanging());
}

TEST_F(VersusTest, TheBadgeBetweenTheHalvesShowsWholeOverTheSeatsOfADuelAndOfATagMatch) {
    for (const int players : {2, 4}) {
        OpenSelection(players);
        // An empty string also proves that the badge was met, since DrawnOverTheBadge answers "no
        // badge" otherwise.
        EXPECT_EQ(DrawnOverTheBadge(), "") << players << " players";
    }
}

TEST_F(VersusTest, GoingBackFromTheLastOfFourSlotsToADuelStartsOver) {
    OpenSelection(4);
    Press(Start);
    Press(Start);
    // The first pad stands on slot 3, which a duel does not have. Were that slot kept, the press
    // at the end would reach neither panel; it must move slot 0 from its creature to its right
    // gadget.
    selector().Back();
    RunSeconds(kTransitionSeconds);
    Find<UIVersusRules>()->ChangeNumUser();
    setUp().Apply();
    RunSeconds(kTransitionSeconds);

    Press(DPadDown);
    EXPECT_THAT(StatesOf(selector()), ElementsAre(GADGET_R, CREATURE_SEL));
}

TEST_F(VersusTest, TheFirstPadChoosesForAPlayerWhosePadIsGone) {
    OpenSelection();
    // With its own pad gone, slot 1 falls to the first pad, so three presses on that pad are
    // enough to finish both slots and start the match.
    QueueInput(input_events::PadUnplugged{1});
    for (int press = 0; press < 3; ++press) {
        Press(Start);
    }
    EXPECT_TRUE(SceneManager::IsSceneChanging());
}

// The pointer is the first player's: it chooses for the computer, and leaves a player with a pad of his own alone.
TEST_F(VersusTest, APointerOpensNoPickerOnThePanelOfAPlayerWithAPadOfHisOwn) {
    OpenSelection(4);
    // Throws when the panel has no such button, so a renamed plate fails the test instead of going
    // untapped. The returned reference stays good after the loop's Ref is gone, because the scene
    // keeps the button.
    const auto plate = [](int slot, std::string_view name) -> const Button& {
        for (const Ref<Button>& button : selector().GetElement(slot)->GetComponentsInChildren<Button>()) {
            if (button->object().name() == name) {
                return *button;
            }
        }
        throw std::runtime_error(Format("panel {0} has no {1}", slot, name));
    };
    const int colour = UISelector::GetPlayerInfo(1).color;
    const eCreatureType creature = UISelector::GetPlayerInfo(1).creatureType;
    for (const char* name : {"Creature", "RightHand", "LeftHand", "Figure"}) {
        SCOPED_TRACE(name);
        Tap(plate(1, name));
        RunSeconds(kTransitionSeconds);
        EXPECT_FALSE(selector().GetElement(1)->isGridSelecting());
        EXPECT_EQ(UISelector::GetPlayerInfo(1).color, colour);
    }
    Press(DPadRight, 1);
    EXPECT_NE(UISelector::GetPlayerInfo(1).creatureType, creature) << "the second pad still has its panel";

    Tap(plate(2, "Creature"));
    RunSeconds(kTransitionSeconds);
    EXPECT_TRUE(selector().GetElement(2)->isGridSelecting());
}

TEST_F(VersusTest, ATwoHandGadgetTakesBothHandsAndGivesThemBack) {
    using enum eGadgetType;
    struct Choice {
        int hand;
        eGadgetType type;
        std::array<eGadgetType, 2> held;
    };
    // The rows run as one sequence, each starting from the hands the row before left. A two-hand
    // gadget empties the other hand but remembers it: Hammer turns {Shield, Sword} into {None,
    // Hammer}, and Knife after it brings the shield back. The last row gives nothing back, because
    // hand 0 was already empty under Hammer when Nodachi went into it.
    constexpr Choice kChoices[] = {
        {0, Shield, {Shield, None}}, {1, Sword, {Shield, Sword}},   {1, Hammer, {None, Hammer}},
        {1, Knife, {Shield, Knife}}, {0, Nodachi, {Nodachi, None}}, {1, Mace, {Shield, Mace}},
        {1, Hammer, {None, Hammer}}, {0, Nodachi, {Nodachi, None}}, {1, None, {None, None}},
    };

    OpenSelection();
    const ModelViewerCreature& preview = selector().GetElement(0)->creatureViewModel();
    for (const Choice& choice : kChoices) {
        SCOPED_TRACE(Format("{0} in hand {1}", choice.type, choice.hand));
        selector().SetGadget(0, choice.hand, choice.type, true, true);
        RunFrames(5);
        EXPECT_EQ(UISelector::GetPlayerInfo(0).GetGadget(), choice.held);
        for (const int hand : {0, 1}) {
            // The figure must hold something in just those hands where the player info does, so a
            // two-hand gadget appears in one hand only.
            EXPECT_EQ(static_cast<bool>(preview.currentEquip(hand)), choice.held[hand] != None);
        }
    }
}

TEST_F(VersusTest, TheBattleGetsTheLevelsSkillsAndTeamsAndTheChoicesAreStored) {
    OpenSelection(4);
    EXPECT_EQ(UISelector::stageIndex(), StageDictionary::Instance()->stageCount() - 1);
    Configure::SetVersusHyperMode(false);
    // One step down from level 0 wraps to 2, the index of the parameters that slot 3 must be given
    // below.
    selector().GetElement(3)->ChangeCpuLevel(-1);
    selector().GetElement(1)->ChangeColor(-1);
    selector().SetCreature(1, eCreatureType::Lobster);
    selector().SetStage(1, true);
    selector().Finish();
    selector().Finish();

    const auto& levels = LevelDictionary::Instance()->versusParams();
    for (int slot = 0; slot < 4; ++slot) {
        const PlayerInfo& player = UISelector::GetPlayerInfo(slot);
        EXPECT_EQ(player.unitParamObj, levels.at(slot == 3 ? 2 : 0));
        EXPECT_EQ(player.teamId(), slot < 2 ? eTEAM_ID::P0 : eTEAM_ID::P1);
        EXPECT_FALSE(player.hasHyperMode());
    }
    EXPECT_EQ(SceneManager::LastLevel(), StageDictionary::Instance()->GetStageInfo(1).sceneName());

    // Loading again reads back what was stored, so values that exist only in memory cannot satisfy
    // the checks below.
    PlayerPrefsWrapper::Load();
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("versusStageIndex"), 1);
    const PlayerInfoList stored = PlayerInfos::loadedVersus().value();
    EXPECT_EQ(stored.at(1).creatureType, eCreatureType::Lobster);
    EXPECT_GT(stored.at(1).color, 0);
    EXPECT_EQ(stored.at(3)._aiLevel, 2);
}

TEST_F(VersusTest, TwoOnOneTeamNeverStart) {
    OpenSelection();
    UISelector::GetPlayerInfo(1).SetTeamId(eTEAM_ID::P0);
    // The states are set directly, without presses, so both slots are surely finished and only the
    // shared team holds the match back.
    selector().SetPlayerState(0, FINISHED);
    selector().SetPlayerState(1, FINISHED);
    RunFrames(5);
    EXPECT_FALSE(SceneManager::IsSceneChanging());
}

TEST_F(VersusTest, WhatTheCataloguesDoNotKnowIsReplaced) {
    // Both values are put in before the scene opens and read through the same reference
    // afterwards, so the page must correct the entry in place.
    PlayerInfo& player = UISelector::GetPlayerInfo(0);
    player.creatureType = eCreatureType::None;
    player.SetGadget(0, eGadgetType::StageObj);
    OpenSelection();
    EXPECT_EQ(player.creatureType, eCreatureType::Zwi);
    EXPECT_EQ(player.GetGadget(0), eGadgetType::None);
}

TEST_F(VersusTest, OutsideARoomWhoseCountVariesTheJoinLabelIsHiddenAndLeavesItsPlaceToTheSeats) {
    // The claw row beneath is the second player's, which the finger chooses for once that player has no pad.
    QueueInput(input_events::PadUnplugged{1});
    OpenSelection();
    const Ref<UIVariable> label = Find<UIVariable>();
    const Vector2 centre{label->transform().position().x, label->transform().position().y};
    EXPECT_FALSE(label->GetComponent<Image>()->enabled());
    EXPECT_FALSE(label->transform().Find("Label")->GetComponent<Text>()->enabled());
    // Being invisible is not enough: the label must also be out of the pointer's way, or it would
    // take the tap meant for the row beneath.
    EXPECT_THAT(UiEvents::ObjectsAt(centre), Not(Contains(Ref(&label->object()))));

    Tap(*label);
    RunSeconds(kTransitionSeconds);
    EXPECT_TRUE(IsTextVisible("Choose a gadget")) << "the claw row beneath took the finger";
}

TEST_F(VersusTest, TheCodeKeypadsCursorStartsOnTheSameRowAtEveryOpening) {
    OpenScene("selector_vs");
    UINumpad& keypad = *Find<UINumpad>();
    const uGuiPadSelection& cursor = *keypad.GetComponent<uGuiPadSelection>();
    // Opened from a click, the keys take over on the keypad; opened from the keys, its cursor shows at once.
    for (const bool fromPointer : {true, false}) {
        std::vector<std::string> chosen;
        // The key presses of one opening make the keys the current device, so the first round uses
        // the pointer again before each opening. The second round sends no pointer input and
        // relies on the keys that ended the first.
        for (int opening = 0; opening < 2; ++opening) {
            if (fromPointer) {
                QueueInput(input_events::MouseButtonChanged{MouseButton::Middle, true});
                QueueInput(input_events::MouseButtonChanged{MouseButton::Middle, false});
                RunFrames(2);
            }
            ASSERT_EQ(uGuiPadSelection::isButtonDevice(), !fromPointer);
            keypad.Activate({}, {});
            RunSeconds(kTransitionSeconds);
            Press(Key::Down);
            Press(Key::Return);
            chosen.push_back(keypad.code());
            keypad.Back();
            keypad.Back();
            RunSeconds(kTransitionSeconds);
            ASSERT_FALSE(keypad.isActiveAndEnabled());
        }
        // Each code comes from a single step down and Return, so equal codes mean that the cursor
        // started on the same row.
        EXPECT_EQ(chosen[0], chosen[1]) << fromPointer;
        EXPECT_EQ(cursor.line(), 3);
    }
}

TEST_F(VersusTest, ThePracticeDialogStepsOverTheRandomStage) {
    const Ref<SceneObject> dialog = SpawnOnCanvas(R"({"components": {
        "uGuiPadSelection": {"_horizontal": true, "_firstColumn": 1,
                             "_selection": [{"_selectable": ["Decide"]}, {"_selectable": ["Stage"]}]},
        "UIDialogPractice": {"_decideButton": "Decide", "_stageText": "Stage", "_opponentText": "Opponent"}},
      "children": {
        "Decide": {"components": {"Button": {}}},
        "Stage": {"components": {"Button": {}, "Text": {}, "TextLocalizerString": {}}},
        "Opponent": {"components": {"Text": {}, "TextLocalizerString": {}}}}})");
    const StageDictionary& stages = *StageDictionary::Instance();

    // The last entry of the catalogue, stageCount - 1, is the random stage. Left wraps to
    // stageCount - 2, and Right from there goes to 0, so neither lands on it.
    Press(DPadLeft);
    EXPECT_EQ(TutorialPractice::levelIndex, stages.stageCount() - 2);
    EXPECT_TRUE(IsTextVisible(stages.GetStageInfo(TutorialPractice::levelIndex).stageName()));
    Press(DPadRight);
    EXPECT_EQ(TutorialPractice::levelIndex, 0);
    EXPECT_FALSE(dialog->transform().Find("Opponent")->object().activeSelf());
}

// Only the campaign's practice may spar with the partner: the versus selection's practice faces the dummy whatever
// the campaign's party and its last choice.
TEST_F(VersusTest, TheVersusPracticeNeverOffersToSparWithThePartner) {
    StartSaveWithPartner();
    // Stands for the last choice of a campaign practice. The flag is static and would outlive this
    // test, so it is cleared at the end.
    CreatureSpawnerPractice::opponentIsParter = true;
    OpenSelection(1);
    selector().Practice();
    RunSeconds(0.5f);
    ASSERT_TRUE(IsTextVisible("Practise alone with this vosk and its gadgets?"));
    EXPECT_FALSE(IsTextVisible("Spar with your partner"));
    EXPECT_TRUE(IsTextVisible("Practice dummy"));
    CreatureSpawnerPractice::opponentIsParter = false;
}

class VersusLayoutTest : public VersusTest, public testing::WithParamInterface<int> {
protected:
    // Waits out the transition first, since text on a page that is still moving would be judged
    // halfway.
    void Check() {
        RunSeconds(kTransitionSeconds);
        EXPECT_THAT(FindTextFaults(), IsEmpty());
    }

    void CheckAndClose() {
        Check();
        Press(FaceRight);
        RunSeconds(kTransitionSeconds);
    }

    // Changes the gadget and the creatures of both panels together, so one pass over the gadgets
    // also tries creature names. The frame in each round lets the page take up the new text before
    // it is judged.
    void CheckEveryName() {
        for (const auto& gadget : GadgetDictionary::Instance()->gadgetInfos()) {
            selector().SetGadget(0, 0, gadget.gadgetType(), true, true);
            Scenes::Find<UIGadgetDetail>()->SetGadgetType(gadget.gadgetType());
            selector().SetNextCreature(0);
            selector().SetNextCreature(1);
            RunFrames(1);
            EXPECT_THAT(FindTextFaults(), IsEmpty());
        }
    }
};

TEST_P(VersusLayoutTest, EveryPageIsReadableInEveryLanguage) {
    Screen::SetResolution(GetParam(), 1080);
    for (int kind = 0; kind < ToInt(eCreatureType::Num); ++kind) {
        SaveDataManager::Instance()->systemData().UnlockCreature(static_cast<eCreatureType>(kind));
    }
    SaveDataManager::Instance()->systemData().ClearNew();
    Configure::SetObuttonBehavior(false);

    // Languages count from 1 and Num is itself the last one, hence the <=; the creature kinds
    // above count from 0 and stop before Num.
    for (int language = 1; language <= ToInt(eLanguage::Num); ++language) {
        SCOPED_TRACE(language);
        LocalizationData::Entity()->ChangeLanguage(static_cast<AvailableLanguage>(language));
        // The current screen is static and may still name a page from the round before, so each
        // language sets it back to the first.
        UIVersusSettings::currentScreen = UIVersusSettings::eScreen::First;
        OpenScene("selector_vs");
        // Without this check, a language that did not take effect would pass by testing the old
        // one again.
        ASSERT_EQ(ToInt(LocalizationData::Entity()->CurrentLanguage()), language);
        setUp().Back(false);
        CheckAndClose();

        setUp().SetLocal();
        // Four players are needed from here on, since the selection below changes the level on
        // slot 3.
        Find<UIVersusRules>()->ChangeNumUser();
        Find<UIVersusRules>()->SwitchInput();
        CheckAndClose();

        setUp().Apply();
        selector().GetElement(3)->ChangeCpuLevel(+1);
        selector().SetPlayerState(1, FINISHED);
        selector().GetElement(0)->OnClickedName();
        CheckAndClose();
        // The gadget grid stays open over these calls: Check looks at it as it opens,
        // CheckEveryName changes the names shown, and only CheckAndClose leaves it.
        selector().GetElement(0)->OnClickedGadget(0);
        Check();
        CheckEveryName();
        CheckAndClose();
        selector().ChangeStage(0, 0);
        CheckAndClose();
    }
}

// At a height of 1080 these widths give 4:3, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Widths, VersusLayoutTest, testing::Values(1440, 1920, 2520));

}  // namespace
}  // namespace zentrox
