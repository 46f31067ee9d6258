// The campaign's screens: the level selection with its dialog, and the result panel of a level.

#include <ranges>
#include <set>

#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/campaign/ending.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "engine/input/input_queue.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_inspection.h"
#include "engine/ui/ui_rect.h"
#include "framework/prefs/player_prefs.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "menus/credits/ui_credit.h"
#include "menus/shop/ui_play_ads.h"
#include "online/account/accounts.h"
#include "screens/campaign/ui_dialog_level.h"
#include "screens/campaign/ui_enemies_info.h"
#include "screens/campaign/ui_level_sel.h"
#include "screens/campaign/ui_very_hard.h"
#include "screens/results/ui_result.h"
#include "tests/online/account/account_fixture.h"
#include "touch/cursor/pad_selection.h"
#include "touch/layouts/touch_screen_base.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

// Looks a component up by type. Passing true brings in objects that are switched off as well,
// which the tests rely on: the very-hard chooser is fetched here before it is set active. The
// result is null when none is found and the first one when there are several, so a caller that
// dereferences at once, as Open and result() do, needs the scene to hold the component.
template <class T>
Ref<T> FindAny() {
    const std::vector<Ref<T>> found = Scenes::FindAll<T>(true);
    return found.empty() ? nullptr : found.front();
}

/// Progress and clear marks as the catalogue keeps them: a stage's name key, and masks of level bits.
struct StageMarks {
    std::string key;
    // Stored on its own and not derived from the masks: the ring case with 0b1011111 stores 5 here
    // although six bits are set.
    int progress = 0;
    // Bit n stands for the level with index n, so 0b111 marks levels 0 to 2, which the screen
    // captions count from one.
    int cleared = 0;
    // Same bit order as the clear mask. A level set here but not there, such as bit 6 of
    // 0b1000000, is offered at hard but not at very hard.
    int helped = 0;
    int hard = 0;
    int veryHard = 0;
};

// Writes five integers for each stage: the progress under the key itself and the masks under the
// key with a suffix. A field left out of the braces is written as 0, so it overwrites an older
// mark instead of keeping it. The tests call this before they open the screen, or instantiate the
// scene, that they check.
void Store(const std::vector<StageMarks>& stages) {
    for (const StageMarks& stage : stages) {
        PlayerPrefs::SetInt(stage.key, stage.progress);
        PlayerPrefs::SetInt(stage.key + "C", stage.cleared);
        PlayerPrefs::SetInt(stage.key + "N", stage.helped);
        PlayerPrefs::SetInt(stage.key + "H", stage.hard);
        PlayerPrefs::SetInt(stage.key + "VH", stage.veryHard);
    }
}

class LevelSelectionTest : public GameTest {
protected:
    // The campaign's position, its difficulty and the screen's last cursor place are static, so
    // they outlive a test in the same process. Without this reset the cursor could open where an
    // earlier test left it.
    void SetUp() override {
        Boot();
        CampaignManager::ClarLevelIndex();
        CampaignManager::SetDifficulty(0);
        UILevelSel::prevStage = eStages::Invarid;
        // Level indices start at 0, so -1 names no level, just as the stage above names none.
        UILevelSel::prevLevel = -1;
    }

    UILevelSel& Open() {
        OpenScene("campaign_levels");
        return *FindAny<UILevelSel>();
    }

    // Lists the stages from the top row down. A position in this list is also the index for row()
    // and ButtonCount, so a stage that appears in between shifts the indices after it.
    static std::vector<eStages> Rows(const UILevelSel& screen) {
        std::vector<eStages> rows;
        for (int row = 0; row < screen.rowCount(); ++row) {
            rows.push_back(screen.row(row)->stageId());
        }
        return rows;
    }

    // Counts what the cursor can land on in a row. The endless level's button is included, which
    // is why a finished stage of ten levels gives 11.
    static int ButtonCount(const UILevelSel& screen, int row) {
        std::vector<Ref<Control>> controls;
        screen.row(row)->GetSelectables(controls);
        return static_cast<int>(controls.size());
    }
};

TEST_F(LevelSelectionTest, ANewSaveShowsTheOpenStagesInTheirOrderWithTheCursorOnTheFirstUnfinishedLevel) {
    UILevelSel& screen = Open();
    // The beach is the prologue, shown second, until the market is finished; the city waits for the ring's last level.
    EXPECT_EQ(Rows(screen), (std::vector{eStages::Ring, eStages::Beach}));
    // With nothing cleared, a row offers just its first level.
    EXPECT_EQ(ButtonCount(screen, 0), 1);
    EXPECT_TRUE(IsTextVisible("Prologue"));
    EXPECT_EQ(screen.hoveredStage(), eStages::Ring);
    EXPECT_EQ(screen.hoveredLevel(), 0);
    EXPECT_FALSE(screen.isDialogOpen());
    EXPECT_TRUE(FindTextFaults().empty());
}

TEST_F(LevelSelectionTest, ClearsOpenLevelsAndTheEndlessLevelOnlyWhenTheStageIsFinished) {
    // Ten set bits, 1023, one for each level index from 0 to 9.
    const int all = (1 << 10) - 1;
    Store({{.key = "STAGE_RING", .progress = 3, .cleared = 0b111},
           {.key = "STAGE_CITY", .progress = 10, .cleared = all},
           {.key = "STAGE_CASTLE", .progress = 4, .cleared = 0b1111}});
    CampaignManager::SetLevel(eStages::Castle, 2);  // as after a battle: the cursor opens on that level
    UILevelSel& screen = Open();
    EXPECT_EQ(Rows(screen), (std::vector{eStages::Ring, eStages::Beach, eStages::City, eStages::Castle}));
    // Three cleared levels and the next one make four. Row 1 is the beach, which has no marks
    // here, so the city is row 2 and the castle row 3.
    EXPECT_EQ(ButtonCount(screen, 0), 4) << "the next lesson, and no endless level on the ring";
    EXPECT_EQ(ButtonCount(screen, 2), 11) << "ten levels and the endless one";
    EXPECT_EQ(ButtonCount(screen, 3), 5) << "up to the first level not yet cleared";
    EXPECT_EQ(screen.hoveredStage(), eStages::Castle);
    EXPECT_EQ(screen.hoveredLevel(), 2);
}

TEST_F(LevelSelectionTest, WithEveryLevelFinishedTheKeysStillReachTheLevels) {
    std::vector<StageMarks> all;
    for (const char* key : {"STAGE_RING", "STAGE_CITY", "STAGE_CASTLE", "STAGE_TABLE", "STAGE_JAPAN", "STAGE_MARKET",
                            "STAGE_BEACH", "STAGE_EXTRA"}) {
        // The same ten-bit mask goes to each stage, so the screen finds no unfinished level to put
        // its cursor on and falls back to the first level of the first row.
        all.push_back({.key = key, .progress = 10, .cleared = (1 << 10) - 1});
    }
    Store(all);
    UILevelSel& screen = Open();
    RunFrames(10);
    EXPECT_EQ(screen.hoveredStage(), eStages::Ring);
    EXPECT_EQ(screen.hoveredLevel(), 0);
    // Each key is held for three frames and released for three, so that the screen sees two
    // separate presses. Down leads from row 0 to row 1, and Right from level 0 to level 1.
    for (const Key key : {Key::Down, Key::Right}) {
        QueueInput(input_events::KeyChanged{key, true});
        RunFrames(3);
        QueueInput(input_events::KeyChanged{key, false});
        RunFrames(3);
    }
    // Compared with whatever stage the second row holds, so this check does not depend on the
    // order of the stages.
    EXPECT_EQ(screen.hoveredStage(), screen.row(1)->stageId());
    EXPECT_EQ(screen.hoveredLevel(), 1);
}

TEST_F(LevelSelectionTest, TheRingsHyperLessonsShowTheirWholeNewBadgeUntilCleared) {
    // Bits 0 to 4 and bit 6 are set and bit 5 is clear, which leaves index 5 as the one lesson
    // that must still carry its badge.
    Store({{.key = "STAGE_RING", .progress = 5, .cleared = 0b1011111}});
    // Both features are unlocked before the screen opens, and the row is then expected to hold
    // seven lessons.
    SaveDataManager::Instance()->currentSavedata().SetFeatureUnlocked(eUnlockFeatures::Hyper |
                                                                      eUnlockFeatures::Vorsuhameha);
    UILevelSel& screen = Open();
    RunFrames(10);
    std::vector<Ref<Control>> buttons;
    screen.row(0)->GetSelectables(buttons);
    ASSERT_EQ(buttons.size(), 7u);
    // The grid's bounds are taken after the frames above have run, in the same world space as the
    // badges' bounds below, so the two can be compared directly.
    const Rect grid = UiRect::Of(screen.transform().Find("Grid")->object()).worldBounds();
    for (int level = 0; level < 7; ++level) {
        const Ref<Transform> badge = buttons[level]->transform().Find("Body/New");
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->object().activeInHierarchy(), level == 5) << "level " << level + 1;
        // Hidden badges are measured too, so the layout is checked for each of the seven buttons
        // and not just for the one whose badge shows. With y growing upwards, only the upper edges
        // need comparing.
        const Rect shown = UiRect::Of(badge->object()).worldBounds();
        EXPECT_LE(shown.max().y, grid.max().y) << "the grid clips the top of the badge of level " << level + 1;
    }
}

TEST_F(LevelSelectionTest, TheDialogOffersTheDifficultiesThatTheLevelAllows) {
    Store({{.key = "STAGE_RING", .progress = 3, .cleared = 0b111},
           {.key = "STAGE_CITY", .progress = 7, .cleared = 0b0111111, .helped = 0b1000000}});
    // Level 6 of the city is missing from the clear mask 0b0111111 but present in the helper mask
    // 0b1000000, while level 2 has its clear bit. The two therefore differ in whether very hard is
    // offered.
    UILevelSel& screen = Open();
    UIDialogLevel& dialog = *FindAny<UIDialogLevel>();
    struct Case {
        eStages stage;
        int level;
        bool hard;
        bool veryHard;
    };
    for (const Case& test : {Case{eStages::Ring, 1, false, false},   // the ring is played as it is
                             Case{eStages::City, 6, true, false},    // cleared only with a helper
                             Case{eStages::City, 2, true, true}}) {  // cleared alone
        // Selecting through the screen opens the dialog for that level. The one dialog object is
        // reused for the three cases, so each pass has to close it again.
        screen.OnSelected(test.stage, test.level);
        RunFrames(10);
        ASSERT_TRUE(screen.isDialogOpen());
        EXPECT_EQ(dialog.hardOffered(), test.hard);
        // With no harder choice the dialog has a plain start button that reads "Go". Where hard is
        // offered that caption must be gone.
        EXPECT_EQ(IsTextVisible("Go"), !test.hard);
        EXPECT_EQ(IsTextVisible("Very hard"), test.veryHard) << ToInt(test.stage) << "-" << test.level;
        EXPECT_TRUE(FindTextFaults().empty());
        dialog.Back();
        // Closing takes some frames. The next pass must not select a level before the dialog has
        // gone.
        RunFrames(20);
        EXPECT_FALSE(screen.isDialogOpen());
    }

    // The cursor starts on the difficulty last played.
    for (const auto& [difficulty, button] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{5, 2}}) {
        // Difficulties 0, 1 and 5 map to buttons 0, 1 and 2. The numbers are not consecutive
        // because the very hard button covers several difficulties: the chooser's level 2 gives
        // difficulty 7.
        CampaignManager::SetDifficulty(difficulty);
        screen.OnSelected(eStages::City, 2);
        RunFrames(10);
        EXPECT_EQ(dialog.GetComponent<uGuiPadSelection>()->currentIndex(), button) << "difficulty " << difficulty;
        dialog.Back();
        RunFrames(20);
    }
}

TEST_F(LevelSelectionTest, TheVeryHardChooserStartsOnTheStoredLevelAndStartsTheBattleAtItsDifficulty) {
    Store({{.key = "STAGE_RING", .progress = 3, .cleared = 0b111},
           {.key = "STAGE_CITY", .progress = 4, .cleared = 0b1111}});
    // Written before the chooser becomes active, because the chooser is expected to open on this
    // stored value.
    PlayerPrefs::SetInt(UIVeryHard::kPrefsKey, 1);
    UILevelSel& screen = Open();
    screen.OnSelected(eStages::City, 2);
    RunFrames(10);
    // The chooser is switched off until it is wanted, so it is found through the lookup that
    // includes inactive objects and then activated directly, without pressing the dialog's button.
    const Ref<UIVeryHard> chooser = FindAny<UIVeryHard>();
    chooser->object().SetActive(true);
    EXPECT_EQ(chooser->VHardLevel(), 1);
    // The levels run from 0 to 2 and wrap both ways: from 1, two steps forward pass 2 and reach 0,
    // and one step back from 0 gives 2.
    chooser->Next();
    chooser->Next();
    EXPECT_EQ(chooser->VHardLevel(), 0) << "it wraps round";
    chooser->Back();
    EXPECT_EQ(chooser->VHardLevel(), 2);
    // Takes the stage and level from the earlier selection, stores the chosen level in the
    // preferences and starts the scene change. The checks below cover each of these effects.
    chooser->Decide();
    EXPECT_EQ(CampaignManager::difficulty(), 7);
    EXPECT_EQ(UIVeryHard::GetVeryHardLevel(7), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(UIVeryHard::kPrefsKey), 2);
    EXPECT_EQ(CampaignManager::stageIndex(), eStages::City);
    EXPECT_EQ(CampaignManager::levelIndex(), 2);
    EXPECT_TRUE(screen.isDone());
    // The target's name is already known while the change is still running, so it can be checked
    // before the change is finished.
    EXPECT_EQ(SceneManager::LastLevel(), "stage_city");
    // Runs the change to its end, so that the test does not stop in the middle of loading.
    FinishSceneChange();
}

TEST_F(LevelSelectionTest, TheEnemyListHasAGroupForEachWaveAndALessonSaysItHasNone) {
    Store({{.key = "STAGE_RING", .progress = 3, .cleared = 0b111},
           {.key = "STAGE_CITY", .progress = 10, .cleared = (1 << 10) - 1}});
    UILevelSel& screen = Open();
    UIEnemiesInfo& enemies = *FindAny<UIEnemiesInfo>();
    const LevelDictionary& catalogue = *LevelDictionary::Instance();
    int levelsWithWaves = 0;
    for (int level = 0; level < 10; ++level) {
        const LevelSpawnData& data = *catalogue.GetLevelSpawnData(eStages::City, level);
        // Rebuilds the expected groups from the spawn data. The first wave exists even before an
        // entry is counted.
        std::vector<int> waves{0};
        for (const LevelSpawnData::SpawnData& entry : data.spawnData) {
            // An entry of this type opens a new wave and is itself the first member of it. Two
            // plain entries, one of this type and one more plain entry give {2, 2}.
            if (entry.spawnType() == LevelSpawnData::SPAWN_TYPE::DESTORYED) {
                waves.push_back(0);
            }
            ++waves.back();
        }
        // Adds 1 for a level with more than one wave. The total is checked after the loop, since a
        // catalogue of single waves would let the grouping pass untested.
        levelsWithWaves += waves.size() > 1;
        screen.OnHover(eStages::City, level);
        ASSERT_EQ(enemies.groupCount(), std::ssize(waves)) << "level " << level;
        for (int wave = 0; wave < std::ssize(waves); ++wave) {
            EXPECT_EQ(enemies.group(wave)->shownCount(), waves[wave]) << "level " << level << ", wave " << wave;
        }
    }
    EXPECT_GT(levelsWithWaves, 0) << "the city's levels hold later waves";
    EXPECT_FALSE(IsTextVisible("without waves of enemies"));

    screen.OnHover(eStages::Ring, 0);
    // The hover calls above are checked at once, but the text is looked up on screen, so a frame
    // is run first.
    RunFrames(1);
    EXPECT_EQ(enemies.groupCount(), 0);
    EXPECT_TRUE(IsTextVisible("A lesson with your teacher, without waves of enemies."));
    // The ten ordinary levels have indices 0 to 9, so index 10 is the endless one.
    screen.OnHover(eStages::City, 10);  // the endless level shows no enemy list
    EXPECT_FALSE(enemies.object().activeSelf());
}

// Each enemy's line carries a picture for each gadget that it holds, and none for an empty hand.
TEST_F(LevelSelectionTest, EachEnemyLineShowsThePicturesOfItsGadgetsAlone) {
    Store({{.key = "STAGE_RING", .progress = 3, .cleared = 0b111},
           {.key = "STAGE_CITY", .progress = 10, .cleared = (1 << 10) - 1}});
    UILevelSel& screen = Open();
    UIEnemiesInfo& enemies = *FindAny<UIEnemiesInfo>();
    // Collects the gadget counts met over the ten levels, so that the end of the test can show
    // that both empty hands and held gadgets really occurred.
    std::set<int> held;
    for (int level = 0; level < 10; ++level) {
        screen.OnHover(eStages::City, level);
        std::vector<int> expected;
        for (const LevelSpawnData::SpawnData& entry :
             LevelDictionary::Instance()->GetLevelSpawnData(eStages::City, level)->spawnData) {
            // Looks at no more than the first two gadgets of an entry, because a line has two
            // pictures, and counts those that are not None. A shorter list is fine, as the view
            // just ends earlier.
            expected.push_back(
                static_cast<int>(std::ranges::count_if(entry.gadgets() | std::views::take(2), [](eGadgetType gadget) {
                    return gadget != eGadgetType::None;
                })));
        }
        // Flattens the lines of successive waves into one list. Since the waves follow the order
        // of the spawn data, the two lists can be compared entry by entry.
        std::vector<int> shown;
        for (int wave = 0; wave < enemies.groupCount(); ++wave) {
            for (const Ref<UIEnemiesInfoElement>& line :
                 enemies.group(wave)->GetComponentsInChildren<UIEnemiesInfoElement>()) {
                const Ref<Transform> first = line->transform().Find("Gadget0");
                const Ref<Transform> second = line->transform().Find("Gadget1");
                // Each activeSelf is a bool, so the sum is 0, 1 or 2 pictures.
                shown.push_back(first->object().activeSelf() + second->object().activeSelf());
            }
        }
        EXPECT_EQ(shown, expected) << "level " << level;
        held.insert(expected.begin(), expected.end());
    }
    EXPECT_TRUE(held.contains(0) && held.contains(1)) << "the city holds bare-clawed enemies and one-gadget ones";
}

/// A campaign level played against the test's own account server.
class CampaignResultTest : public AccountServerTest {
protected:
    using AccountServerTest::AccountServerTest;

    // The account server must be running before the login. If the login fails, the fatal assertion
    // here makes GoogleTest skip the test's body. The retry count is static and so is cleared for
    // each test.
    void SetUp() override {
        Start(MakeServer().url());
        ASSERT_TRUE(LogIn());
        UIResult::ClearContinueCount();
    }

    /// Starts a level, and runs until the fight is on.
    void Play(eStages stage, int level, int difficulty = 0) {
        // Set before the level loads, so that the level starts at it. Index 1 of the city at
        // difficulty 1 is captioned "Stage 1-2(Hard)".
        CampaignManager::SetDifficulty(difficulty);
        LevelDictionary::Instance()->LoadLevel(stage, level, SceneManager::kNoTips);
        AwaitFight();
    }

    // Waits until both managers exist, the opposing team is registered and time runs at the
    // battle's own scale. The existence checks must stay first, since the later terms call
    // Instance(). A failed assertion returns from this helper alone, and the calling test carries
    // on.
    void AwaitFight() {
        FinishSceneChange();
        ASSERT_TRUE(RunUntil([] {
            return BattleManager::isExists() && CampaignManager::isExists() &&
                   BattleManager::Instance()->GetMembers(eTEAM_ID::P1) &&
                   BattleManager::Instance()->timeScaleMode() == BattleManager::eTimeScaleMode::Battle;
        }));
    }

    // Beating P1 wins the level and beating P0 loses it. Empty slots in the team's list are
    // skipped, and the list itself must exist, so call it once the fight is on.
    static void Defeat(eTEAM_ID team) {
        for (const Ref<CreatureBody>& member : *BattleManager::Instance()->GetMembers(team)) {
            if (member) {
                member->Kill();
            }
        }
    }

    /// Runs until the panel has come in.
    [[nodiscard]] bool AwaitResult() {
        // The lookup also finds a panel that is switched off, and gives null before there is one,
        // so both existence and activity are tested. The extra half second runs even if the panel
        // never came, and the returned flag tells the caller which it was.
        const bool shown = Await([] {
            const Ref<UIResult> result = FindAny<UIResult>();
            return result && result->isActiveAndEnabled();
        });
        RunSeconds(0.5f);
        return shown;
    }

    // Looked up afresh on each call, because loading a level may replace the panel together with
    // its scene.
    static UIResult& result() { return *FindAny<UIResult>(); }
};

TEST_F(CampaignResultTest, AFirstClearBuysTheLevelsRewardAndShowsItsSPAndASecondClearSendsNothing) {
    Play(eStages::City, 2);
    Defeat(eTEAM_ID::P1);
    ASSERT_TRUE(AwaitResult());
    // Captions count from one, so level index 2 reads as 1-3.
    EXPECT_TRUE(IsTextVisible("Stage 1-3 cleared"));
    // The reward depends on an answer from the account server, so the balance is read only after
    // the line has appeared.
    ASSERT_TRUE(Await([] { return IsTextVisible("First-clear SP: "); }));
    const int paid = Accounts::spMoney();
    // A reward of zero would make the later comparison of balances prove nothing.
    EXPECT_GT(paid, 0);
    EXPECT_TRUE(IsTextVisible("First-clear SP: " + std::to_string(paid)));
    EXPECT_TRUE(FindTextFaults().empty());
    EXPECT_EQ(Logged("PurchaseItem:"), 1);

    // The city's next level is fought in the same scene, as a new wave.
    ASSERT_TRUE(result().isContinueActive());
    // After a win this moves on to the next level without leaving the scene: the index goes from 2
    // to 3 at once and the panel is switched off.
    result().Continue();
    EXPECT_EQ(CampaignManager::levelIndex(), 3);
    EXPECT_FALSE(result().isActiveAndEnabled());
    AwaitFight();
    EXPECT_EQ(Scenes::activeName(), "stage_city");
    ASSERT_TRUE(Await([] { return IsTextVisible("Go"); })) << "the party is on its feet again";
    // Losing here checks that the panel, which is used a second time in the same scene, has
    // dropped the reward line of the previous level.
    Defeat(eTEAM_ID::P0);
    ASSERT_TRUE(AwaitResult());
    EXPECT_TRUE(IsTextVisible("Stage 1-4 lost"));
    EXPECT_FALSE(IsTextVisible("First-clear")) << "the reward of the level before is not this one's";

    Play(eStages::City, 2);
    Defeat(eTEAM_ID::P1);
    ASSERT_TRUE(AwaitResult());
    // A request that must not be sent cannot be waited for, so time is allowed to pass before its
    // absence is checked.
    Settle(1);
    EXPECT_FALSE(IsTextVisible("First-clear"));
    EXPECT_EQ(Accounts::spMoney(), paid);
    EXPECT_EQ(Logged("PurchaseItem:"), 1) << "a second clear sends nothing";
}

TEST_F(CampaignResultTest, AWinOffersAVideoThatPaysTheLevelsSoulsOnceMoreAndALossDoesNot) {
    Play(eStages::City, 2);
    Defeat(eTEAM_ID::P1);
    ASSERT_TRUE(AwaitResult());
    const Ref<UIPlayAds> advert = FindAny<UIPlayAds>();
    ASSERT_TRUE(advert);
    ASSERT_TRUE(advert->object().activeInHierarchy()) << "the stage-clear video has views left";
    EXPECT_TRUE(IsTextVisible("Double the souls"));
    const int earned = CampaignManager::Instance()->battleResult().getMoney();
    ASSERT_GT(earned, 0);
    // Read once the panel is up, so the video is expected to add the earnings once more, while the
    // panel's own figure ends at twice the earnings.
    const int souls = SaveDataManager::Instance()->souls();

    // The keyboard reaches it below the panel's buttons, and it asks before the video.
    for (const Key key : {Key::Down, Key::Return}) {
        QueueInput(input_events::KeyChanged{key, true});
        RunFrames(3);
        QueueInput(input_events::KeyChanged{key, false});
        RunFrames(3);
    }
    ASSERT_TRUE(Await([] { return IsTextVisible("Watch a short video to double this level's reward?"); }));
    // Reports a video watched to its end, without playing one.
    advert->OnFinished(true);
    EXPECT_FALSE(advert->object().activeInHierarchy());
    EXPECT_EQ(SaveDataManager::Instance()->souls(), souls + earned);
    // Reads the save again, so a gain that had been kept in memory alone would be lost here.
    SaveDataManager::Instance()->Load();
    EXPECT_EQ(SaveDataManager::Instance()->souls(), souls + earned) << "kept by the save, for a player who leaves";
    RunSeconds(1.2f);  // real time: the battle stands still behind the panel
    EXPECT_TRUE(IsTextVisible(Format("Souls: +{0}", 2 * earned)));

    result().Continue();
    AwaitFight();
    ASSERT_TRUE(Await([] { return IsTextVisible("Go"); })) << "the next wave has begun";
    Defeat(eTEAM_ID::P0);
    // The advert reference from the first level still serves, since the next level is fought in
    // the same scene.
    ASSERT_TRUE(AwaitResult());
    EXPECT_FALSE(advert->object().activeInHierarchy()) << "nothing to double after a loss";
}

TEST_F(CampaignResultTest, AVideoThatFailsSaysSoAndLeavesTheSoulsAsTheLevelPaidThem) {
    Play(eStages::City, 2);
    Defeat(eTEAM_ID::P1);
    ASSERT_TRUE(AwaitResult());
    const Ref<UIPlayAds> advert = FindAny<UIPlayAds>();
    ASSERT_TRUE(advert && advert->object().activeInHierarchy());
    const int earned = CampaignManager::Instance()->battleResult().getMoney();
    const int souls = SaveDataManager::Instance()->souls();

    // Reports a video that failed. The souls must stay as they were, and the message must name the
    // reason.
    advert->OnFinished(false);
    ASSERT_TRUE(Await([] { return IsTextVisible("Could not reach the account service. Try again later."); }));
    EXPECT_EQ(SaveDataManager::Instance()->souls(), souls);
    // The same wait as after a watched video, so a figure that wrongly counted up would have had
    // time to show it.
    RunSeconds(1.2f);
    EXPECT_TRUE(IsTextVisible(Format("Souls: +{0}", earned)));
}

TEST_F(CampaignResultTest, ALostLevelAtNormalDifficultyOffersAHelperAndTheRetryBringsIt) {
    Play(eStages::City, 1);
    Defeat(eTEAM_ID::P0);
    ASSERT_TRUE(AwaitResult());
    EXPECT_TRUE(IsTextVisible("Stage 1-2 lost"));
    EXPECT_TRUE(result().isLose());
    result().Continue();
    RunFrames(10);
    // The retry is counted as soon as Continue is pressed, before the helper question is answered.
    EXPECT_EQ(UIResult::continueCount, 1);
    ASSERT_TRUE(IsTextVisible("helper"));
    FindAny<UIDialogHelper>()->Decide();
    EXPECT_EQ(UIResult::helperEnable, UIResult::Assistant);
    EXPECT_EQ(UIResult::helperIndex, 1);
    AwaitFight();
    EXPECT_EQ(CampaignManager::levelIndex(), 1);
    // The player and one helper.
    EXPECT_EQ(BattleManager::Instance()->GetMembers(eTEAM_ID::P0)->size(), 2u) << "the helper fights beside the player";

    // Losing again offers the next helper; declining retries alone.
    Defeat(eTEAM_ID::P0);
    ASSERT_TRUE(AwaitResult());
    result().Continue();
    RunFrames(10);
    ASSERT_TRUE(IsTextVisible("helper"));
    FindAny<UIDialogHelper>()->Cancel();
    EXPECT_EQ(UIResult::helperEnable, UIResult::None);
    // Declining leaves the helper index at 1, while the retry count still rises to 2. From here on
    // the two counters differ.
    EXPECT_EQ(UIResult::helperIndex, 1);
    EXPECT_EQ(UIResult::continueCount, 2);
    AwaitFight();
}

TEST_F(CampaignResultTest, ALevelFoughtAloneOffersTheAirStrikeInstead) {
    // A precondition taken from the level data: if this level allowed an ally, the dialog would
    // offer a helper and the test would check the wrong case.
    ASSERT_TRUE(LevelDictionary::Instance()->GetLevelSpawnData(eStages::Beach, 0)->IsForceSolo());
    Play(eStages::Beach, 0);
    Defeat(eTEAM_ID::P0);
    ASSERT_TRUE(AwaitResult());
    result().Continue();
    RunFrames(10);
    ASSERT_TRUE(IsTextVisible("air support"));
    FindAny<UIDialogHelper>()->Decide();
    EXPECT_EQ(UIResult::helperEnable, UIResult::Air);
    // The air strike advances the same index as a helper does.
    EXPECT_EQ(UIResult::helperIndex, 1);
    AwaitFight();
    EXPECT_EQ(BattleManager::Instance()->GetMembers(eTEAM_ID::P0)->size(), 1u) << "no ally comes with the air strike";
}

TEST_F(CampaignResultTest, AnEndlessLevelShowsTheWaveReachedAndItsLeaderboardAndIsRetriedAtOnce) {
    Play(eStages::City, 10);
    ASSERT_TRUE(CampaignManager::isInfinit());
    Defeat(eTEAM_ID::P0);
    ASSERT_TRUE(AwaitResult());
    EXPECT_TRUE(IsTextVisible("1-X"));
    const Ref<CreatureSpawnerLevel> spawner = CampaignManager::Instance()->spawner();
    ASSERT_TRUE(spawner);
    // A wave of 0 would make the check of the caption meaningless.
    EXPECT_GT(spawner->waveIndex(), 0);
    EXPECT_TRUE(IsTextVisible(Format("Wave {0}", spawner->waveIndex()))) << "the wave that the level reached";
    // The leaderboard key joins stage and level with an underscore, where the caption on screen
    // uses a dash.
    EXPECT_EQ(UIResult::LeaderBoardKey(), "1_X");
    // Without a name the score waits until the player asks for the board.
    EXPECT_TRUE(result().leaderBoardButtonActive());
    EXPECT_TRUE(FindTextFaults().empty());
    result().Continue();
    // Checked with no frame run in between, so a dialog that held the retry back would make this
    // fail.
    EXPECT_TRUE(SceneManager::IsSceneChanging()) << "no helper on an endless level";
    AwaitFight();
}

TEST_F(CampaignResultTest, AHardLevelIsRetriedAtOnceAndRetreatingForgetsTheRetries) {
    // Names the scene that Retreat returns to.
    VoskGameSystem::selectorSceneName = "campaign_levels";
    Play(eStages::City, 1, 1);
    Defeat(eTEAM_ID::P0);
    ASSERT_TRUE(AwaitResult());
    EXPECT_TRUE(IsTextVisible("Stage 1-2(Hard) lost"));
    result().Continue();
    EXPECT_TRUE(SceneManager::IsSceneChanging()) << "no helper is offered above normal difficulty";
    // The retry is counted even though no helper was offered.
    EXPECT_EQ(UIResult::continueCount, 1);
    AwaitFight();

    Defeat(eTEAM_ID::P0);
    ASSERT_TRUE(AwaitResult());
    result().Retreat();
    result().Retreat();  // a second press changes nothing
    // Retreating resets the count, so a later visit to a level starts from zero.
    EXPECT_EQ(UIResult::continueCount, 0);
    // Behind a tips page, which waits for the player.
    EXPECT_TRUE(RunUntil([] { return SceneManager::LastLevel() == "campaign_levels"; }));
}

TEST_F(CampaignResultTest, TheLastLevelsWinFliesThePlayerOffUnderTheCreditsWhichHeldDecideHurriesToTheSelector) {
    VoskGameSystem::selectorSceneName = "campaign_levels";
    // Cleared first, so that the 1 found below must come from this playing of the ending.
    PlayerPrefsWrapper::SetInt("End_", 0);
    // Index 9 is the last of the market's ten levels, captioned with 10.
    Play(eStages::Market, 9);
    Defeat(eTEAM_ID::P1);
    ASSERT_TRUE(AwaitResult());
    EXPECT_TRUE(IsTextVisible("To the ending"));
    EXPECT_TRUE(IsTextVisible("Dusk Market:10"));
    const Ref<CreatureBody> player = BattleManager::Instance()->mainPlayer();

    result().Continue();
    // Pressed here and released only at the end of the test, so the key counts as held throughout
    // the credits.
    QueueInput(input_events::KeyChanged{Key::Return, true});
    RunSeconds(3);
    EXPECT_TRUE(Ending::IsPlaying());
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("End_"), 1);
    EXPECT_TRUE(IsTextVisible("The Zentrox team"));
    EXPECT_FALSE(IsTextVisible("Dusk Market:10")) << "the level's caption would lie over the credits";
    const Ref<Transform> sheet = Scenes::FindByName("Credits")->transform().Find("Roll/Sheet");
    const Rect panel = UiRect::Of(sheet->object()).worldBounds();
    for (const Ref<UICreditElement>& entry : sheet->object().GetComponentsInChildren<UICreditElement>()) {
        const Rect bounds = UiRect::Of(entry->object()).worldBounds();
        EXPECT_TRUE(bounds.x > panel.x && bounds.max().x < panel.max().x) << "the entries keep off the panel's edges";
    }
    // The camera has glided to its place; the creature is drawn away from it, ever faster.
    const Vector3 camera = Scenes::FindByName("View")->transform().position();
    // The starting distance for the flight. The creature has to be more than four units further
    // off by the time the scene changes.
    const float near = Distance(player->cachedPos(), camera);

    // At four times the pace the roll of some 25 s is over in about six.
    EXPECT_FALSE(RunUntil(SceneManager::IsSceneChanging, 2.5f));
    // Three seconds have passed and no change may begin in the next 2.5, so it has to fall between
    // 5.5 and 7 seconds after Continue. A roll of 25 seconds at four times the pace takes 6.25.
    EXPECT_TRUE(RunUntil(SceneManager::IsSceneChanging, 1.5f));
    EXPECT_GT(Distance(player->cachedPos(), camera), near + 4);
    QueueInput(input_events::KeyChanged{Key::Return, false});
    FinishSceneChange();
    EXPECT_EQ(Scenes::activeName(), "campaign_levels");
}

/// The campaign on a phone, whose fights are played on the touch controls.
class CampaignOnPhoneTest : public CampaignResultTest {
protected:
    // The options go to the account server fixture through its inherited constructor. At this size
    // the finger position (960, 540) is the middle of the screen.
    CampaignOnPhoneTest() : CampaignResultTest({.edition = Edition::Phone, .width = 1920, .height = 1080}) {}
};

TEST_F(CampaignOnPhoneTest, TheTouchControlsStandAsideWhileTheEndingPlaysAndAHeldFingerHurriesTheCredits) {
    Play(eStages::Market, 9);
    const UITouchToStick& controls = *UITouchToStick::Instance();
    ASSERT_TRUE(controls.currentScreen()->isVisible()) << "the fight is played on them";
    Defeat(eTEAM_ID::P1);
    ASSERT_TRUE(AwaitResult());

    result().Continue();
    RunSeconds(3);
    ASSERT_TRUE(Ending::IsPlaying());
    // Passing true includes the layouts that are switched off, so none is missed. The size check
    // keeps the loop from passing on an empty list.
    const auto screens = controls.object().GetComponentsInChildren<UITouchToStickScreenBase>(true);
    ASSERT_GT(screens.size(), 1u);
    for (const Ref<UITouchToStickScreenBase>& screen : screens) {
        EXPECT_FALSE(screen->isVisible()) << screen->object().name() << " would lie over the flight and the credits";
    }
    // A finger held anywhere hurries the roll of some 25 s, as held decide does.
    QueueInput(input_events::FingerChanged{1, TouchPhase::Began, {960, 540}});
    // Three of about 25 seconds are over, so an unhurried roll could not finish within these
    // eight.
    EXPECT_TRUE(RunUntil(SceneManager::IsSceneChanging, 8)) << "it rolls on at its own pace for some 20 s more";
    QueueInput(input_events::FingerChanged{1, TouchPhase::Ended, {960, 540}});
}

class EndingTest : public GameTest {
protected:
    // Opens the selector as a plain host scene, into which the tests instantiate the ending or the
    // prologue without fighting a level. The record is cleared so that each test can tell whether
    // it was written.
    void SetUp() override {
        Boot();
        VoskGameSystem::selectorSceneName = "campaign_levels";
        OpenScene("campaign_levels");
        PlayerPrefsWrapper::SetInt("End_", 0);
    }
};

TEST_F(EndingTest, TheEndingShowsItsEffectsAndRecordsThatItWasSeen) {
    const Ref<SceneObject> scene = Instantiate(LoadTemplate("testing/campaign_ending"));
    // Gives the new objects two frames to start before the instance is used.
    RunFrames(2);
    Ending& ending = *Ending::Instance();
    EXPECT_EQ(ending.EngingButtonMsg(), "To the ending");
    const Ref<SceneObject> effects = &scene->transform().Find("Ending/Effects")->object();
    EXPECT_FALSE(effects->activeSelf());
    // Switches the effects on and writes the record immediately, with no frame needed in between.
    ending.Play();
    EXPECT_TRUE(effects->activeSelf());
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("End_"), 1);
}

TEST_F(EndingTest, ThePrologueLeadsToTheCitysFirstLevelAndRecordsNothing) {
    const Ref<SceneObject> scene = Instantiate(LoadTemplate("testing/campaign_prologue"));
    RunFrames(2);
    EXPECT_FALSE(scene->transform().Find("Far")->object().activeSelf()) << "the market is not finished";
    Ending& prologue = *Ending::Instance();
    EXPECT_EQ(prologue.EngingButtonMsg(), "Go");
    EXPECT_FALSE(Ending::IsPlaying());
    prologue.Play();
    EXPECT_TRUE(Ending::IsPlaying());
    // Together these two runs place the change between one second before and half a second after
    // the nominal length.
    RunSeconds(Prologue::kPlaySeconds - 1);
    EXPECT_FALSE(SceneManager::IsSceneChanging());
    RunSeconds(1.5f);
    EXPECT_EQ(CampaignManager::stageIndex(), eStages::City);
    EXPECT_EQ(CampaignManager::levelIndex(), 0);
    // The prologue returns to the selector, while the campaign's position is already on the city's
    // first level.
    EXPECT_EQ(SceneManager::LastLevel(), "campaign_levels");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("End_"), 0);
}

TEST_F(EndingTest, OnceTheMarketIsWonThePrologueShowsItsFarObjectFromTheStart) {
    // Just bit 9, the market's last level, is set beside a progress of 10, and that is enough for
    // the market to count as won.
    Store({{.key = "STAGE_MARKET", .progress = 10, .cleared = 1 << 9}});
    const Ref<SceneObject> scene = Instantiate(LoadTemplate("testing/campaign_prologue"));
    RunFrames(2);
    EXPECT_TRUE(scene->transform().Find("Far")->object().activeSelf());
}

}  // namespace
}  // namespace zentrox
