#include "battle/battle_manager.h"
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
    EXPECT_THAT(flight.velocity(), IsNear({30, 0, 40}, 0.01f));

    for (int frame = 0; frame < Time::kFramesPerSecond; ++frame) {
        flight.Update({3, 0, 4});
    }
    flight.Update({-3, 0, 4});
    EXPECT_THAT(flight.velocity(), IsNear({0, 0, 50}));
}

TEST_F(CameraHelpersTest, ABoxHoldsACameraInAtOnceButFloatsItUpSlowly) {
    Spawn(R"({"components": {"StageCameraArea": {"_area": {"min": [-10, 0, -10], "max": [10, 20, 10]}}}})");
    Vector3 eye{30, -5, 0};
    StageCameraArea::Instance()->Clamp(eye, true);
    EXPECT_THAT(eye, IsNear({10, -4.5f, 0}));

    for (int frame = 0; frame < 2 * Time::kFramesPerSecond; ++frame) {
        StageCameraArea::Instance()->Clamp(eye, true);
    }
    EXPECT_THAT(eye, IsNear({10, 2.5f, 0}));
}

TEST_F(CameraHelpersTest, ADomeHoldsACameraInsideItsRadiusAndAboveItsFloor) {
    Spawn(R"({"position": [100, 0, 0], "components": {"StageCameraAreaSphere": {"_radius": 5, "_altitude": 1}}})");
    Vector3 eye{130, -40, 0};
    StageCameraArea::Instance()->Clamp(eye, false);
    EXPECT_THAT(eye, IsNear({103, 1, 0}));
}

TEST_F(CameraHelpersTest, APortraitDesignIsFittedIntoAnyScreen) {
    const auto fit = [this](int width, int height, std::string_view fitter) {
        Screen::SetResolution(width, height);
        return Spawn(R"({"components": {"Camera": {}, ")" + std::string(fitter) + R"(": {}}})")->GetComponent<Camera>();
    };
    EXPECT_EQ(fit(1920, 1080, "CameraAspectComponents")->viewport(), (Rect{0.34f, 0, 0.32f, 1}));
    EXPECT_EQ(fit(640, 1420, "CameraAspectComponents")->viewport(), (Rect{0, 0.1f, 1, 0.8f}));
    EXPECT_FLOAT_EQ(fit(1920, 1080, "CameraAspectComponents2")->orthographicSize(), 5);
    EXPECT_FLOAT_EQ(fit(500, 1000, "CameraAspectComponents2")->orthographicSize(), 640);
}

TEST_F(CameraHelpersTest, TheOverlayCameraRestsDuringTheFight) {
    const auto battle = Make<BattleManager>();
    const auto camera = Spawn(R"({"components": {"Camera": {}, "InGameUICamera": {}}})")->GetComponent<Camera>();
    RunFrames(2);
    for (const auto mode : {eTimeScaleMode::Battle, eTimeScaleMode::Paused, eTimeScaleMode::Battle}) {
        battle->SetTimeScaleMode(mode);
        RunFrames(2);
        EXPECT_EQ(camera->enabled(), mode == eTimeScaleMode::Paused);
    }
}

TEST_F(CameraHelpersTest, APreviewRigSpinsAboutItsOwnAxes) {
    const auto rig = Spawn(R"({"rotation": [90, 0, 0], "components": {"DeltaRotate": {"_speed": [0, 90, 0]}}})");
    RunSeconds(1);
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
    EXPECT_FALSE(camera.filter().material);
}

}  // namespace
}  // namespace zentrox
