/*
 * Checks the quality settings that change how a battle looks: quality levels, brightness, shader
 * detail and recorded lighting. Several of them act on shared state such as assets, shaders or the
 * current environment, so the tests also look at what must stay unchanged or be put back.
 */
#include "battle/quality/lighting_settings.h"
#include "battle/quality/post_processing.h"
#include "battle/quality/renderpipelines.h"
#include "engine/render/environment.h"
#include "engine/render/material.h"
#include "engine/render/post_volume.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "framework/localization/localization.h"
#include "framework/settings/configure.h"
#include "tests/support/game_fixture.h"

namespace zentrox {
namespace {

using QualityTest = GameTest;

TEST_F(QualityTest, SteppingPastEitherEndOfTheLevelsWrapsRound) {
    // Levels run from 0 to 2, so 3 wraps to 0 and -1 to 2. Apply writes the wrapped value back
    // into index, which the last check reads.
    for (auto [index, wrapped, key] : {std::tuple{3, 0, "QUALITY_GOOD"}, {-1, 2, "QUALITY_SIMPLE"}}) {
        Renderpipelines::Instance()->Apply(index);
        EXPECT_EQ(RenderQuality::current().bloom, wrapped == 0);
        EXPECT_EQ(Renderpipelines::GetQualityString(index), Localization::Get(key));
        EXPECT_EQ(index, wrapped);
    }
}

TEST_F(QualityTest, BrightnessScalesTheExposureOfAProfileWithoutChangingTheAsset) {
    const auto volume = Spawn(R"({"components": {"PostVolume": {}, "PostProcessingVolumeLoader": {"_volume": "."}}})");
    RunFrames(3);
    const AssetRef<PostProfile> asset = volume->GetComponent<PostVolume>()->sharedProfile();
    const float authored = asset->exposure.value();
    // With an exposure of zero, the scaled values below would match whatever the factor was.
    ASSERT_NE(authored, 0);

    Configure::SetBrightness(0);
    const auto home = Make<PostProcessHome>();
    RunFrames(1);
    // The lowest brightness still leaves 0.3 of the exposure: an authored 2 would blend to 0.6.
    // The asset keeps its own value, so the factor is not applied on top of itself.
    EXPECT_FLOAT_EQ(PostVolume::Blend().exposure, 0.3f * authored);
    EXPECT_EQ(asset->exposure, authored);

    Configure::SetBrightness(1);
    // The setting changed after home was made, so the grading is updated by hand.
    home->UpdateGrading();
    EXPECT_FLOAT_EQ(PostVolume::Blend().exposure, authored);
}

TEST_F(QualityTest, AShadersDetailIsCappedFromTheSecondFrame) {
    const auto object = Spawn(R"({"components": {"MeshRenderer": {"mesh": "battle/warm_up/sample"},
                                                 "SetMaximumLOD": {"_renderer": "."}}})");
    // Held by reference, so both checks below read the shader's current limit.
    const Shader& shader = *object->GetComponent<Renderer>()->sharedMaterial()->shader();
    RunFrames(1);
    EXPECT_EQ(shader.maximumDetail(), Shader::kFullDetail);
    RunFrames(1);
    EXPECT_EQ(shader.maximumDetail(), 50);
}

TEST_F(QualityTest, RecordedLightingCanBePutBack) {
    Spawn(R"({"tag": "MainLight", "components": {"Light": {"intensity": 3}}})");
    const Color day = Environment::current().ambientSky;
    LightingSettings settings;
    // Takes the intensity of the light tagged MainLight along with the ambient colours, hence the
    // 3 expected at the end.
    settings.RecordAmbient();
    // Blackened between recording and applying, so the old colour can come back only from the
    // record.
    Environment::current().ambientSky = Color::black;
    settings.ApplyAmbient();
    EXPECT_EQ(Environment::current().ambientSky, day);
    EXPECT_EQ(settings.mainLightIntensity, 3);
}

}  // namespace
}  // namespace zentrox
