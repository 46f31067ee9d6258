/*
 * Plays the title, settings and controls screens through loaded scenes with simulated keys, taps
 * and elapsed time, then checks visible text, component state and the stored System.txt. Tests on
 * the title fixture usually open the title first, go on to the settings from it, and from there to
 * a page or dialog. The movie test instead builds a small title of its own over a temporary asset
 * folder. Time has to be run after an action before its result is checked, since screens open,
 * close and hand over the keys across frames. Language, touch layout and volumes are reached
 * through shared objects or static calls, so the order of steps within a test matters.
 */
#include "battle/battle_manager.h"
#include "battle/tutorial/tutorial.h"
#include "engine/core/files.h"
#include "engine/platform/screen.h"
#include "engine/render/post_volume.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_inspection.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/localization/text_localizer.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/sound/bgm_manager.h"
#include "framework/sound/sound_manager.h"
#include "menus/settings/ui_controls_page.h"
#include "menus/settings/ui_settings.h"
#include "menus/title/ui_title.h"
#include "menus/widgets/ui_left_or_right.h"
#include "screens/battle/ui_pause.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_name_input.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/video_clip.h"
#include "touch/cursor/pad_selection.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

using testing::IsEmpty;

// Each helper runs simulated time after acting, so a test can check the outcome straight away.
// Calls made without a helper need their own wait.
class TitleTest : public MenuTest {
protected:
    void OpenTitle() {
        OpenScene("title");
        RunSeconds(1);
    }

    // Goes through the title's own method rather than loading the settings scene directly, so the
    // title has to be open. The half second lets the settings load before they are looked up.
    Ref<UISettings> OpenSettings() {
        Scenes::Find<UITitle>()->ToSettings();
        RunSeconds(0.5f);
        return Scenes::Find<UISettings>();
    }

    // The pause after each key keeps the presses apart, so that a page or dialog opened by one key
    // can receive the next.
    void PressAll(std::initializer_list<Key> keys) {
        for (const Key key : keys) {
            Press(key);
            RunSeconds(0.2f);
        }
    }
};

// The dialog is put up before the title loads, so the title has to start with its pad selection
// disabled. The Return that closes the dialog must not also choose an entry on the title, which is
// why no scene change may be under way afterwards.
TEST_F(TitleTest, StaysInertUntilAStartUpDialogIsClosed) {
    UIDialogNetwork::Instance()->PutConfirm("Welcome", nullptr);
    OpenTitle();
    EXPECT_FALSE(FindTapPoint("Settings"));
    EXPECT_FALSE(Scenes::Find<UITitle>()->GetComponentInChildren<uGuiPadSelection>()->enabled());

    PressAll({Key::Return});
    RunSeconds(0.3f);
    EXPECT_TRUE(FindTapPoint("Settings"));
    EXPECT_FALSE(SceneManager::IsSceneChanging());
}

// Only the first of three requests made in a row may win: theme_sample becomes the active scene,
// and the later calls for the title and the settings are dropped. The two Down presses beforehand
// put the cursor on the settings entry. When the title is opened again, a single Return opens the
// settings, which shows that the cursor position outlived the scene.
TEST_F(TitleTest, IsLeftOnceAndRemembersItsCursor) {
    OpenTitle();
    Press(Key::Down);
    Press(Key::Down);
    const Ref<UITitle> title = Scenes::Find<UITitle>();
    title->ToScene("theme_sample");
    title->ToScene("title");
    title->ToSettings();
    FinishSceneChange();
    EXPECT_EQ(Scenes::activeName(), "theme_sample");
    EXPECT_FALSE(Scenes::IsLoaded("settings"));

    OpenTitle();
    PressAll({Key::Return});
    EXPECT_TRUE(Scenes::IsLoaded("settings"));
}

// The movie is requested by hand and cannot be found, so exactly one error naming TitleVideo is
// expected. The Duel object must stay active, as there is no picture to replace it.
TEST_F(TitleTest, WithoutAMovieTheLiveBackgroundStays) {
    OpenTitle();
    const Ref<UITitle> title = Scenes::Find<UITitle>();
    title->StartRoutine(title->PlayMovie());
    RunSeconds(0.5f);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("TitleVideo")));
    EXPECT_TRUE(Scenes::FindByName("Duel")->activeSelf());
}

/// A title of its own over a folder whose one bundle holds the movie.
class TitleMovieTest : public EngineTest {
protected:
    // Lays out the least the movie needs: a manifest that maps TitleVideo to a bundle, and a
    // template whose player reads title.ogv. The clip itself is written by the test.
    TitleMovieTest() {
        Assets::SetFolder(dataFolder().path());
        dataFolder().Write("manifest.json", R"({"bundles": {"videos": {"TitleVideo": "title_video"}}})");
        dataFolder().Write("title_video.template.json", R"({"components": {"AudioSource": {}, "VideoPlayer": {},
            "VideoPlayFromStreaming": {"filePath": "title.ogv"}}})");
    }

    ~TitleMovieTest() override { Assets::SetFolder(_assetFolder); }

private:
    // Member initialisers run before the constructor's body, so this holds the folder that was set
    // before the constructor replaces it. The destructor puts it back.
    std::filesystem::path _assetFolder = Assets::folder();
};

// First plays a clip cut to its first 100 bytes, then the whole one. With the cut clip the still
// must remain active after a second; with the whole clip it must be gone. The last check accepts
// only errors that name GlobalVolumeUI, so an error that speaks of the movie alone would fail the
// test.
TEST_F(TitleMovieTest, TheStillGivesWayOnlyOnceTheMovieShowsAPicture) {
    for (const bool isReadable : {false, true}) {
        const std::string clip = EncodeVideo({200, 100});
        dataFolder().Write("streaming/title.ogv", isReadable ? clip : clip.substr(0, 100));
        // The names given to _selection and _bg refer to the children declared below, so renaming
        // a child means changing both places.
        const Ref<SceneObject> screen = Spawn(R"({"components": {"UITitle": {"_selection": "Menu", "_bg": "Still"}},
            "children": {"Menu": {"components": {"uGuiPadSelection": {}}}, "Still": {}}})");
        const Ref<UITitle> title = screen->GetComponent<UITitle>();
        title->StartRoutine(title->PlayMovie());
        RunSeconds(1);
        EXPECT_EQ(screen->transform().Find("Still")->object().activeSelf(), !isReadable);
        Destroy(screen);
    }
    // This folder has no look for the interface either.
    EXPECT_THAT(TakeErrors(), testing::Each(testing::HasSubstr("\"GlobalVolumeUI\"")));
}

// The scene name is checked without running any time, so ToHome has to set it during the call and
// not when the scene changes.
TEST_F(TitleTest, ANewCampaignReturnsToTheHomeMenuAfterItsFirstBattle) {
    OpenTitle();
    Scenes::Find<UITitle>()->ToHome();
    EXPECT_EQ(VoskGameSystem::selectorSceneName, "selector_home");
}

// The cursor starts on the language row, so Right acts on it without a Down. From English, six
// steps pass through the other five languages and come back to English; one Left from there wraps
// to Korean, the last in the ring.
TEST_F(TitleTest, TheLanguageRowNamesEachLanguageAndCyclesRoundBothWays) {
    OpenTitle();
    OpenSettings();
    for (const char* name : {"Japanese", "简体中文", "繁體中文", "Russian", "Korean", "English"}) {
        PressAll({Key::Right});
        RunSeconds(0.5f);
        EXPECT_TRUE(IsTextVisible(name)) << name;
    }
    EXPECT_EQ(LocalizationData::Entity()->CurrentLanguage(), AvailableLanguage::English);

    PressAll({Key::Left});
    RunSeconds(0.5f);
    EXPECT_TRUE(IsTextVisible("Korean"));
    EXPECT_EQ(LocalizationData::Entity()->CurrentLanguage(), AvailableLanguage::Korean);
}

// The page opens with the pad's wording, although no pad button was pressed. The first keyboard
// key switches the descriptions, so the same control, Guard, is described by different sprites
// before and after it.
TEST_F(TitleTest, TheControlsPageShowsTheButtonsOfTheDeviceInUseAndLeadsBack) {
    using eControl = UIControlsPage::eControl;
    OpenTitle();
    OpenSettings()->ToKeyConfig();
    RunSeconds(0.5f);
    EXPECT_TRUE(IsTextVisible("Pick up a gadget"));
    EXPECT_TRUE(IsTextVisible("D-pad: tap to set off, another way to stop"));
    EXPECT_EQ(UIControlsPage::Describe(eControl::Guard), R"(<sprite name="2460"> <sprite name="2461">)");

    // This press is here to make the keyboard the device in use. The two frames let the page
    // rewrite its rows.
    Press(Key::Down);
    RunFrames(2);
    EXPECT_TRUE(IsTextVisible("and push the mouse the same way"));
    EXPECT_EQ(UIControlsPage::Describe(eControl::Walk),
              R"(<sprite name="W"> <sprite name="A"> <sprite name="S"> <sprite name="D">)");
    EXPECT_EQ(UIControlsPage::Describe(eControl::GetUp),
              R"(Hold <sprite name="A"> or <sprite name="D">, and push the mouse the same way)");
    EXPECT_EQ(UIControlsPage::Describe(eControl::Guard), R"(<sprite name="Q"> <sprite name="E">)");
    EXPECT_EQ(UIControlsPage::Describe(eControl::Pause), R"(<sprite name="Escape">)");
    EXPECT_EQ(UIControlsPage::Describe(eControl::Camera),
              R"(<sprite name="1"> <sprite name="3">, or the middle mouse button)");

    Press(Key::Backspace);
    RunSeconds(1.5f);
    EXPECT_FALSE(IsTextVisible("Pick up a gadget"));
    const uGuiPadSelection& cursor = *Scenes::Find<UISettings>()->GetComponent<uGuiPadSelection>();
    // The row is read before the key is pressed, so the check holds wherever the cursor was left.
    const int row = cursor.currentIndex();
    Press(Key::Down);
    EXPECT_EQ(cursor.currentIndex(), row + 1) << "the settings take the keys again";
}

// Starting at Signs, four Rights pass through PlainSigns, Gestures and Manual and wrap to Signs.
// Two Lefts then wrap to Manual and end on Gestures. That last layout is the one behind the battle
// screen mode and the stored value 2 checked below, so changing the steps means changing both.
TEST_F(TitleTest, TheControlsPageStepsRoundTheTouchLayoutsAndStoresTheChoice) {
    OpenTitle();
    OpenSettings()->ToKeyConfig();
    RunSeconds(0.5f);
    EXPECT_TRUE(IsTextVisible("Signs"));
    const std::vector<std::tuple<Key, TouchLayout, const char*>> steps{
        {Key::Right, TouchLayout::PlainSigns, "Standing signs"}, {Key::Right, TouchLayout::Gestures, "Gestures"},
        {Key::Right, TouchLayout::Manual, "Two sticks"},         {Key::Right, TouchLayout::Signs, "Signs"},
        {Key::Left, TouchLayout::Manual, "Two sticks"},          {Key::Left, TouchLayout::Gestures, "Gestures"}};
    for (const auto& [key, layout, name] : steps) {
        Press(key);
        RunFrames(2);
        EXPECT_EQ(Configure::touchLayout(), layout);
        EXPECT_TRUE(IsTextVisible(name)) << name;
    }
    EXPECT_EQ(UITouchToStick::battleScreenMode(), UITouchToStick::ScreenMode::VoskAutoEasy);

    // The first Backspace leaves the controls page and the second leaves the settings. The longer
    // wait between them gives the settings time to take the keys again.
    Press(Key::Backspace);
    RunSeconds(1.5f);
    Press(Key::Backspace);
    RunSeconds(1);
    EXPECT_THAT(ReadFile(dataFolder().path() / "System.txt").value_or(""), testing::HasSubstr("touchLayout : 2"));
    Configure::SetTouchLayout(TouchLayout::Signs);
}

// Each layout is played differently, and the rows of a finger say how the chosen one is.
TEST_F(TitleTest, TheTouchRowsOfTheControlsPageDescribeTheChosenLayout) {
    OpenTitle();
    OpenSettings()->ToKeyConfig();
    RunSeconds(0.5f);
    const Transform& page = Scenes::Find<UIControlsPage>()->transform();
    // The tap itself makes touch the device in use, which switches the rows to their touch
    // wording. The assertion stops the test here if that fails, because every later check reads
    // those rows.
    Tap(*page.Find("Sheet/Rows/Walk/Body/Value")->object().GetComponent<Text>());
    RunFrames(2);
    ASSERT_EQ(UIControlsPage::DeviceInUse(), UIControlsPage::eDevice::Touch);

    struct Rows {
        TouchLayout layout;
        std::vector<const char*> shown;
        std::vector<const char*> gone;
    };
    // The words under gone catch rows that kept the text of another layout. The capital matters
    // for PlainSigns: "The flying sword" must be gone while "Light the flying sword" is shown.
    const std::vector<Rows> layouts{
        {TouchLayout::Signs, {"The row at the bottom", "The shield; the claw", "The flying sword"}, {}},
        {TouchLayout::PlainSigns,
         {"The row at the bottom", "The shield, which stays lit until tapped again",
          "Light the flying sword: that arm's punches throw"},
         {"The shield; the claw", "The flying sword"}},
        {TouchLayout::Gestures,
         {"Tap on that arm's side; flick up to reach out", "Flick towards the middle",
          "Flick outwards from the gadget's picture"},
         {"The sign with its picture", "The shield; the claw"}},
        {TouchLayout::Manual,
         {"The circle at the bottom; a short tap stops", "The stick under your thumb, on that arm's side",
          "Hold the stick on the arm's gadget icon", "The throw button below the gadget icon",
          "Push a thumb out at the screen's side", "Tap the lightning; then drag from it"},
         {"The row at the bottom", "Drag on that arm's side"}},
    };
    UILeftOrRight& stepper = *page.Find("Sheet/Layout")->object().GetComponent<UILeftOrRight>();
    for (const Rows& rows : layouts) {
        // Steps until the setting itself reports the wanted layout, so the starting layout does
        // not matter. This relies on Right changing the setting during the call, as no frames run
        // inside the loop.
        while (Configure::touchLayout() != rows.layout) {
            stepper.Right();
        }
        RunFrames(2);
        for (const char* words : rows.shown) {
            EXPECT_TRUE(IsTextVisible(words)) << ToInt(rows.layout) << ": " << words;
        }
        for (const char* words : rows.gone) {
            EXPECT_FALSE(IsTextVisible(words)) << ToInt(rows.layout) << ": " << words;
        }
    }
    // The list ended on Manual, so one more step wraps to Signs.
    stepper.Right();
    RunFrames(2);
    EXPECT_FALSE(page.Find("Sheet/Rows/Camera")->object().activeSelf()) << "the signs turn no camera";

    // The words of every layout fit their rows in each language, also on a 4:3 screen.
    Screen::SetResolution(1440, 1080);
    // Walks the enum by number, which relies on English and Korean being its first and last
    // languages with no gaps between them. The assertion confirms that each change took effect
    // before the texts are measured.
    for (int language = ToInt(AvailableLanguage::English); language <= ToInt(AvailableLanguage::Korean); ++language) {
        LocalizationData::Entity()->ChangeLanguage(static_cast<AvailableLanguage>(language));
        RunSeconds(0.5f);
        ASSERT_EQ(ToInt(LocalizationData::Entity()->CurrentLanguage()), language);
        // Here layout only counts steps. The stepper moves before the check, so a failure reported
        // with layout 0 in the first language concerns PlainSigns, the one after Signs.
        for (int layout = 0; layout < ToInt(TouchLayout::Num); ++layout) {
            stepper.Right();
            RunFrames(3);
            EXPECT_THAT(FindTextFaults(), testing::IsEmpty()) << language << " " << layout;
        }
    }
}

// The layout is chosen before the lesson loads, yet the lesson runs in the same screen mode that
// Gestures gives elsewhere. The page therefore has to show two things at once: rows for the
// gestures in use, and a stepper on Standing signs, the stored choice.
TEST_F(TitleTest, InALessonTheControlsPageSaysThatTheChosenLayoutWaitsForTheNextBattle) {
    Configure::SetTouchLayout(TouchLayout::PlainSigns);
    OpenScene("tutorial_basic");
    ASSERT_TRUE(RunUntil([] { return Tutorial::tutorialExec() && UIPause::isExists(); }));
    EXPECT_EQ(UITouchToStick::battleScreenMode(), UITouchToStick::ScreenMode::VoskAutoEasy) << "the lesson's gestures";

    // In a battle the settings are reached through the pause screen: it is paused first and then
    // switched to its settings.
    UIPause::Instance()->SetPaused(true);
    UIPause::Instance()->SetConfigureMode(true);
    RunSeconds(0.5f);
    Scenes::Find<UISettings>()->ToKeyConfig();
    RunSeconds(0.5f);
    const Transform& page = Scenes::Find<UIControlsPage>()->transform();
    Tap(*page.Find("Sheet/Rows/Walk/Body/Value")->object().GetComponent<Text>());
    RunFrames(2);
    EXPECT_TRUE(IsTextVisible(Localization::Get("CONTROLS_LESSON_LAYOUT")));
    EXPECT_TRUE(IsTextVisible("Flick towards the middle")) << "the rows describe the gestures that the lesson teaches";
    EXPECT_TRUE(IsTextVisible("Standing signs")) << "and the stepper the choice";
    Configure::SetTouchLayout(TouchLayout::Signs);
}

// A finger that learnt the list on the title finds each row in the same place in a battle, whose list has fewer.
TEST_F(TitleTest, TheRowsOfTheSettingsInABattleAreWhereTheyAreOnTheTitle) {
    const auto heights = [] {
        std::vector<float> heights;
        const Transform& rows = Scenes::Find<UISettings>()->transform();
        for (const char* row : {"Music", "Effects", "Vibration", "Buttons", "Picture"}) {
            heights.push_back(rows.Find(Format("General/Rows/{0}", row))->position().y);
        }
        return heights;
    };
    OpenTitle();
    OpenSettings();
    // The heights are kept as plain numbers, so they stay usable after the title's scene has been
    // replaced by the battle.
    const std::vector<float> onTheTitle = heights();

    OpenScene("stage_ring");
    ASSERT_TRUE(RunUntil([] { return UIPause::isExists() && BattleManager::isExists(); }));
    UIPause::Instance()->SetPaused(true);
    UIPause::Instance()->SetConfigureMode(true);
    RunSeconds(0.5f);
    const std::vector<float> inABattle = heights();
    for (std::size_t row = 0; row < onTheTitle.size(); ++row) {
        EXPECT_NEAR(inABattle[row], onTheTitle[row], 1) << row;
    }
}

// One run of keys changes a value on row after row, starting from the language row, where Left
// wraps from English to Korean. Live values are checked while the settings are still open, and the
// file only after they are left. Inserting or moving a row shifts every key that follows it.
TEST_F(TitleTest, SettingsTakeEffectAtOnceAndReachTheDiskOnLeaving) {
    using enum Key;
    OpenTitle();
    OpenSettings();
    const float music = BgmManager::Instance()->masterVolume();

    PressAll({Left, Down});
    // A held key moves a volume by about half its range per second. Half a second of Right adds
    // 0.25 to the music, and one second of Left brings the effects down to 0.5.
    Hold(Right, 0.5f);
    Press(Down);
    Hold(Left, 1);
    PressAll({Down, Right, Down, Down, Return, Left, Down, Down, Return, Down, Right, Down});
    // Held long enough to reach the bottom of the range, so the brightness stored is exactly 0. At
    // that setting the exposure is expected to be 0.3.
    Hold(Left, 2.5f);
    EXPECT_EQ(LocalizationData::Entity()->CurrentLanguage(), AvailableLanguage::Korean);
    EXPECT_NEAR(BgmManager::Instance()->masterVolume(), music + 0.25f, 0.02f);
    EXPECT_NEAR(SoundManager::Instance()->masterVolume(), 0.5f, 0.02f);
    EXPECT_NEAR(*Scenes::Find<PostVolume>()->profile().exposure, 0.3f, 0.001f);

    PressAll({Backspace, Backspace});
    EXPECT_FALSE(Scenes::IsLoaded("settings"));
    const std::string stored = ReadFile(dataFolder().path() / "System.txt").value_or("");
    // Entries are matched as parts of the text, so "bgmVol : 0.6" also accepts 0.62. The space
    // after "Brightness : 0 " is needed, because without it a value such as 0.3 would match too.
    for (const char* entry : {"SAVE_KEY : Korean", "bgmVol : 0.6", "seVol : 0.5", "prefsVib : 0", "urpQualityPrefs : 2",
                              "prefsHideName : 1", "prefsHidePosture : 1", "Brightness : 0 "}) {
        EXPECT_THAT(stored, testing::HasSubstr(entry));
    }
}

// This edition hides both rows, so the test hands the screen a key panel and a name entry of its own.
TEST_F(TitleTest, TheKeyPanelTakesOverOnlyOnceItHasStayedOpen) {
    OpenTitle();
    const Ref<UISettings> settings = OpenSettings();
    const Ref<SceneObject> keys = SpawnMenu({"Bind"}, R"("_priority": 10)");
    keys->SetActive(false);
    *settings->fieldList().Find("_keyConfigRoot")->As<Ref<uGuiPadSelection>>() = keys->GetComponent<uGuiPadSelection>();

    // The panel is closed after half a second in the first pass and left open in the second. The
    // settings must still be enabled after the first and disabled after the second. The order
    // matters, since the second pass ends with the settings switched off.
    for (const bool staysOpen : {false, true}) {
        settings->ToKeyConfig();
        EXPECT_TRUE(keys->activeSelf());
        RunSeconds(0.5f);
        if (!staysOpen) {
            keys->SetActive(false);
        }
        RunSeconds(0.8f);
        EXPECT_EQ(settings->enabled(), !staysOpen);
    }
    // Handing over counts as leaving: what was set is on the disk.
    EXPECT_THAT(ReadFile(dataFolder().path() / "System.txt").value_or(""), testing::HasSubstr("bgmVol : "));
}

// Covers both states of the entry. While it is already open, starting it again leaves the label
// alone. When it is closed, starting it opens it, and the label changes only once the entry
// finishes. The text then comes from the account and not from the typed "Pincer".
TEST_F(TitleTest, TheNameRowReadsTheAccountsNameOnceTheEntryEnds) {
    OpenTitle();
    const Ref<UISettings> settings = OpenSettings();
    const Ref<UINameInput> entry = SpawnOnCanvas(R"({"components": {"UINameInput": {"_inputField": "Field"}},
        "children": {"Field": {"components": {"TextField": {"label": "Label"}},
                               "children": {"Label": {"components": {"Text": {}}}}}}})")
                                       ->GetComponent<UINameInput>();
    *settings->fieldList().Find("_userNameInput")->As<Ref<UINameInput>>() = entry;
    // The first star reads the reference held in the field and the second the label it points to,
    // so the text set here goes to the label the settings use.
    TextLocalizerBase& label = **settings->fieldList().Find("_userNameText")->As<Ref<TextLocalizerBase>>();
    label.SetText("Typing");

    // An entry that is already open is left to finish.
    settings->StartNameInput();
    EXPECT_EQ(label.text(), "Typing");

    entry->object().SetActive(false);
    settings->StartNameInput();
    EXPECT_TRUE(entry->object().activeSelf());
    EXPECT_EQ(label.text(), "Typing") << "the row waits for the name";
    entry->SetInputedName("Pincer");
    entry->NameInputFinish();
    EXPECT_FALSE(entry->object().activeSelf());
    EXPECT_EQ(label.text(), "???") << "the base entry leaves the account's name as it was";
}

TEST_F(TitleTest, ErasingRemovesOnlyTheCurrentSlot) {
    // Slot 2 comes last and so stays the current one, which makes it the slot to be erased while
    // slot 0 must survive. Writes are finished before each file is looked for.
    for (const int slot : {0, 2}) {
        PlayerPrefs::Reload(slot, true);
        SaveDataManager::Instance()->SetSouls(777);
        SaveDataManager::Instance()->Save();
        PlayerPrefs::FinishWrites();
        RunSeconds(1);
        ASSERT_TRUE(PlayerPrefs::IsExist(slot));
    }
    OpenTitle();
    const Ref<UISettings> settings = OpenSettings();

    // The question opens with the refusing answer selected, so Return alone erases nothing. The
    // second time, Left moves to the other answer before Return confirms it.
    settings->ClearSavedata();
    RunSeconds(0.3f);
    PressAll({Key::Return});
    EXPECT_TRUE(PlayerPrefs::IsExist(2));

    settings->ClearSavedata();
    RunSeconds(0.3f);
    PressAll({Key::Left, Key::Return});
    EXPECT_TRUE(PlayerPrefs::IsExist(0));
    EXPECT_FALSE(PlayerPrefs::IsExist(2));
    // The souls held in memory have to be reset as well, or the next save could bring the erased
    // progress back.
    EXPECT_NE(SaveDataManager::Instance()->souls(), 777);
}

TEST_F(TitleTest, EveryPageIsReadableInEveryLanguageAndAspect) {
    OpenTitle();
    // At a height of 1080 these widths give 4:3, 16:9 and 7:3.
    for (const int width : {1440, 1920, 2520}) {
        Screen::SetResolution(width, 1080);
        // The counter only sets the number of rounds. The language itself is changed by the Right
        // key at the end of each round, and the trace names the one in use when the round began.
        for (int language = 0; language < ToInt(eLanguage::Num); ++language) {
            SCOPED_TRACE(Format("{0} wide in {1}", width, LocalizationData::Entity()->CurrentLanguage()));
            const auto check = [this] {
                RunSeconds(0.4f);
                EXPECT_THAT(FindTextFaults(), IsEmpty());
            };

            check();
            const Ref<UISettings> settings = OpenSettings();
            settings->ClearSavedata();
            check();
            PressAll({Key::Backspace});
            settings->ToKeyConfig();
            check();
            PressAll({Key::Down});
            check();
            PressAll({Key::Backspace});
            // Gives the controls page time to close and return the keys before the next page is
            // opened.
            RunSeconds(1);
            settings->ToGraphics();
            check();
            // The first Backspace leaves the graphics page, Right steps the language row, and the
            // last Backspace returns to the title, where the next round expects to start.
            PressAll({Key::Backspace, Key::Right, Key::Backspace});
        }
    }
}

}  // namespace
}  // namespace zentrox
