/*
 * Checks the moving surroundings of a battle: water and its ripples, splashes, a train, a lift and
 * a fading light. Timetables and shapes that are plain functions of their arguments are compared
 * with worked numbers. Components are made or spawned in a booted game and advanced by frames,
 * steps or seconds before their state is read, so the time run between two checks is part of what
 * is tested.
 */
#include <cmath>
#include <numbers>

#include "battle/effects/effects_manager.h"
#include "battle/stage/beach.h"
#include "battle/stage/moving_props.h"
#include "battle/stage/water.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/render_texture.h"
#include "engine/scene/object_builder.h"
#include "framework/pools/pool_manager.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

class StageEnvironmentTest : public GameTest {
protected:
    void SetUp() override { Boot(); }
};

TEST_F(StageEnvironmentTest, WaterInputsWrapRoundTheSquareAndAFrameHoldsSixtyFour) {
    const auto drawer = Make<WaterInputDrawer>();
    // The square is 100 wide about 0, so 60 becomes 60 - 100 = -40 and -70 becomes -70 + 100 = 30.
    // The vector form takes z, not the height, as the second coordinate.
    drawer->putPoint(60, -70, 0.3f, 0.5f);
    drawer->putPoint(Vector3{-10, 5, 49}, 1, 2);
    ASSERT_EQ(drawer->pending().size(), 2u);
    EXPECT_FLOAT_EQ(drawer->pending()[0].x_, -40);
    EXPECT_FLOAT_EQ(drawer->pending()[0].y_, 30);
    EXPECT_FLOAT_EQ(drawer->pending()[1].y_, 49);

    // Two points are already pending, so this brings the calls to one more than kInputMax: the
    // last is refused with a single error, and the earlier ones stay.
    for (int i = 2; i < WaterInputDrawer::kInputMax + 1; ++i) {
        drawer->putPoint(0, 0, 1, 1);
    }
    EXPECT_EQ(drawer->pending().size(), size_t{WaterInputDrawer::kInputMax});
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"exceed water input buffer."});

    RunFrames(1);
    EXPECT_TRUE(drawer->pending().empty());
    ASSERT_EQ(drawer->vertices().size(), size_t{WaterInputDrawer::VERTICES_MAX});
    // The quad reaches 0.5, the point's fourth argument, to each side of (-40, 30), and the third
    // argument becomes its corners' z.
    EXPECT_THAT(drawer->vertices()[0], IsNear({-40.5f, 29.5f, 0.3f}));
    EXPECT_THAT(drawer->vertices()[3], IsNear({-39.5f, 30.5f, 0.3f}));
    const std::vector<uint32_t> second(drawer->indices().begin() + 6, drawer->indices().begin() + 12);
    EXPECT_EQ(second, (std::vector<uint32_t>{4, 5, 6, 6, 5, 7}));
}

TEST_F(StageEnvironmentTest, TheWaveStepsOnceForEachLaterTimeRoundThreeFields) {
    const auto wave = Make<WaveEquation>();
    Material surface;
    wave->Step(1);
    wave->Step(1);
    EXPECT_EQ(wave->latest(), 0);
    EXPECT_EQ(wave->front(), 1);
    // A repeated or earlier time moves nothing, so the fields have stepped once so far. The two
    // later times take front from 1 to 2 and then round to 0.
    wave->Step(0.5);
    EXPECT_EQ(wave->front(), 1);

    for (const double time : {2.0, 3.0}) {
        wave->Step(time);
    }
    EXPECT_EQ(wave->latest(), 2);
    EXPECT_EQ(wave->front(), 0);
    wave->bind(surface);
    EXPECT_EQ(static_cast<const Texture*>(surface.GetTexture("_WaveTex").get()),
              static_cast<const Texture*>(wave->getLatestRenderTexture().get()));
}

TEST_F(StageEnvironmentTest, TheWaterDiscsRingsGrowApartAndReachTheHorizon) {
    const AssetRef<Mesh> mesh = WaterMesh::Build(128, 128, 100);
    ASSERT_EQ(mesh->positions.size(), 128u * 128u);
    // The seam column is stored twice, so 128 columns make 127 quads a ring: 127 bands of 127
    // quads with 6 indices each.
    EXPECT_EQ(mesh->indices.size(), size_t{(6 * 128 - 6) * 127});
    const auto ring = [&](int k) { return mesh->positions[static_cast<size_t>(k) * 128].x * -1; };
    EXPECT_FLOAT_EQ(ring(0), 0);
    EXPECT_NEAR(ring(1), 0.82f, 0.01f);
    EXPECT_NEAR(ring(127), 360, 15);
    // The seam's two columns meet.
    const glm::vec3 gap = mesh->positions[5 * 128] - mesh->positions[5 * 128 + 127];
    EXPECT_LT(std::abs(gap.x) + std::abs(gap.z), 1e-3f);
    EXPECT_FLOAT_EQ(mesh->uvs.back().x, 1);
    EXPECT_FLOAT_EQ(mesh->uvs.back().y, 1);
}

TEST_F(StageEnvironmentTest, AWaderRipplesMoreOftenTheFasterItGoes) {
    struct Case {
        float speed;
        std::optional<float> interval;
    };
    // The first two cases fit 1 / speed; at 1 and at 0 there is no interval, so slow wading makes
    // no ripples.
    for (const Case& test : {Case{2, 0.5f}, Case{4, 0.25f}, Case{1, std::nullopt}, Case{0, std::nullopt}}) {
        EXPECT_EQ(BeachWaveEmitter::IntervalAt(test.speed), test.interval) << test.speed;
    }
}

TEST_F(StageEnvironmentTest, SplashesNeedTheirDistanceAndTheirSoundsTheirInterval) {
    Make<PoolManager>();
    const Json scene = Assets::ReadJson(Assets::PathOf("battle/battle_common", ".scene.json"));
    ObjectBuilder::Spawn(scene["objects"]["Effects"]);
    const Ref<SceneObject> stage = Spawn(R"({"children": {
        "Sea": {"components": {"BeachEffects": {"_wavesAudio": "Surf", "_splashes": ["sounds/stage/splash"]}},
                "children": {"Surf": {"components": {"AudioSource": {"volume": 0.5}}}}},
        "Splash": {"components": {"BeachSplashEffects": {"_seaAlt": -0.5, "_beachEffects": "Sea"}}}}})");
    RunFrames(2);
    const auto beach = stage->GetComponentInChildren<BeachEffects>();
    const auto splashes = stage->GetComponentInChildren<BeachSplashEffects>();
    const auto splashing = [] {
        int count = 0;
        for (const auto& source : EffectsManager::Instance()->GetComponentsInChildren<AudioSource>()) {
            count += source->isPlaying() ? 1 : 0;
        }
        return count;
    };

    // No frame runs between these three calls, so the volume changes come from the calls alone and
    // not from the fading that the later steps bring.
    splashes->Effect({0, -1, 0});
    const float afterOne = beach->surfVolume();
    splashes->Effect({0.15f, -1, 0});  // too near the last
    EXPECT_FLOAT_EQ(beach->surfVolume(), afterOne);
    splashes->Effect({1, -1, 0});  // far enough, but too soon to be heard again
    EXPECT_NEAR(beach->surfVolume(), afterOne + 0.01f, 1e-4f);
    RunFrames(1);
    EXPECT_EQ(splashing(), 1);

    RunSteps(50);
    EXPECT_NEAR(beach->surfVolume(), afterOne + 0.01f - 0.1f, 0.01f);
}

TEST_F(StageEnvironmentTest, PropsFollowTheBattleClockOnly) {
    EXPECT_FLOAT_EQ(TrainMover::LapAt(0, 0.5f), 0.5f);
    for (const float time : {3.0f, 11.0f, 19.5f}) {
        // The difference is 0.5, or -0.5 when only the leading train has wrapped; adding 1 before
        // the remainder makes both 0.5.
        EXPECT_NEAR(std::fmod(TrainMover::LapAt(time, 0.5f) - TrainMover::LapAt(time, 0) + 1, 1.0f), 0.5f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(TrainMover::LapAt(20, 0), 0);
    EXPECT_FLOAT_EQ(LiftUpDown::RiseAt(0, 3, 0.5f), 0);
    // The values fit 3 * (1 - cos(0.5 * t)): at pi / 0.5 the cosine is -1, which gives twice the
    // height, 6.
    EXPECT_NEAR(LiftUpDown::RiseAt(std::numbers::pi_v<float> / 0.5f, 3, 0.5f), 6, 1e-4f);

    // Without a battle the lift stays where it stands.
    const Ref<SceneObject> lift = Spawn(R"({"position": [1, 2, 3], "components": {"LiftUpDown": {"_height": 3}}})");
    RunFrames(30);
    EXPECT_THAT(lift->transform().position(), IsNear({1, 2, 3}));
}

TEST_F(StageEnvironmentTest, ALightFadesOutAndShinesAgainWhenSwitchedOn) {
    const Ref<SceneObject> flash =
        Spawn(R"({"components": {"Light": {"intensity": 4}, "LightFader": {"_fafeoutTime": 0.5}}})");
    const auto light = flash->GetComponent<Light>();
    RunSeconds(0.25f);
    EXPECT_NEAR(light->intensity(), 2, 0.3f);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(light->intensity(), 0);
    // The light stands at 0 here, so the fade must start again from the intensity it first had,
    // not from the present one.
    flash->SetActive(false);
    flash->SetActive(true);
    RunFrames(1);
    EXPECT_GT(light->intensity(), 3.5f);
}

}  // namespace
}  // namespace zentrox
