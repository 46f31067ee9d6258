/*
 * Drives the title's save picker and the home menu through their scenes, and checks what reaches
 * the screen, the log and the save on disk. A test usually fills a save slot, opens a scene, lets
 * game time run so that fades and page changes finish, and then acts by key, tap or direct call.
 * The current slot, the save in memory, the player infos and the network manager are shared
 * singletons, so a slot has to be written before the scene that reads it is opened. Several tests
 * repeat an action on purpose, to show that a second press during a scene change does nothing.
 */
#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/picture.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_inspection.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/match/player_infos.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "framework/save/savedata_transfer.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/builtin_settings.h"
#include "framework/settings/vosk_game_system.h"
#include "gadgets/skills/skill_dictionary.h"
#include "menus/home/ui_home.h"
#include "menus/home/ui_news.h"
#include "menus/home/ui_savedata_operator.h"
#include "menus/title/ui_savedata_sel.h"
#include "menus/title/ui_title.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/unit_param_for_network.h"
#include "screens/lobby/ui_coop.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_follow_list.h"
#include "screens/lobby/ui_friend_add.h"
#include "screens/lobby/ui_network_beacon.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/scripted_transport.h"

namespace zentrox {
namespace {

// Holds the steps that the tests share. The scene helpers return only after some game time has
// passed, so callers can look at the screen at once.
class HomeTest : public MenuTest {
protected:
    void OpenTitle() {
        OpenScene("title");
        RunSeconds(1);
    }

    /// Writes a slot that holds a save, and leaves slot `selected` chosen.
    static void WriteSlot(int slot) {
        // The order matters: Save takes no slot, so the reload first makes this slot the current
        // one. The slot is still current when the helper returns, and tests that call Save or Load
        // afterwards depend on that.
        PlayerPrefs::Reload(slot, true);
        SaveDataManager::Instance()->SetDefault();
        // Gives each slot its own amount, so that a test can tell which save was loaded: slot 2
        // holds 1002 and slot 3 holds 1003.
        SaveDataManager::Instance()->currentSavedata()._souls = 1000 + slot;
        SaveDataManager::Instance()->Save();
        // Waits for the write to end, so that a caller can look for the slot or reload it straight
        // away.
        PlayerPrefs::FinishWrites();
    }

    void OpenHome() {
        OpenScene("selector_home");
        RunSeconds(1.5f);
        // A failed ASSERT in a void helper returns from the helper only. The test that called it
        // carries on and may then fail in less obvious places.
        ASSERT_TRUE(UIHome::isExists());
    }

    /// Where, across the screen, a preview's creature is drawn: the columns of its picture that it covers, placed
    /// where the picture shows. The pictures of a pair are clear around their creatures.
    static std::pair<float, float> ModelSpan(UIHome& home, int slot) {
        // The creature is drawn by its own camera into a texture, and the picture element shows
        // that texture in the menu. Both are needed: the texture tells which columns are covered,
        // the element where they end up on the screen.
        const Ref<Camera> camera = home.GetViewModel(slot)->viewCamera();
        const Ref<Transform> picture = home.transform().Find(Format("Party/Preview{0}", slot));
        if (!camera || !picture || !camera->target()) {
            // ASSERT macros cannot be used in a function that returns a value, so the failure is
            // added by hand. The empty span has equal ends, which also fails a caller's check that
            // left is less than right.
            ADD_FAILURE() << "preview " << slot << " shows no creature";
            return {};
        }
        // Draws now, so that the pixels read next show the creature as it stands at this moment.
        Graphics::Draw(*camera);
        const Picture drawn = camera->target()->ToPicture();
        // Both ends start outside the picture, so the first solid pixel sets them both. If no
        // pixel is solid, left stays at the width and right at -1, and the span comes out reversed
        // instead of looking like a creature.
        int left = drawn.width();
        int right = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.at(x, y).a > kSolid) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        const Rect shown = UiRect::Of(picture->object()).worldBounds();
        // Scales a picture column to the screen. With an element at x 100 that is 400 wide and a
        // picture 200 pixels wide, column 50 lands at 100 + 400 * 50 / 200 = 200.
        const auto across = [&](int x) { return shown.x + shown.width * static_cast<float>(x) / drawn.width(); };
        // The last covered column counts in full, so the span ends at the far edge of that pixel,
        // one column further on.
        return {across(left), across(right + 1)};
    }

    // The comparison is strict: a pixel with an alpha of exactly 128 is left out, which keeps
    // faint edges from widening the span.
    static constexpr uint8_t kSolid = 128;  ///< alpha above which a pixel is the creature's

    // Answers the open question by calling the dialog itself, without a key press. The question
    // must already have been raised, so callers let some time run first.
    static void Answer(bool yes) {
        const Ref<UIDialogNetwork> dialog = UIDialogNetwork::Instance();
        yes ? dialog->Decide() : dialog->Cancel();
    }
};

TEST_F(HomeTest, AnEmptySlotStartsTheCampaignAndAUsedOneOpensHomeOnce) {
    // The first pass picks slot 0 while nothing has been written, the second picks slot 2 after a
    // save was put there. Both passes go through the same steps, so only the saved slot can
    // account for a different outcome.
    for (const bool used : {false, true}) {
        if (used) {
            WriteSlot(2);
        }
        OpenTitle();
        const Ref<UITitle> title = Scenes::Find<UITitle>();
        title->ShowSavedataSel();
        RunSeconds(0.5f);
        const Ref<UISavedataSel> picker = Scenes::Find<UISavedataSel>();
        ASSERT_TRUE(picker && picker->isActiveAndEnabled());
        // Slots are counted from 0 in code and from 1 on screen, so index 2 reads "Slot 3". The
        // shorter text is expected in both passes, as it is also part of the new game label.
        EXPECT_EQ(IsTextVisible("Slot 3: new game"), !used);
        EXPECT_EQ(IsTextVisible("Slot 3"), true);

        const Ref<UISavedataSelElement> row = picker->elements().at(used ? 2 : 0);
        // Only a slot that holds a save offers to be erased.
        EXPECT_EQ(row->delButton()->object().activeSelf(), used);
        // The second selection and the direct call to ToHome come while the first selection is
        // already leaving the title. They must neither start another scene change nor alter where
        // the first one leads.
        row->Select();
        row->Select();
        title->ToHome();
        EXPECT_TRUE(SceneManager::IsSceneChanging());
        FinishSceneChange();
        EXPECT_EQ(Scenes::activeName(), used ? "selector_home" : "tutorial_basic")
            << "a new game begins with the first lesson";
        EXPECT_EQ(VoskGameSystem::selectorSceneName, "selector_home");
        EXPECT_EQ(BattleInitializer::battleMode, BattleInitializer::BattleMode::LEVEL);
        EXPECT_EQ(PlayerPrefs::saveDataIndex(), used ? 2 : 0);
        // A used slot 2 brings its 1002 souls along, while an empty slot starts from the default
        // save and keeps nothing of what was in memory.
        EXPECT_EQ(SaveDataManager::Instance()->souls(), used ? 1002 : Savedata::DefaultSavedata()._souls);
    }
}

TEST_F(HomeTest, ErasingASlotFromThePickerLeavesTheOthersAndTheWorkingSave) {
    WriteSlot(1);
    WriteSlot(3);
    // Makes slot 3 current and loads it, so that the slot erased below is not the one being
    // played.
    PlayerPrefs::Reload(3, true);
    SaveDataManager::Instance()->Load();
    OpenTitle();
    Scenes::Find<UITitle>()->ShowSavedataSel();
    RunSeconds(0.5f);

    // Index 1 is the row labelled slot 2, which is the number that the question has to name.
    Tap(*Scenes::Find<UISavedataSel>()->elements().at(1)->delButton());
    RunSeconds(0.3f);
    EXPECT_TRUE(IsTextVisible("Erase the save in slot 2?"));
    Answer(true);
    RunSeconds(0.5f);
    EXPECT_FALSE(PlayerPrefs::IsExist(1));
    EXPECT_TRUE(PlayerPrefs::IsExist(3));
    EXPECT_TRUE(IsTextVisible("Slot 2: new game"));
    // 1003 is the amount written to slot 3, so the save in memory has been neither reset nor
    // replaced by the erasure.
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 1003) << "the current slot's save is untouched";
}

// The versus selection saves on its way into a match: what was erased must not come back with it.
TEST_F(HomeTest, ErasingTheCurrentSlotForgetsItsSaveAndSelectingItStartsANewGame) {
    // WriteSlot leaves slot 3 current with 1003 souls in memory, which is what makes this the
    // erasure of the slot in play.
    WriteSlot(3);
    OpenTitle();
    Scenes::Find<UITitle>()->ShowSavedataSel();
    RunSeconds(0.5f);
    const Ref<UISavedataSelElement> row = Scenes::Find<UISavedataSel>()->elements().at(3);
    row->Delete();
    RunSeconds(0.3f);
    Answer(true);
    RunSeconds(0.3f);
    EXPECT_FALSE(PlayerPrefs::IsExist(3));
    // Erasing the current slot must reset the save in memory as well as remove the one on disk.
    EXPECT_EQ(SaveDataManager::Instance()->souls(), Savedata::DefaultSavedata()._souls);

    // Saves as a later step of the game would, then reads the slot back from disk. If the old save
    // had stayed in memory, 1003 souls would return here in place of the default.
    SaveDataManager::Instance()->Save();
    PlayerPrefs::FinishWrites();
    PlayerPrefs::Reload(3, true);
    SaveDataManager::Instance()->Load();
    EXPECT_EQ(SaveDataManager::Instance()->souls(), Savedata::DefaultSavedata()._souls);

    // The save just above has filled the slot again. It is deleted once more so that selecting the
    // row meets an empty slot and starts the first lesson.
    PlayerPrefs::Delete(3);
    row->Select();
    FinishSceneChange();
    EXPECT_EQ(Scenes::activeName(), "tutorial_basic");
}

TEST_F(HomeTest, ThePickerShowsItsFourSlotsEachTimeItOpens) {
    WriteSlot(1);
    OpenTitle();
    // Opening the picker three times shows whether it builds its rows anew without clearing the
    // old ones, which would give 8 rows at the second opening instead of 4.
    for (int opening = 0; opening < 3; ++opening) {
        Press(Key::Right);
        RunSeconds(0.5f);
        const Ref<UISavedataSel> picker = Scenes::Find<UISavedataSel>();
        ASSERT_TRUE(picker && picker->isActiveAndEnabled()) << opening;
        EXPECT_EQ(picker->GetComponentsInChildren<UISavedataSelElement>().size(), UISavedataSel::MAX_SAVEDATA)
            << opening;
        const std::vector<std::string> texts = VisibleTexts();
        // These counts compare whole texts, unlike IsTextVisible. Slot index 1 holds the save, so
        // "Slot 2" stands alone, and a label drawn twice would be counted as 2.
        EXPECT_EQ(std::ranges::count(texts, "Slot 1: new game"), 1) << opening;
        EXPECT_EQ(std::ranges::count(texts, "Slot 2"), 1) << opening;
        EXPECT_EQ(std::ranges::count(texts, "Select"), 1) << "the title's hints give way to the picker's";
        EXPECT_THAT(FindTextFaults(), testing::IsEmpty()) << opening;
        // The picker has to be fully closed before the next round, since the Right key must reach
        // the title to open it again.
        picker->Fadeout();
        RunSeconds(0.5f);
        ASSERT_FALSE(picker->isActiveAndEnabled()) << opening;
    }
}

TEST_F(HomeTest, ThePickerAndItsQuestionAreReadableInEveryLanguageAndAspect) {
    WriteSlot(0);
    WriteSlot(3);
    OpenTitle();
    const Ref<UITitle> title = Scenes::Find<UITitle>();
    // The three widths at a height of 1080 give aspects of 4:3, 16:9 and 21:9, so both the narrow
    // and the wide layout are tried with the longest texts of the languages.
    for (const int width : {1440, 1920, 2520}) {
        Screen::SetResolution(width, 1080);
        // Walks the languages by number, which relies on the values from English to Korean having
        // no gaps. A language added outside that range would not be tried here.
        for (int language = ToInt(AvailableLanguage::English); language <= ToInt(AvailableLanguage::Korean);
             ++language) {
            LocalizationData::Entity()->ChangeLanguage(static_cast<AvailableLanguage>(language));
            RunSeconds(0.5f);
            SCOPED_TRACE(Format("{0} wide in {1}", width, LocalizationData::Entity()->CurrentLanguage()));
            title->ShowSavedataSel();
            RunSeconds(0.5f);
            EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
            // The expected text is looked up in the language just chosen, so the check needs no
            // list of translations. Row index 3 is shown as slot 4.
            EXPECT_TRUE(IsTextVisible(Format(Localization::Get(LocalizedTextKey::SAVEDATA_SLOT), 4)));
            Scenes::Find<UISavedataSel>()->elements().at(3)->Delete();
            RunSeconds(0.4f);
            EXPECT_TRUE(IsTextVisible(Format(Localization::Get(LocalizedTextKey::SAVEDATA_DELETE), 4)));
            EXPECT_THAT(FindTextFaults(), testing::IsEmpty());
            // Answering no keeps slot 3 filled. Later rounds need that save, because they raise
            // the same question about it.
            Answer(false);
            Scenes::Find<UISavedataSel>()->Fadeout();
            RunSeconds(0.5f);
        }
    }
}

TEST_F(HomeTest, BackClosesAPageThenAsksBeforeTheTitleAndLeavesOnce) {
    WriteSlot(0);
    OpenHome();
    const Ref<UIHome> home = UIHome::Instance();
    home->OnSelectMenu(ToInt(eHomeMenu::Data));
    RunSeconds(0.5f);
    EXPECT_EQ(home->openPage(), eHomeMenu::Data);
    // An open page adds one action to the stack that Back works through from the top.
    EXPECT_EQ(home->backActionCount(), 1);

    // A picker on the page closes first.
    bool pickerOpen = true;
    // Back actions are told apart by their shared pointer, not by what they do. The empty action
    // passed for removal is a different pointer from the one on top, so both entries stay.
    const auto picker = std::make_shared<const std::function<void()>>([&] { pickerOpen = false; });
    home->AddBackAction(picker);
    home->RemoveBackAction(std::make_shared<const std::function<void()>>([] {}));
    EXPECT_EQ(home->backActionCount(), 2) << "only the action on top is removed";
    // The first Back runs the picker's action only, and the page beneath stays open until the next
    // one.
    home->Back();
    EXPECT_FALSE(pickerOpen);
    EXPECT_EQ(home->openPage(), eHomeMenu::Data);

    home->Back();
    RunSeconds(0.5f);
    EXPECT_EQ(home->openPage(), eHomeMenu::None);
    // With the stack empty, Back asks before leaving. The first Return accepts, and the second
    // Return and the direct load arrive during the scene change, where they must be ignored.
    home->Back();
    RunSeconds(0.3f);
    EXPECT_TRUE(IsTextVisible("Return to the title screen?"));
    Press(Key::Return);
    Press(Key::Return);
    home->LoadScene("title", SceneManager::kNoTips, false);
    FinishSceneChange();
    EXPECT_EQ(Scenes::activeName(), "title");
    EXPECT_TRUE(PlayerPrefs::IsExist(0));
}

TEST_F(HomeTest, TheSelectedPageButtonClosesItsOpenPage) {
    WriteSlot(0);
    OpenHome();
    const Ref<UIHome> home = UIHome::Instance();
    home->OnSelectMenu(ToInt(eHomeMenu::Data));
    RunSeconds(0.5f);
    // Choosing the page that is already open works as a toggle. Its back action has to go with it,
    // or the next Back would be spent on a page that is no longer there.
    home->OnSelectMenu(ToInt(eHomeMenu::Data));
    RunSeconds(0.5f);
    EXPECT_EQ(home->openPage(), eHomeMenu::None);
    EXPECT_EQ(home->backActionCount(), 0);
}

TEST_F(HomeTest, TheLocalMatchPageSavesAndLeavesOnceForTheVersusSelection) {
    WriteSlot(0);
    OpenHome();
    const Ref<UIHome> home = UIHome::Instance();
    // This amount exists only in memory until something saves. WriteSlot left 1000 on disk, so
    // finding 4321 there later proves that leaving home saved the slot.
    SaveDataManager::Instance()->SetSouls(4321);
    const Ref<Button> button = Scenes::FindByName("VersusButton")->GetComponent<Button>();
    button->onClick.Raise();
    RunFrames(2);
    EXPECT_TRUE(SceneManager::IsSceneChanging());
    // The second click and the call to SelectBattle fall within the scene change, and the versus
    // selection must still be where it ends.
    button->onClick.Raise();
    home->SelectBattle();
    FinishSceneChange();
    EXPECT_EQ(Scenes::activeName(), "selector_vs");
    PlayerPrefs::FinishWrites();
    // Reads the slot from disk again, after the writes are done, so that the value in memory
    // cannot pass for a saved one.
    PlayerPrefs::Reload(0, true);
    SaveDataManager::Instance()->Load();
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 4321) << "the slot was saved on the way";
}

TEST_F(HomeTest, ExportAndImportCarryTheSlotAndAnUnreadableFileChangesNothing) {
    WriteSlot(0);
    OpenHome();
    UIHome::Instance()->ToData();
    RunSeconds(0.5f);
    const Ref<UISavedataOperator> data = Scenes::Find<UISavedataOperator>();
    data->ExportSavedata();
    RunSeconds(0.3f);
    EXPECT_TRUE(IsTextVisible("The save was written to"));
    Answer(true);
    EXPECT_TRUE(std::filesystem::exists(SavedataTransfer::ExportPath()));
    // The opening of a link is observed through the log, where it must appear once with the parent
    // folder of the exported file.
    EXPECT_EQ(CountLogged("OpenUrl:file://" + SavedataTransfer::ExportPath().parent_path().string()), 1)
        << "the folder that holds the file opens";

    // Moves the save away from what was exported. The import then has to bring back the 1000 souls
    // that WriteSlot gave slot 0.
    SaveDataManager::Instance()->SetSouls(5);
    data->ImportSavedata();
    RunSeconds(0.3f);
    Answer(true);
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 1000);

    EXPECT_FALSE(UISavedataOperator::TryImportSavedata(dataFolder().path() / "elsewhere.dat"));
    RunSeconds(0.3f);
    EXPECT_FALSE(UIDialogNetwork::isActive()) << "a missing file asks nothing";

    // Overwrites the exported file under its own name, so the import finds a file whose content it
    // cannot read. Unlike the missing file, this one is reported to the player, and the 7 souls
    // must stay.
    dataFolder().Write(SavedataTransfer::ExportPath().filename().string(), "not a save");
    SaveDataManager::Instance()->SetSouls(7);
    data->ImportSavedata();
    RunSeconds(0.3f);
    EXPECT_TRUE(IsTextVisible("No exported save could be read."));
    Answer(true);
    EXPECT_EQ(SaveDataManager::Instance()->souls(), 7);
}

TEST_F(HomeTest, EarnedFeaturesAreAnnouncedOneVisitAtATimeAndThenRecorded) {
    using enum eUnlockFeatures;
    WriteSlot(0);
    // The buffer holds features that were earned but not yet shown. They leave it as home is
    // visited, and end up recorded as unlocked in the save.
    SaveDataManager::Instance()->SetUnlockBuffer(TwoParty | Hyper | Excalibur);
    // Home is opened anew for each notice, as one visit announces one feature. The order here is
    // the order in which the notices must come.
    for (const char* notice : {"A partner can now fight beside you!", "Hyper mode now lasts into every battle!"}) {
        OpenHome();
        EXPECT_TRUE(IsTextVisible(notice)) << notice;
        Press(Key::Return);
        RunSeconds(0.5f);
    }
    EXPECT_TRUE(SaveDataManager::Instance()->currentSavedata().HasFeatureUnlocked(TwoParty | Hyper));
    // The third visit handles what is left in the buffer. The partner notice must not return, and
    // once Excalibur is recorded the buffer is empty.
    OpenHome();
    EXPECT_FALSE(IsTextVisible("A partner can now fight beside you!"));
    EXPECT_TRUE(SaveDataManager::Instance()->currentSavedata().HasFeatureUnlocked(Excalibur));
    EXPECT_EQ(SaveDataManager::Instance()->unlockBuffer(), None);
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

TEST_F(HomeTest, TheFightButtonOpensTheLevelsAndAChosenLevelStartsOnceWithTheParty) {
    WriteSlot(0);
    OpenHome();
    const Ref<UIHome> home = UIHome::Instance();
    home->SelectBattle();
    RunSeconds(0.5f);
    EXPECT_EQ(home->openPage(), eHomeMenu::Battle);

    // The level is chosen before the battle is asked for. The second request finds the scene
    // change under way and must not begin another.
    CampaignManager::SetLevel(eStages::City, 2);
    home->ToBattleScene(false);
    home->ToBattleScene(false);
    EXPECT_TRUE(SceneManager::IsSceneChanging());
    FinishSceneChange();
    EXPECT_EQ(Scenes::activeName(), "stage_city");
    EXPECT_EQ(BattleInitializer::battleMode, BattleInitializer::BattleMode::LEVEL);
    // Starting the level has to carry the creature of the save's first unit over to the first
    // player, where the battle can read it.
    EXPECT_EQ(PlayerInfos::GetPlayerInfo(0, eGameMode::Campaign)->creatureType,
              SaveDataManager::Instance()->currentSavedata()._unitParams.front()._creature);
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

TEST_F(HomeTest, ClosingTheNoticeOfNewlyUnlockedThingsLeavesTheCursorOnTheShop) {
    // Things are unlocked by clearing levels, so this player has cleared the city's first.
    WriteSlot(0);
    LevelDictionary::Instance()->GetStage(eStages::City)->SetProgress(1);
    // WriteSlot resets the save to its defaults, so the unlock has to be added after it and before
    // home opens.
    SaveDataManager::Instance()->currentSavedata()._unlockInfo.UnlockCreature(eCreatureType::Lobster);
    OpenHome();
    ASSERT_TRUE(IsTextVisible("Close"));
    Press(Key::Return);
    RunSeconds(1);
    const Ref<SceneObject> focused = UiEvents::focused();
    // Nothing may be focused, so the reference is checked before its name is read.
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->name(), "ShopButton");
}

TEST_F(HomeTest, BackFirstClosesTheFollowListsEntryOfAnId) {
    WriteSlot(0);
    OpenHome();
    const Ref<UIFollowList> list = Scenes::FindAll<UIFollowList>(true).at(0);
    list->FindUser();
    RunSeconds(0.5f);
    // The entry field must really be open first, otherwise the single Back below would prove
    // nothing about which of the two it closes.
    ASSERT_TRUE(list->isNameInputing());
    UIHome::Instance()->Back();
    RunSeconds(0.5f);
    EXPECT_FALSE(list->isNameInputing());
    EXPECT_FALSE(IsTextVisible(Localization::Get(LocalizedTextKey::UI_RETURN_TITLE))) << "home is not left for that";
}

// The co-op page's list of rooms lies between the home menu's header and the bottom of the screen at any width.
TEST_F(HomeTest, TheCoopRoomListKeepsClearOfTheHeader) {
    WriteSlot(0);
    Accounts::SetUserName(0, "Ridgeback");
    OpenHome();
    const Ref<UIHome> home = UIHome::Instance();
    home->OnSelectMenu(ToInt(eHomeMenu::Network));
    const Ref<UICoop> coop = Scenes::FindAll<UICoop>(true).at(0);
    const Ref<Transform> root = coop->transform().Find("Root");
    // The co-op page is ready only when its root becomes active, which may take a varying number
    // of frames, so the test waits for that and not for a fixed time.
    ASSERT_TRUE(RunUntil([&] { return root->object().activeSelf(); }));
    coop->Search();
    RunSeconds(1);
    const Ref<Transform> sheet = coop->transform().Find("Rooms/Sheet");
    const Ref<Transform> header = home->transform().Find("Header");
    ASSERT_TRUE(sheet && header && sheet->object().activeInHierarchy());
    for (const int width : {1440, 1920, 2520}) {
        SCOPED_TRACE(Format("{0}x1080", width));
        Screen::SetResolution(width, 1080);
        // Gives the layout time to follow the new size before its bounds are read.
        RunFrames(2);
        const Rect list = UiRect::Of(sheet->object()).worldBounds();
        const Rect top = UiRect::Of(header->object()).worldBounds();
        EXPECT_FALSE(Meet(list, top));
        EXPECT_GE(list.y, 0);
        EXPECT_LE(list.y + list.height, static_cast<float>(Screen::height()));
    }
}

TEST_F(HomeTest, APartnerMetInCoopIsOfferedToFollowWhereTheSessionEnds) {
    WriteSlot(0);
    OpenHome();
    // The name must be absent at first, so that its later appearance can only come from the friend
    // being set.
    EXPECT_FALSE(IsTextVisible("Ridgeback"));
    ASSERT_TRUE(UIFriendAdd::SetFriends({{"id-Ridgeback", "Ridgeback"}}));
    RunSeconds(0.5f);
    EXPECT_TRUE(IsTextVisible("Ridgeback"));
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

TEST_F(HomeTest, EachPartyPreviewWearsItsPlayersColour) {
    WriteSlot(0);
    Savedata& save = SaveDataManager::Instance()->currentSavedata();
    // The partner needs three things before home opens: the feature unlocked, a unit in the save,
    // and that unit's id selected for player 1.
    save.SetFeatureUnlocked(eUnlockFeatures::TwoParty);
    SaveDataManager::Instance()->SetCampaignSelectedUnit(1, save.AddNewUnit(eCreatureType::Blue)._id);
    SaveDataManager::Instance()->Save();
    // The two colours differ from each other, so previews that were swapped or shared one colour
    // would fail the checks below.
    PlayerInfos::GetPlayerInfo(0, eGameMode::Campaign)->color = 1;
    PlayerInfos::GetPlayerInfo(1, eGameMode::Campaign)->color = 2;
    OpenHome();
    const Ref<UIHome> home = UIHome::Instance();
    ASSERT_TRUE(home->HasUnit(1));
    EXPECT_EQ(home->GetViewModel(0)->altColor(), 1);
    EXPECT_EQ(home->GetViewModel(1)->altColor(), 2);
}

// The partner's home in co-op shows the host's creature where a saved partner would stand.
TEST_F(HomeTest, TwoCreaturesStandApartOnTheScreenAndAloneOneKeepsItsSize) {
    WriteSlot(0);
    Savedata& save = SaveDataManager::Instance()->currentSavedata();
    save.SetFeatureUnlocked(eUnlockFeatures::TwoParty);
    const int partner = save.AddNewUnit(eCreatureType::Blue)._id;
    // Home is given a pointer to these parameters, so they are declared outside the loops and
    // outlive every use of it.
    UnitParamForNetwork host;
    host.SetCreatureType(eCreatureType::Blue);
    for (const int width : {1440, 1920, 2520}) {
        SCOPED_TRACE(width);
        Screen::SetResolution(width, 1080);
        // The online pass empties place 1, so each width selects and saves the partner again
        // before home is opened.
        SaveDataManager::Instance()->SetCampaignSelectedUnit(1, partner);
        SaveDataManager::Instance()->Save();
        OpenHome();
        UIHome& home = *UIHome::Instance();
        for (const bool online : {false, true}) {
            SCOPED_TRACE(online ? "co-op partner" : "saved partner");
            if (online) {
                // The saved partner is removed before the host's creature takes the same place, so
                // that the spans measured next belong to the online one.
                home.SetUnit(nullptr, 1);
                home.SetUnitNetwork(&host, 1);
            }
            RunSeconds(1);
            const auto [firstLeft, firstRight] = ModelSpan(home, 0);
            const auto [secondLeft, secondRight] = ModelSpan(home, 1);
            EXPECT_LT(firstLeft, firstRight);
            // The spans may touch but not overlap: a first creature ending at 900 allows a second
            // that starts at 900, not one that starts at 899.
            EXPECT_LE(firstRight, secondLeft) << "the two creatures stand in each other";
            EXPECT_LE(secondRight, static_cast<float>(Screen::width())) << "the second runs off the screen";
        }
        // The size is taken while two creatures are shown, then compared once the second is gone.
        // A first preview 500 wide in the pair must grow beyond 600 when alone.
        const Vector2 pair = UiRect::Of(home.transform().Find("Party/Preview0")->object()).size();
        home.SetUnitNetwork(nullptr, 1);
        RunFrames(2);
        EXPECT_GT(UiRect::Of(home.transform().Find("Party/Preview0")->object()).width(), pair.x * 1.2f)
            << "alone, the creature takes the room of two";
    }
}

}  // namespace
}  // namespace zentrox

namespace zentrox {
namespace {

TEST_F(HomeTest, EachNoticeOfAFeatureLeadsToWhereItIsUsed) {
    using enum eUnlockFeatures;
    WriteSlot(0);
    SaveDataManager::Instance()->SetUnlockBuffer(TwoParty | Hyper | Genkidama | Copter);
    // Checks for the notice, closes it, and leaves a second for home to move to the page and focus
    // that the notice leads to.
    const auto closeNotice = [this](const char* notice) {
        EXPECT_TRUE(IsTextVisible(notice)) << notice;
        Press(Key::Return);
        RunSeconds(1);
    };
    // Gives a readable word when nothing has the focus, so a failed comparison prints it and no
    // empty reference is followed.
    const auto focused = [] { return UiEvents::focused() ? UiEvents::focused()->name() : std::string("nothing"); };

    OpenHome();
    closeNotice("A partner can now fight beside you!");
    EXPECT_EQ(UIHome::Instance()->openPage(), eHomeMenu::Equip);
    // Home is not opened again here: the partner feature has two notices that follow each other
    // within one visit.
    closeNotice("Choose your partner on the loadout page.");
    EXPECT_EQ(focused(), "Creature") << "on the partner's first button";

    OpenHome();
    closeNotice("Hyper mode now lasts into every battle!");
    EXPECT_EQ(UIHome::Instance()->openPage(), eHomeMenu::Battle);
    EXPECT_EQ(CampaignManager::stageIndex(), eStages::Ring);
    EXPECT_EQ(CampaignManager::levelIndex(), 5);

    // The skills share one notice, which leads to the last of them.
    OpenHome();
    // The temporary string behind c_str lives until the end of this full expression, so the
    // pointer stays valid for the whole call.
    closeNotice(Format("New skills: {0},{1}", SkillDictionary::GetSkillName(eSkills::DAMA),
                       SkillDictionary::GetSkillName(eSkills::COPTER))
                    .c_str());
    EXPECT_EQ(UIHome::Instance()->openPage(), eHomeMenu::Equip);
    EXPECT_EQ(focused(), "COPTER");
    EXPECT_EQ(SaveDataManager::Instance()->unlockBuffer(), None);
    EXPECT_TRUE(SaveDataManager::Instance()->currentSavedata().HasFeatureUnlocked(Genkidama | Copter));
}

TEST_F(HomeTest, OnlineAPendingPartnerIsRecordedWithoutANotice) {
    using enum eUnlockFeatures;
    WriteSlot(0);
    SaveDataManager::Instance()->SetUnlockBuffer(TwoParty);
    // The scripted transport is put in place before hosting starts, because StartHost then runs on
    // it.
    NetworkManager::Instance()->UseTransport(std::make_unique<ScriptedTransport>());
    NetworkManager::Instance()->StartHost("room", {}, eGameMode::Versus, false, true, "");
    ASSERT_TRUE(NetworkManager::isOnline());
    OpenHome();
    EXPECT_FALSE(IsTextVisible("A partner can now fight beside you!"));
    // A suppressed notice still has to finish its work: the feature is recorded and leaves the
    // buffer, so it will not come up on a later visit.
    EXPECT_TRUE(SaveDataManager::Instance()->currentSavedata().HasFeatureUnlocked(TwoParty));
    EXPECT_EQ(SaveDataManager::Instance()->unlockBuffer(), None);
}

TEST_F(HomeTest, TheBeaconStandsAsideInTheHomeMenuAndShowsNoLineOverItsShop) {
    WriteSlot(0);
    NetworkManager::Instance()->UseTransport(std::make_unique<ScriptedTransport>());
    NetworkManager::Instance()->StartHost("room", {}, eGameMode::Versus, false, true, "");
    OpenTitle();
    // The reference is used again after two more scene changes, so the test relies on the beacon
    // outliving the title scene.
    UINetworkBeacon& beacon = *Scenes::Find<UINetworkBeacon>();
    // Remembers where the beacon stands outside home, to show at the end that it returns there.
    const float own = UiRect::Of(beacon.object()).offset().x;
    ASSERT_NE(beacon.state(), UINetworkBeacon::eState::None);
    // Looks the text up again at each call, so the checks read the line as it is after each scene
    // change.
    const auto line = [&] { return beacon.GetComponentsInChildren<Text>(true).at(0); };
    EXPECT_TRUE(line()->object().activeInHierarchy());

    OpenHome();
    EXPECT_EQ(UiRect::Of(beacon.object()).offset().x, UINetworkBeacon::kHomeX);
    UIHome::Instance()->OnSelectMenu(ToInt(eHomeMenu::Shop));
    RunSeconds(0.5f);
    EXPECT_EQ(beacon.state(), UINetworkBeacon::eState::Hidden);
    // Over the shop, the line must be empty as well as the beacon's state hidden.
    EXPECT_EQ(line()->text(), "");

    OpenTitle();
    EXPECT_EQ(UiRect::Of(beacon.object()).offset().x, own);
    EXPECT_TRUE(line()->object().activeInHierarchy());
}

TEST_F(HomeTest, ANewsEntryOpensTheStorePageAndIsNoButtonWhereTheBuildNamesNone) {
    // The settings are one shared instance, so the address is kept here and put back at the end
    // for the tests that follow.
    const std::string kept = BuiltinSettings::Instance()->shopUrl;
    for (const std::string shop : {"", "https://shop.example/zentrox"}) {
        BuiltinSettings::Instance()->shopUrl = shop;
        // The entry is spawned after the address has been set, and a new one is made for each
        // pass, so its button reflects the value of that pass.
        const Ref<SceneObject> entry = SpawnOnCanvas(R"({"components": {
            "UiRect": {"size": [700, 240]}, "Button": {"transition": "None", "onClick": "OnClicked"}, "UINewsElement": {}}})");
        RunFrames(2);
        EXPECT_EQ(entry->GetComponent<Button>()->interactable(), !shop.empty()) << shop;
        // The tap is made in both passes: without an address the button is off and the tap must
        // log no opening, with one it must log exactly one.
        Tap(*entry->GetComponent<Button>());
        EXPECT_EQ(CountLogged("OpenUrl:" + shop), shop.empty() ? 0 : 1) << shop;
        Destroy(entry);
    }
    BuiltinSettings::Instance()->shopUrl = kept;
}

}  // namespace
}  // namespace zentrox
