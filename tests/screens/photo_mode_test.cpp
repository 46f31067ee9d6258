/*
 * Checks photo mode on top of a paused battle: its camera, the rows of its panel, the look it lays
 * on the picture, saved pictures and the touch layout. SetUp brings the battle to the open panel,
 * and each test goes on from there by direct calls or queued input. Frames keep running while game
 * time stands still, so the tests tell the two apart by Time::stepCount(). To go back to the
 * fight, they call SetPaused(false) twice.
 */
#include <filesystem>

#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/cameras/photo_camera.h"
#include "engine/core/format.h"
#include "engine/input/input_queue.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/post_volume.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_inspection.h"
#include "framework/settings/configure.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_photo_mode.h"
#include "screens/battle/ui_time_count.h"
#include "tests/battle/battle_fixture.h"
#include "touch/layouts/touch_screen_photomode.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

using namespace input_events;

class PhotoMode : public BattleTest {
protected:
    // The order matters: the fight must run before it can be paused, and the pause gets two frames
    // before the state changes to photo mode. If the last assertion fails, GoogleTest skips the
    // test body, so no test runs without the panel.
    void SetUp() override {
        BattleTest::SetUp();
        Begin({.seconds = 90});
        RunSeconds(1);
        pause().SetPaused(true);
        RunFrames(2);
        pause().SetPauseState(UIPause::ePauseState::PhotoMode);
        pause().SetPhotoUI(true);
        RunFrames(2);
        ASSERT_TRUE(IsTextVisible("Stop time"));
    }

    // These dereference singletons, so they may be used only once SetUp has begun the battle.
    static UIPause& pause() { return *UIPause::Instance(); }
    static UIPhotoMode& panel() { return *UIPhotoMode::Instance(); }
    static PhotoCamera& camera() { return *panel().photoCamera(); }

    // The two frames after the release let it be read before the caller checks anything. The time
    // given here passes in frames even when the fight is stopped.
    void Hold(Key key, float seconds) {
        QueueInput(KeyChanged{key, true});
        RunSeconds(seconds);
        QueueInput(KeyChanged{key, false});
        RunFrames(2);
    }
};

TEST_F(PhotoMode, StopsTimeMovesTheCameraAndReturnsWithTheClockWhereItWas) {
    // Held from the start, because this camera is disabled during photo mode and yet its pose is
    // what Reset() is measured against.
    const Ref<IBattleCamera> battleView = CameraManager::Instance()->GetCamera(0);
    EXPECT_TRUE(UIPhotoMode::PhotoWatch());
    EXPECT_FALSE(battleView->realCamera()->enabled());
    const float clock = UITimeCount::Instance()->timeUpdateTime();
    const int step = Time::stepCount();
    const Vector3 start = camera().realCamera()->transform().position();

    Hold(Key::W, 0.5f);
    EXPECT_GT((camera().realCamera()->transform().position() - start).magnitude(), 1);
    EXPECT_EQ(Time::stepCount(), step) << "time stands still";

    // Pitch stops at its limit, however far the mouse drags.
    QueueInput(MouseButtonChanged{MouseButton::Left, true});
    for (int frame = 0; frame < 240; ++frame) {
        // Only the movement changes, not the position: 240 frames of -60 add up to -14400, far
        // past any limit on the pitch.
        QueueInput(MouseMoved{{500, 500}, {0, -60}});
        RunFrames(1);
    }
    QueueInput(MouseButtonChanged{MouseButton::Left, false});
    RunFrames(2);
    // Euler angles may come back between 0 and 360. The remainder folds them around zero, so 300
    // becomes -60, and the absolute value then fits a limit in either direction.
    const float pitch = std::remainder(camera().realCamera()->transform().localEulerAngles().x, 360.0f);
    EXPECT_NEAR(std::abs(pitch), PhotoCamera::kPitchLimit, 0.5f);

    camera().Reset();
    EXPECT_THAT(camera().realCamera()->transform().position(),
                IsNear(battleView->realCamera()->transform().position()));

    pause().SetPaused(false);
    pause().SetPaused(false);
    EXPECT_FALSE(UIPause::IsPaused());
    EXPECT_TRUE(battleView->realCamera()->enabled());
    EXPECT_TRUE(UITimeCount::Instance()->isVisible());
    // No frame has run since the pause ended, so the clock must still show the value read at the
    // start.
    EXPECT_FLOAT_EQ(UITimeCount::Instance()->timeUpdateTime(), clock);
    RunSeconds(0.5f);
    EXPECT_LT(UITimeCount::Instance()->timeUpdateTime(), clock) << "and it runs on";
}

// Out of the photo pause the camera keeps its offset to the creature, whatever the keys say. A spectator's view is
// framed by the spread of the creatures: the wheel widens it for one frame only, and a battle camera's pose is not
// copied over it.
TEST_F(PhotoMode, UnpausedItOnlyFollowsAndASpectatorsFramingHolds) {
    PhotoCamera& photo = camera();
    pause().SetPaused(false);
    pause().SetPaused(false);
    // Switched on by hand, so that the photo camera can be watched while the fight runs.
    photo.object().SetActive(true);
    RunFrames(2);
    // The offset is compared rather than the position, because the centre may move with the
    // creatures while the key is held.
    const Vector3 offset = photo.transform().position() - photo.CalcCenterPos();
    Hold(Key::W, 0.5f);
    EXPECT_THAT(photo.transform().position() - photo.CalcCenterPos(), IsNear(offset));

    photo.WatchingMode();
    RunFrames(2);
    // Read after two frames in watching mode, as the settled value that the wheel is measured
    // against.
    const float framed = photo.realCamera()->fieldOfView();
    EXPECT_GE(framed, photo.DefaultFov);
    EXPECT_LE(framed, photo.MaximumFov);
    QueueInput(WheelTurned{30});
    RunFrames(1);
    EXPECT_GT(photo.realCamera()->fieldOfView(), framed + 2);
    RunFrames(1);
    EXPECT_NEAR(photo.realCamera()->fieldOfView(), framed, 0.5f);

    const Vector3 rig = photo.transform().position();
    photo.CopyFrom(CameraManager::Instance()->GetCamera(0));
    EXPECT_THAT(photo.transform().position(), IsNear(rig));
}

TEST_F(PhotoMode, RowsStopTimeWarmThePictureAndHideTheScenery) {
    EXPECT_TRUE(panel().timeMode());
    // With the stop row off, the fight runs at its battle setting while the panel stays open, so
    // the step count must grow.
    panel().ToggleTime();
    RunFrames(1);
    EXPECT_EQ(BattleManager::Instance()->timeScaleMode(), BattleManager::eTimeScaleMode::Battle);
    const int step = Time::stepCount();
    RunFrames(5);
    EXPECT_GT(Time::stepCount(), step);
    panel().ToggleTime();
    RunFrames(2);
    EXPECT_EQ(BattleManager::Instance()->timeScaleMode(), BattleManager::eTimeScaleMode::Paused);

    // A click adds 10, so twelve would make 120; the value has to stop at 100 and not wrap round.
    for (int click = 0; click < 12; ++click) {
        panel().ChangeTempature();
    }
    EXPECT_EQ(panel().temperature(), UIPhotoMode::kTemperatureLimit);
    EXPECT_TRUE(IsTextVisible("100"));

    const std::vector<Ref<SceneObject>> scenery = Scenes::FindAllByTag("Environment");
    // front() on an empty list is undefined, so the test must end here if the stage has no tagged
    // scenery.
    ASSERT_FALSE(scenery.empty());
    panel().ToggleEnvironment();
    EXPECT_FALSE(scenery.front()->activeSelf()) << "the first toggle hides the scenery";
    panel().ToggleEnvironment();
    EXPECT_TRUE(scenery.front()->activeSelf());
    // The third toggle hides the scenery again, so that leaving photo mode has something to bring
    // back.
    panel().ToggleEnvironment();
    pause().SetPaused(false);
    RunFrames(2);
    EXPECT_TRUE(scenery.front()->activeSelf()) << "the battle gets its scenery back";
}

// On the temperature row the arrows step it once a frame up to either end. With the panel hidden, decide held lets
// the fight crawl, and letting go stops it again.
TEST_F(PhotoMode, ArrowsStepTheTemperatureAndDecideHeldLetsTheFightCrawl) {
    // One frame of Down moves the selection from the first row to the temperature, and the release
    // keeps it from moving further.
    QueueInput(KeyChanged{Key::Down, true});
    RunFrames(1);
    QueueInput(KeyChanged{Key::Down, false});
    RunFrames(1);
    QueueInput(KeyChanged{Key::Right, true});
    RunFrames(20);
    // One step a frame gives about 20 after 20 frames; the tolerance of 1 allows for the frame in
    // which the key is read. Another 100 frames would pass the limit of 100.
    EXPECT_NEAR(panel().temperature(), 20, 1);
    RunFrames(100);
    EXPECT_EQ(panel().temperature(), UIPhotoMode::kTemperatureLimit);
    QueueInput(KeyChanged{Key::Right, false});
    QueueInput(KeyChanged{Key::Left, true});
    // From 100 down to -100 takes 200 steps, so 240 frames reach the lower end with some to spare.
    RunFrames(240);
    QueueInput(KeyChanged{Key::Left, false});
    RunFrames(1);
    EXPECT_EQ(panel().temperature(), -UIPhotoMode::kTemperatureLimit);

    using Mode = BattleManager::eTimeScaleMode;
    pause().SetPhotoUI(false);
    RunFrames(2);
    const int step = Time::stepCount();
    QueueInput(KeyChanged{Key::Space, true});
    RunFrames(30);
    EXPECT_EQ(battle().timeScaleMode(), Mode::Slow);
    EXPECT_GT(Time::stepCount(), step);
    // A crawling fight reads its keys in its steps, some frames apart.
    QueueInput(KeyChanged{Key::Space, false});
    RunFrames(10);
    EXPECT_EQ(battle().timeScaleMode(), Mode::Paused);
    const int stopped = Time::stepCount();
    // A second reading ten frames later shows that the fight has really stopped, which the mode
    // alone would not prove.
    RunFrames(10);
    EXPECT_EQ(Time::stepCount(), stopped);
}

// The panel steps aside for framing, and the look that it set stays on the picture. With the HUD hidden and depth of
// field chosen, the fight itself is seen through that look.
TEST_F(PhotoMode, ItsLookHoldsWithThePanelHiddenAndWithTheHudHiddenInTheFight) {
    // Three clicks of 10 each give the temperature of 30 expected in the blended picture.
    for (int click = 0; click < 3; ++click) {
        panel().ChangeTempature();
    }
    panel().ChangeDof();
    RunFrames(1);
    EXPECT_FLOAT_EQ(PostVolume::Blend().temperature, 30);
    EXPECT_GT(PostVolume::Blend().depthOfField, 0);

    pause().SetPhotoUI(false);
    RunFrames(2);
    ASSERT_FALSE(pause().photoUI());
    EXPECT_FLOAT_EQ(PostVolume::Blend().temperature, 30) << "hidden for framing";
    EXPECT_GT(PostVolume::Blend().depthOfField, 0);
    // Moves the photo camera away from the fight's camera, so that a focus distance measured from
    // the wrong one would show in the check further down.
    Hold(Key::W, 0.5f);

    pause().SetPaused(false);
    pause().SetPaused(false);
    RunFrames(2);
    EXPECT_FLOAT_EQ(PostVolume::Blend().temperature, 0) << "the fight has the stage's look";
    EXPECT_EQ(PostVolume::Blend().depthOfField, 0);

    // The choice of depth of field is kept in the settings and outlives the panel, but in the
    // fight it shows only while the HUD is hidden.
    ASSERT_TRUE(Configure::photomodeDof());
    Configure::SetHideHud(true);
    RunFrames(2);
    EXPECT_GT(PostVolume::Blend().depthOfField, 0) << "the HUD is hidden";
    const Camera& fight = *CameraManager::Instance()->GetCamera(0)->realCamera();
    EXPECT_NEAR(PostVolume::Blend().focusDistance,
                (battle().mainPlayer()->centerPos() - fight.transform().position()).magnitude(), 0.5f)
        << "on the first player, from the fight's camera";
    Configure::SetHideHud(false);
    RunFrames(2);
    EXPECT_EQ(PostVolume::Blend().depthOfField, 0);
}

TEST_F(PhotoMode, APictureLandsInTheDataFolderWithoutThePanel) {
    panel().TakePicture();
    // The panel is gone in the first frame after the call, which keeps it out of the picture, and
    // is back within three more.
    RunFrames(1);
    EXPECT_FALSE(IsTextVisible("Stop time"));
    RunFrames(3);
    EXPECT_TRUE(IsTextVisible("Stop time"));
    ASSERT_TRUE(std::filesystem::is_directory(UIPhotoMode::PictureFolder()));
    panel().TakePicture();
    RunFrames(4);
    const auto pictures = std::filesystem::directory_iterator(UIPhotoMode::PictureFolder());
    // Counts every entry in the folder, so it must be empty when the test begins. The two pictures
    // are taken only a few frames apart, which is what puts their names at risk of clashing.
    EXPECT_EQ(std::distance(begin(pictures), end(pictures)), 2)
        << "a second picture in the same second has its own name";
}

// Fingers on the photo layout: both height buttons cancel, and the touch that shows hidden controls does not hide them.
TEST_F(PhotoMode, TheTouchLayoutRaisesAndHidesByItsButtons) {
    // Looks the button up by its path on each call and uses its position directly as the place to
    // touch.
    const auto centre = [](std::string_view button) {
        const Vector3 at = Scenes::FindByName(Format("Photo/Controls/{0}", button))->transform().position();
        return Vector2{at.x, at.y};
    };
    const auto finger = [this](int id, TouchPhase phase, Vector2 at) {
        QueueInput(FingerChanged{id, phase, at});
        RunFrames(2);
    };
    // The first tap only wakes the touch controls; the photo layout is fetched once they are
    // active.
    finger(1, TouchPhase::Began, {960, 540});
    finger(1, TouchPhase::Ended, {960, 540});
    ASSERT_TRUE(UITouchToStick::isActive());
    const auto photo = UITouchToStick::Instance()->photoScreen().As<UITouchToStickScreenPhotomode>();
    ASSERT_TRUE(photo && photo->isVisible());

    // Up counts 0.5 and Down counts -0.5, so the trigger goes from 0.5 to 0 with both held, then
    // to -0.5 when Up is let go, and back to 0. The finger numbers keep the two touches apart.
    finger(2, TouchPhase::Began, centre("Up"));
    EXPECT_FLOAT_EQ(photo->GetTrigger(), 0.5f);
    finger(3, TouchPhase::Began, centre("Down"));
    EXPECT_FLOAT_EQ(photo->GetTrigger(), 0);
    finger(2, TouchPhase::Ended, centre("Up"));
    EXPECT_FLOAT_EQ(photo->GetTrigger(), -0.5f);
    finger(3, TouchPhase::Ended, centre("Down"));
    EXPECT_FLOAT_EQ(photo->GetTrigger(), 0);
    // A button stays held while any finger is on it, whichever lifts first.
    for (const bool firstLiftsFirst : {true, false}) {
        // Two fingers on the same button still give 0.5, not 1, and lifting one of them must
        // change nothing.
        finger(6, TouchPhase::Began, centre("Up"));
        finger(7, TouchPhase::Began, centre("Up"));
        finger(firstLiftsFirst ? 6 : 7, TouchPhase::Ended, centre("Up"));
        EXPECT_FLOAT_EQ(photo->GetTrigger(), 0.5f) << firstLiftsFirst;
        finger(firstLiftsFirst ? 7 : 6, TouchPhase::Ended, centre("Up"));
        EXPECT_FLOAT_EQ(photo->GetTrigger(), 0) << firstLiftsFirst;
    }

    // The first tap on the eye hides the controls and the second brings them back, so each round
    // expects the opposite of what was shown before.
    for (const bool shownBefore : {true, false}) {
        finger(4, TouchPhase::Began, centre("Eye"));
        finger(4, TouchPhase::Ended, centre("Eye"));
        EXPECT_EQ(photo->uiVisible(), !shownBefore);
    }

    // The corner that brings the menu back is marked once the panel that lies over it is hidden.
    const Ref<SceneObject> menu = &Scenes::FindByName("Photo/Controls")->transform().Find("Menu")->object();
    EXPECT_FALSE(menu->activeSelf());
    pause().SetPhotoUI(false);
    RunFrames(2);
    ASSERT_TRUE(menu->activeSelf());
    const Vector2 corner = centre("Menu");
    // On a screen of 1920 by 1080 the corner must lie at x below 192 and y above 950.4.
    EXPECT_LT(corner.x, Screen::size().x * 0.1f);
    EXPECT_GT(corner.y, Screen::size().y * 0.88f);
    // With the panel out of the way, a tap here must lead from photo mode back to the root of the
    // pause menu.
    finger(5, TouchPhase::Began, corner);
    finger(5, TouchPhase::Ended, corner);
    EXPECT_EQ(pause().pauseState(), UIPause::ePauseState::Root);
}

}  // namespace
}  // namespace zentrox
