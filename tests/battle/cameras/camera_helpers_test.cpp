/*
 * Checks the small parts around the battle cameras one at a time: smoothed flight, areas and
 * floors that limit where a camera may go, fitting to a screen, and components that switch, spin
 * or filter a camera. Most tests spawn a scene from JSON, run some frames or call the part
 * directly, and compare the numbers.
 */
#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera_world_job.h"
#include "battle/cameras/camera_bounds.h"
#include "battle/cameras/velocity_lerper.h"
#include "battle/quality/post_processing.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using CameraHelpersTest = GameTest;

TEST_F(CameraHelpersTest, AFlightBuildsUpSpeedAndStopsDeadOnTheAxisThatIsReversed) {
    VelocityLerper flight;
    for (int frame = 0; frame < Time::kFramesPerSecond; ++frame) {
        flight.Update({3, 0, 4});
    }
    // The input has length 5 and the speed is 50, so x gets 3/5 of it and z gets 4/5.
    EXPECT_THAT(flight.velocity(), IsNear({30, 0, 40}, 0.01f));

    for (int frame = 0; frame < Time::kFramesPerSecond; ++frame) {
        flight.Update({3, 0, 4});
    }
    flight.Update({-3, 0, 4});
    // The reversed x falls to 0 within one update, and the whole speed of 50 then lies along z.
    EXPECT_THAT(flight.velocity(), IsNear({0, 0, 50}));
}

TEST_F(CameraHelpersTest, ABoxHoldsACameraInAtOnceButFloatsItUpSlowly) {
    Spawn(R"({"components": {"StageCameraArea": {"_area": {"min": [-10, 0, -10], "max": [10, 20, 10]}}}})");
    Vector3 eye{30, -5, 0};
    StageCameraArea::Instance()->Clamp(eye, true);
    // From 30 the x goes straight to the box's edge at 10, while y rises by just 0.5 in this call.
    EXPECT_THAT(eye, IsNear({10, -4.5f, 0}));

    for (int frame = 0; frame < 2 * Time::kFramesPerSecond; ++frame) {
        StageCameraArea::Instance()->Clamp(eye, true);
    }
    // The height does not stop at the box's bottom, 0, but comes to rest 2.5 above it.
    EXPECT_THAT(eye, IsNear({10, 2.5f, 0}));
}

TEST_F(CameraHelpersTest, ADomeHoldsACameraInsideItsRadiusAndAboveItsFloor) {
    Spawn(R"({"position": [100, 0, 0], "components": {"StageCameraAreaSphere": {"_radius": 5, "_altitude": 1}}})");
    Vector3 eye{130, -40, 0};
    StageCameraArea::Instance()->Clamp(eye, false);
    // From the centre the eye is off by (30, -40), a length of 50. Cut to the radius of 5 this is
    // (3, -4), which gives (103, -4), and the floor then lifts y to 1. With the floor applied
    // first, x would end near 105.
    EXPECT_THAT(eye, IsNear({103, 1, 0}));
}

TEST_F(CameraHelpersTest, ACameraFloorHoldsTheViewUpOnlyWhileItsCreatureIsNearIt) {
    // With no floor in the scene the altitude is far below any view here.
    EXPECT_EQ(CameraAltitude::altitude(), -100);
    const auto lowestEye = [this](float floorHeight) {
        const Ref<SceneObject> floor = Spawn(R"({"position": [0, )" + std::to_string(floorHeight) +
                                             R"(, 0], "components": {"CameraAltitude": {}}})");
        EXPECT_FLOAT_EQ(CameraAltitude::altitude(), floorHeight);

        // A camera level with its pivot, beside a creature that stands at the origin.
        const Ref<SceneObject> arm = Spawn(R"({"children": {"Eye": {"position": [0, 0, -8]}}})");
        const Transform& eye = *arm->transform().Find("Eye");
        BattleCameraWorldJob job;
        job.Initialize({._defaultFileldOfView = 45, ._camLocalDefaultPosition = eye.localPosition()}, arm->transform(),
                       eye);
        job._update.deltaTime = Time::kFrameSeconds;
        job._update._armParent.Set(arm->transform());
        job._update.defaultLength = 8;
        job._update.cameraFloor = CameraAltitude::altitude();

        // The lowest height of the whole second is kept, so a dip on a single frame shows.
        float lowest = kMaxFloat;
        for (int frame = 0; frame < Time::kFramesPerSecond; ++frame) {
            job.Execute();
            lowest = std::min(lowest, job.pose.CamTransformPosition.y);
        }
        // The floor goes at once, or it could still count when the next height is tried.
        DestroyNow(floor);
        return lowest;
    };
    // A floor at 3 lifts the eye from 0 to exactly 3. One at 6 is too far from the creature, so
    // the eye stays level with its pivot.
    EXPECT_FLOAT_EQ(lowestEye(3), 3);
    EXPECT_NEAR(lowestEye(6), 0, 0.01f);
}

TEST_F(CameraHelpersTest, APortraitDesignIsFittedIntoAnyScreen) {
    const auto fit = [this](int width, int height, std::string_view fitter) {
        Screen::SetResolution(width, height);
        return Spawn(R"({"components": {"Camera": {}, ")" + std::string(fitter) + R"(": {}}})")->GetComponent<Camera>();
    };
    // The wide screen leaves equal bars at the sides: 0.34 + 0.32 + 0.34. The tall one keeps 0.8
    // of its 1420 rows, 1136 for 640 columns.
    EXPECT_EQ(fit(1920, 1080, "CameraAspectComponents")->viewport(), (Rect{0.34f, 0, 0.32f, 1}));
    EXPECT_EQ(fit(640, 1420, "CameraAspectComponents")->viewport(), (Rect{0, 0.1f, 1, 0.8f}));
    EXPECT_FLOAT_EQ(fit(1920, 1080, "CameraAspectComponents2")->orthographicSize(), 5);
    EXPECT_FLOAT_EQ(fit(500, 1000, "CameraAspectComponents2")->orthographicSize(), 640);
}

TEST_F(CameraHelpersTest, TheOverlayCameraRestsDuringTheFight) {
    const auto battle = Make<BattleManager>();
    const auto camera = Spawn(R"({"components": {"Camera": {}, "InGameUICamera": {}}})")->GetComponent<Camera>();
    RunFrames(2);
    // Battle comes twice, so that going back from the pause is covered too.
    for (const auto mode : {eTimeScaleMode::Battle, eTimeScaleMode::Paused, eTimeScaleMode::Battle}) {
        battle->SetTimeScaleMode(mode);
        RunFrames(2);
        EXPECT_EQ(camera->enabled(), mode == eTimeScaleMode::Paused);
    }
}

TEST_F(CameraHelpersTest, APreviewRigSpinsAboutItsOwnAxes) {
    const auto rig = Spawn(R"({"rotation": [90, 0, 0], "components": {"DeltaRotate": {"_speed": [0, 90, 0]}}})");
    RunSeconds(1);
    // The tilt points the rig's forward straight down. A turn about its own y axis brings that
    // round to the right; about the world's y axis it would stay down.
    EXPECT_THAT(rig->transform().forward(), IsNear(Vector3::right, 0.05f));
}

TEST_F(CameraHelpersTest, AnInsetCameraGetsItsViewportAndFiltersOnlyWhileTheBlitIsOn) {
    const auto inset = Spawn(R"({"components": {"Camera": {}, "RenderBlit": {"mat": "materials/particles/smoke"},
                                 "SetCameraRect": {"_targetCamera": ".", "_rect": [0.5, 0, 0.5, 0.25]}}})");
    const Camera& camera = *inset->GetComponent<Camera>();
    RunFrames(2);
    EXPECT_EQ(camera.viewport(), (Rect{0.5f, 0, 0.5f, 0.25f}));
    EXPECT_TRUE(camera.filter().material);

    inset->GetComponent<RenderBlit>()->SetEnabled(false);
    // No frame runs in between: disabling the blit has to remove the filter itself.
    EXPECT_FALSE(camera.filter().material);
}

}  // namespace
}  // namespace zentrox
