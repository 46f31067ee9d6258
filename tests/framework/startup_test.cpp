/*
 * Runs the boot scene, scene changes and asset loading in a real engine and reads the results from
 * the log, the active scene and the bundles' reference counts. The start-up tests boot by hand,
 * some of them on a copy of the data that lacks one entry, and expect the game to quit with an
 * error that names it. The scene change tests boot into an empty scene first, then follow the fade
 * frame by frame. Log counts add up over a test, so later expectations include earlier loads.
 */
#include "engine/assets/bundles.h"
#include "engine/input/input_queue.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_inspection.h"
#include "framework/assets/asset_bundle_unloader.h"
#include "framework/assets/asset_info.h"
#include "framework/localization/localization.h"
#include "framework/scenes/fade_manager.h"
#include "framework/scenes/scene_manager.h"
#include "framework/scenes/tips_data.h"
#include "framework/scenes/tips_page.h"
#include "framework/startup/asset_bundle_setup.h"
#include "framework/startup/initializer.h"
#include "tests/support/game_fixture.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

using StartupTest = EngineTest;

TEST_F(StartupTest, LoadsTheCataloguesOpensTheFirstSceneAndFadesTheLogo) {
    // Has to come before the boot scene loads, because start-up goes on to the first scene by
    // itself.
    Initializer::OverrideFirstScene("empty_a");
    Scenes::LoadNow("boot", LoadMode::Single);
    // Fetched while the Initializer is still there; it is gone once the logo has faded.
    const Ref<UiGroup> logo = Initializer::Instance()->GetComponent<UiGroup>();
    ASSERT_TRUE(RunUntil(Initializer::isReady));
    EXPECT_EQ(CountLogged("LoadSuccess:"), 7);
    EXPECT_EQ(CountLogged("First Scene loaded"), 1);
    EXPECT_TRUE(Scenes::FindByName("InA"));

    // The logo takes about a second to fade: half its opacity is left after 0.5 s, and after 1.05
    // s the Initializer has gone with it.
    RunSeconds(0.5f);
    EXPECT_NEAR(logo->opacity(), 0.5f, 0.02f);
    RunSeconds(0.55f);
    EXPECT_FALSE(Initializer::isExists());

    // The boot scene can be entered again without loading anything twice.
    SceneManager::Instance()->Load("boot");
    ASSERT_TRUE(RunUntil([this] { return CountLogged("First Scene loaded") == 2; }));
    // Still the 7 of the first start, since the count covers the whole test; a second load of the
    // catalogues would make it 14.
    EXPECT_EQ(CountLogged("LoadSuccess:"), 7);
    EXPECT_EQ(Bundles::ReferenceCount("static"), 1);
}

TEST_F(StartupTest, AConfirmationOnlyWritesItsLine) {
    Initializer::Confirm();
    EXPECT_EQ(CountLogged("Confirm"), 1);
    // Confirm must work without an Initializer and must not bring one into being.
    EXPECT_FALSE(Initializer::isExists());
}

TEST_F(StartupTest, StopsWhenACatalogueDoesNotLoad) {
    // The same data, but for one folder.
    Scenes::LoadNow("boot", LoadMode::Single);
    // The boot scene comes from the whole data, and the folder is changed only afterwards. So the
    // scene itself is there, and the failure falls on a catalogue that start-up loads in the
    // frames that follow.
    const std::filesystem::path baked = Assets::folder();
    const TemporaryFolder damaged;
    for (const auto& entry : std::filesystem::directory_iterator(baked)) {
        if (entry.path().filename() != "levels") {
            std::filesystem::create_symlink(entry, damaged.path() / entry.path().filename());
        }
    }
    Assets::SetFolder(damaged.path());

    ASSERT_TRUE(RunUntil(Application::isQuitting));
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_THAT(errors, Contains("LoadFailed:leveldictionary"));
    // The last error is the one that gives up; the failed catalogue is reported before it.
    EXPECT_THAT(errors.back(), HasSubstr("cannot start"));
    EXPECT_FALSE(AssetBundleSetup::IsReady());
}

/// The baked data, but for one file or folder, which is given by its path below the data.
class DataWithout {
public:
    // The folder in use is noted before it is replaced, so that the destructor can put it back.
    // Mirror reads _baked, which is why that member is declared, and so initialised, first.
    explicit DataWithout(const std::filesystem::path& missing) : _baked(Assets::folder()) {
        Mirror(_baked, _copy.path(), missing);
        Assets::SetFolder(_copy.path());
    }
    // This body runs before the members are destroyed, so the engine no longer points at the copy
    // when its folder is removed.
    ~DataWithout() { Assets::SetFolder(_baked); }

private:
    // Links whatever it can whole and makes real folders only along the way to the missing entry.
    // For resources/controllers.data.json, levels becomes one link, resources is created and
    // entered, and inside it the one file is left out.
    void Mirror(const std::filesystem::path& from, const std::filesystem::path& to,
                const std::filesystem::path& missing) {
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            const std::filesystem::path below = std::filesystem::relative(entry.path(), _baked);
            if (below == missing) {
                continue;
            }
            // True when the whole of this path is a leading part of the missing one. The missing
            // entry itself would pass too, so it has to be skipped above, or it would be made as a
            // folder.
            if (std::mismatch(below.begin(), below.end(), missing.begin(), missing.end()).first == below.end()) {
                std::filesystem::create_directory(to / entry.path().filename());
                Mirror(entry.path(), to / entry.path().filename(), missing);
            } else {
                std::filesystem::create_symlink(entry, to / entry.path().filename());
            }
        }
    }

    std::filesystem::path _baked;
    TemporaryFolder _copy;
};

// A plain TEST, without the fixture, because the engine is built inside the expectation and its
// constructor is what has to throw.
TEST(StartupFilesTest, WithoutTheControlsTheEngineDoesNotStart) {
    const DataWithout data("resources/controllers.data.json");
    const TemporaryFolder saves;
    EXPECT_THAT([&saves] { Engine engine({.dataFolder = saves.path(), .headless = true}); },
                testing::ThrowsMessage<DataError>(HasSubstr("resources/controllers.data.json")));
}

/// One process for each, because start-up happens once.
class MissingResourceTest : public EngineTest, public testing::WithParamInterface<std::string> {};

TEST_P(MissingResourceTest, StopsStartUpByName) {
    const std::string file = "resources/" + GetParam() + ".data.json";
    // The fixture's engine is already running by now, so these files are missed by the start-up
    // sequence and not by the engine's constructor.
    const DataWithout data(file);
    Scenes::LoadNow("boot", LoadMode::Single);
    ASSERT_TRUE(RunUntil(Application::isQuitting));
    const std::vector<std::string> errors = TakeErrors();
    // Exactly one error: start-up stops at the missing file and does not go on to report what
    // follows from it.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_THAT(errors.front(), HasSubstr("cannot start: "));
    EXPECT_THAT(errors.front(), HasSubstr(file + " is missing"));
}

// The names are paths below resources, so one with a slash makes Mirror recreate a second level of
// folders.
INSTANTIATE_TEST_SUITE_P(StartupTest, MissingResourceTest,
                         testing::Values("Renderpipelines", "Scriptable/UIConfigurations", "BuiltinSettings"));

class SceneChangeTest : public GameTest {
protected:
    void SetUp() override { Boot("empty_a"); }

    static float opacity() { return FadeManager::Instance()->opacity(); }

    // Returns how many frames went by until the condition held. It uses EXPECT_TRUE because the
    // ASSERT macros return without a value and do not compile in a function that returns one;
    // after a timeout the count is still returned.
    int FramesUntil(const std::function<bool()>& condition) {
        const int start = Time::frameCount();
        EXPECT_TRUE(RunUntil(condition));
        return Time::frameCount() - start;
    }
};

TEST_F(SceneChangeTest, FadesOutIn36FramesAndInOver30AndIgnoresASecondRequest) {
    int raised = 0;
    SceneManager::Instance()->onSceneChange.Subscribe([&raised] { ++raised; });
    SceneManager::LoadWithFade("empty_b");
    // Comes while the first change is under way and has to be dropped: below, empty_b is active
    // and the event was raised once.
    SceneManager::LoadWithFade("title");

    EXPECT_EQ(FramesUntil([] { return opacity() == 1; }), 36);
    EXPECT_TRUE(Scenes::FindByName("InA")) << "the old scene stays until it is covered";
    ASSERT_TRUE(RunUntil([] { return opacity() < 1; }));
    // The wait above ends on a frame in which the fade has already taken its first step, so that
    // frame is added to the count.
    EXPECT_EQ(1 + FramesUntil([] { return opacity() == 0; }), 30);

    EXPECT_EQ(Scenes::activeName(), "empty_b");
    EXPECT_EQ(raised, 1);
    // The old scene must give its bundle back, and the new one must hold its own just once.
    EXPECT_EQ(Bundles::ReferenceCount("empty_a"), 0);
    EXPECT_EQ(Bundles::ReferenceCount("empty_b"), 1);
}

TEST_F(SceneChangeTest, GoesBackThroughTheStackAndQueuesOnlyNewTargets) {
    OpenScene("empty_b");
    OpenScene("empty_b");
    EXPECT_TRUE(SceneManager::LoadBackWithFade());
    SceneManager::LoadWithFadeQueue("empty_a");
    FinishSceneChange();
    EXPECT_EQ(Scenes::activeName(), "empty_a");
    EXPECT_EQ(CountLogged("async.isDone"), 3);

    // Going back has used up the stack, so another step back is refused, with an error and no
    // scene change.
    EXPECT_FALSE(SceneManager::LoadBackWithFade());
    EXPECT_THAT(TakeErrors(), ElementsAre("SceneStack is empty"));

    SceneManager::LoadWithFade("empty_b");
    SceneManager::LoadWithFadeQueue("empty_a");
    // Two loads more than the 3 above: empty_b, and then the queued empty_a, which waits its turn
    // where LoadWithFade would be ignored.
    EXPECT_TRUE(RunUntil([this] { return CountLogged("async.isDone") == 5; }));
    EXPECT_EQ(Scenes::activeName(), "empty_a");

    FinishSceneChange();
    // The scene before this one is empty_b, although it was loaded only on the way to the queued
    // empty_a.
    SceneManager::LoadPrevWithFade();
    FinishSceneChange();
    EXPECT_EQ(Scenes::activeName(), "empty_b");
}

TEST_F(SceneChangeTest, StaysCoveredForWaitersAndHoldersUntilTheyAreGone) {
    SceneManager::LoadWithFade("empty_b");
    // The two objects are made only once the new scene is active, so that they outlive the change
    // of scene.
    ASSERT_TRUE(RunUntil([] { return Scenes::activeName() == "empty_b"; }));
    const Ref<Component> waiter = SceneObject::Create("Waiter")->transform();
    const Ref<Component> holder = SceneObject::Create("Holder")->transform();
    SceneManager::AddFadeWait(waiter);
    FadeManager::Instance()->AddFadeCount(holder);
    RunSeconds(2);
    EXPECT_TRUE(SceneManager::IsSceneChanging());

    // The waiter keeps the change itself going, the holder only the cover. Destroying the waiter
    // is enough to release it; the change then ends while the screen stays fully covered.
    Destroy(waiter->object());
    RunSeconds(2);
    EXPECT_FALSE(SceneManager::IsSceneChanging());
    EXPECT_EQ(opacity(), 1);

    Destroy(holder->object());
    // A whole fade of 30 frames has still to run, give or take the frame in which the release is
    // noticed. Had it advanced behind the hold, far fewer would be left.
    EXPECT_NEAR(FramesUntil([] { return opacity() == 0; }), 31, 1) << "the fade has not run on behind the hold";
}

TEST_F(SceneChangeTest, ATipsPageWaitsForThePlayer) {
    SceneManager::LoadWithFade("empty_b", 99);
    // Far longer than a fade takes, so it is the tips page that holds the old scene.
    RunSeconds(5);
    EXPECT_TRUE(IsTextVisible(Localization::Get(LocalizedTextKey::TIPS_01)));
    EXPECT_EQ(Scenes::activeName(), "empty_a");
    ASSERT_TRUE(FindTapPoint("Continue"));

    Scenes::Find<TipsPage>()->TipsDone();
    FinishSceneChange();
    EXPECT_EQ(Scenes::activeName(), "empty_b");
    // In the words of the keyboard, which is in use.
    EXPECT_EQ(TipsData::Instance()->GetTip(99)->GetText(),
              "TIPS\n" + Format(Localization::Get("TIPS_02_KEYS"), ButtonStrings::GetButtonGlyph(eBUTTONS::LStickLeft),
                                ButtonStrings::GetButtonGlyph(eBUTTONS::LStickRight)));

    constexpr int kUnknownTip = 1234;
    // A tip number that is not known must not hold the change, since no page would be there for
    // the player to dismiss.
    SceneManager::LoadWithFade("empty_a", kUnknownTip);
    FinishSceneChange();

    SceneManager::LoadWithFade("empty_b", 99);
    ASSERT_TRUE(RunUntil(SceneManager::isWaitingOnTips));
    // The key stays down for two frames before it is let go, so the page gets to see the press.
    QueueInput(input_events::KeyChanged{Key::Return, true});
    RunFrames(2);
    QueueInput(input_events::KeyChanged{Key::Return, false});
    FinishSceneChange();
    EXPECT_EQ(Scenes::activeName(), "empty_b");
}

TEST_F(SceneChangeTest, ATemplateStaysUntilItsLastLoadIsGivenBack) {
    AssetInfo info;
    FromJsonOverwrite(R"({"_assetName": "GlobalVolumeUI", "_assetBundle": "globalvolumeui"})", info);
    // Taken before the loads and compared at the end, so the test does not depend on what else
    // holds the bundle.
    const int references = Bundles::ReferenceCount("globalvolumeui");
    SceneManager::Instance()->StartRoutine(info.Load());
    SceneManager::Instance()->StartRoutine(info.Load());
    RunFrames(1);
    const Ref<SceneObject> copy = Instantiate(info.asset());
    // Ties one of the two loads to the copy's life: Unload gives back the first, and destroying
    // the copy gives back the second.
    copy->AddComponent<AssetBundleUnloaderInfo>()->SetAssetInfo(info.handle());

    info.Unload();
    EXPECT_TRUE(info.asset());
    DestroyNow(copy);
    EXPECT_FALSE(info.asset());
    // One Unload more than there were loads. It must not take a reference that belongs to someone
    // else.
    info.Unload();
    EXPECT_EQ(Bundles::ReferenceCount("globalvolumeui"), references);
}

}  // namespace

}  // namespace zentrox
