/*
 * Checks the renderer from the outside, by comparing captured pictures, draw statistics and
 * errors. A capture draws the scene as it stands without advancing the game, so tests change one
 * thing between two captures and compare the results. Many expectations are relative to an earlier
 * capture rather than fixed, so the order of capture and change matters.
 */
#include "engine/assets/mesh.h"
#include "engine/core/math/random.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/screen.h"
#include "engine/render/post_volume.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_stats.h"
#include "engine/render/shader.h"
#include "engine/render/studio/studio.h"
#include "engine/scene/scenes.h"
#include "tests/engine/render/drawing_fixture.h"

namespace zentrox {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(DrawingTest, NothingIsDrawnUntilAskedAndDrawingLeavesTheGameAlone) {
    Scenes::LoadNow("showcase", LoadMode::Single);
    RunSeconds(1);
    EXPECT_FALSE(GlContext::exists());

    // A copy of the game's random stream. If drawing took numbers from the real one, the two would
    // differ at the end.
    RandomStream untouched = Random();
    const Picture first = Graphics::Capture();
    // Without a frame in between nothing may move, and after five frames something must.
    EXPECT_TRUE(Graphics::Capture() == first);
    RunFrames(5);
    EXPECT_FALSE(Graphics::Capture() == first);
    EXPECT_EQ(Random().NextBits(), untouched.NextBits());
}

TEST_F(DrawingTest, EveryQualityLevelDrawsMuchTheSamePicture) {
    Scenes::LoadNow("showcase", LoadMode::Single);
    const Picture usual = Graphics::Capture();

    for (const char* level : {"quality/good", "quality/beautiful", "quality/simple"}) {
        RenderQuality::Use(*Assets::Load<RenderQuality>(level));
        const Picture picture = Graphics::Capture();
        int difference = 0;
        for (size_t index = 0; index < usual.pixels().size(); ++index) {
            difference += std::abs(picture.pixels()[index].g - usual.pixels()[index].g);
        }
        // The sum runs over the green channel alone, so the limit allows a mean difference of 8
        // levels per pixel.
        EXPECT_LT(difference, 8 * kWidth * kHeight) << level;
    }
}

TEST_F(DrawingTest, EveryKeywordOfTheStandardShadersCompiles) {
    // Nothing has been drawn yet, so no context exists for the shaders to compile in.
    GlContext::Require();
    const std::pair<const char*, const char*> variants[] = {
        {"lit", "SKINNED SHADOWS SOFT_SHADOWS BLEND_OPAQUE HAS_MainTex HAS_NormalMap _HUE_ENABLED _DAMAGED _ARM_TWIN"},
        {"lit", "_TRIPLANAR HAS_MainTex HAS_NormalMap _GRAIN _CUTOUT _RIM_LIGHT _ARM_SINGLE"},
        {"unlit", "_RIM_LIGHT HAS_MainTex _DAYLIT _DISC BLEND_ADDITIVE"},
        {"unlit", "_SWEEP"},
        {"sky", "_STARS"},
    };
    for (const auto& [name, keywords] : variants) {
        EXPECT_NE(Assets::Load<Shader>(std::string("shaders/") + name)->Variant(keywords), nullptr) << keywords;
    }
}

TEST_F(DrawingTest, CopiesOfAMeshShareADrawCallAndWhatIsOutOfSightCostsNothing) {
    MakeCamera();
    const AssetRef<Material> shared = MakeBox({0, 0, 0}, Color::red)->sharedMaterial();
    Graphics::Capture();
    // The cost of a single box, from which the later counts are measured.
    const RenderStats one = RenderStats::current();

    for (int index = 0; index < 299; ++index) {
        // Replaces the copy that MakeBox coloured; with materials of their own the boxes could not
        // share a draw.
        MakeBox({index == 298 ? 6.0f : 0, 0, 1}, Color::red)->SetSharedMaterial(shared);
    }
    // One box is behind the camera at z = -10 and the other far to its right. Either would add
    // triangles if it were drawn.
    MakeBox({0, 0, -30}, Color::green);
    MakeBox({100, 0, 0}, Color::green);
    const Picture picture = Graphics::Capture();

    const int boxTriangles = static_cast<int>(Assets::Load<Mesh>("testing/showcase/crate")->indices.size() / 3);
    // 300 copies need two draws, one of 256 and one of 44, hence one more than before.
    EXPECT_EQ(RenderStats::current().drawCalls, one.drawCalls + 1) << "a draw holds 256 copies";
    EXPECT_EQ(RenderStats::current().triangles, one.triangles + 299 * boxTriangles);
    // The last copy stands apart at x = 6, which shows that copies in a shared draw keep their own
    // places.
    EXPECT_THAT(At(picture, 0.73f, 0.5f), LooksLike(Color::red));
}

TEST_F(DrawingTest, OwnMaterialsAndOverridesLeaveTheSharedOneAlone) {
    MakeCamera();
    const AssetRef<Material> shared = MakeBox({-6, 0, 0}, Color::red)->sharedMaterial();
    const Ref<MeshRenderer> copied = MakeBox({0, 0, 0}, Color::red);
    const Ref<MeshRenderer> overridden = MakeBox({6, 0, 0}, Color::red);
    copied->SetSharedMaterial(shared);
    overridden->SetSharedMaterial(shared);

    const AssetRef<Material> own = copied->material();
    // Writing the renderer's own materials back must not make it copy them again on the next
    // request.
    copied->SetSharedMaterials(copied->materials());
    EXPECT_EQ(copied->material(), own) << "two components that ask for a renderer's materials must get the same";
    own->SetColor(Color::green);
    // Overrides the colour for this renderer alone, while it goes on using the shared material.
    overridden->properties().SetColor("_Color", Color::blue);

    const Picture picture = Graphics::Capture();
    EXPECT_THAT(At(picture, 0.24f, 0.5f), LooksLike(Color::red));
    EXPECT_THAT(At(picture, 0.5f, 0.5f), LooksLike(Color::green));
    EXPECT_THAT(At(picture, 0.76f, 0.5f), LooksLike(Color::blue));
}

TEST_F(DrawingTest, MaterialsReadTheShadersDefaultsAndRefuseUnknownProperties) {
    EXPECT_EQ(Material().color(), Color::white);
    EXPECT_EQ(Material().GetVector("_hueShift"), (Vector4{0, 1, 1, 0}));
    // The message names the shader as well as the property, and a default material uses
    // shaders/lit.
    EXPECT_THAT([] { Material().ReadFields(Json::Parse(R"({"properties": {"_Glos": 1}})")); },
                testing::ThrowsMessage<DataError>(HasSubstr("shaders/lit has no _Glos")));
}

TEST_F(DrawingTest, SeeThroughThingsAreDrawnFromBackToFront) {
    MakeCamera();
    // The nearer box is made first, so drawing in order of creation would lay red over it. At an
    // alpha of 0.98 the last one drawn decides the colour.
    MakeBox({0, 0, 0}, Color::green.WithAlpha(0.98f))->material()->SetBlend(Blend::Alpha);
    MakeBox({0, 0, 5}, Color::red.WithAlpha(0.98f))->material()->SetBlend(Blend::Alpha);

    EXPECT_THAT(Centre(), LooksLike(Color::green));
}

TEST_F(DrawingTest, TheSunLightsMirroredMeshesAndCastsShadowsFromOutOfSight) {
    MakeCamera();
    Spawn(R"({"rotation": [0, 45, 0], "components": {"Light": {"kind": "Sun"}}})");
    const Ref<MeshRenderer> wall = MakeBox({0, 0, 1}, Color::white);
    // Without a material of its own the wall is drawn lit, unlike the unlit boxes of the other
    // tests.
    wall->SetSharedMaterial(nullptr);
    wall->transform().SetLocalScale({30, 30, 2});
    const int lit = Centre().r;

    // A negative scale reverses the winding of the triangles; the front must still be drawn and
    // lit as before.
    wall->transform().SetLocalScale({-30, 30, 2});
    EXPECT_NEAR(Centre().r, lit, 2);

    // The sun shines along (1, 0, 1), so this box shades the wall's centre at the origin although
    // it stands behind the camera.
    const Ref<MeshRenderer> caster = MakeBox({-15, 0, -15}, Color::white, 3);
    EXPECT_LT(Centre().r, lit - 50);
    caster->SetCastsShadows(false);
    EXPECT_NEAR(Centre().r, lit, 2);
}

TEST_F(DrawingTest, ASkinnedMeshFollowsItsBonesOutOfTheirTree) {
    MakeCamera();
    const Ref<SceneObject> original = Spawn(R"({"name": "Shoulder", "position": [0, 50, 0], "components": {
        "SkinnedMeshRenderer": {"mesh": "testing/showcase/arm", "materials": ["materials/unlit"]}},
        "children": {"Elbow": {"position": [0, 2, 0]}}})");
    // The copy has to follow its own elbow, not the original's. Both arms start 50 units up, out
    // of sight.
    const Ref<Transform> elbow = Instantiate(original)->transform().Find("Elbow");
    EXPECT_EQ(Centre().r, 0);

    elbow->SetParent(nullptr);
    // The elbow is now at the root of the scene, turned so that its y axis points along x, and the
    // lower arm lies across the centre.
    elbow->SetPose({-1, 0, 0}, Quaternion::Euler(0, 0, -90));
    EXPECT_GT(Centre().r, 180);

    // This one has no Elbow child, so the error must name the missing bone.
    Spawn(R"({"components": {"SkinnedMeshRenderer": {"mesh": "testing/showcase/arm"}}})");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("bone Elbow")));
}

TEST_F(DrawingTest, ArmGlowIsPlacedInTheRootBonesSpace) {
    MakeCamera();
    const Ref<SceneObject> arm = Spawn(R"({"name": "Shoulder", "position": [3, 0, 0], "rotation": [0, 0, 90],
        "components": {"SkinnedMeshRenderer": {"mesh": "testing/showcase/arm"}},
        "children": {"Elbow": {"position": [0, 2, 0]}}})");
    const AssetRef<Material> material = arm->GetComponent<Renderer>()->material();
    material->SetKeyword("_ARM_TWIN", true);
    material->SetColor("_ArmEmission", Color::blue);
    // The arm is turned by 90 degrees, so its y axis points along -x from x = 3. The point (0, 3,
    // 0) thus lands on the origin at the centre of the picture, and (0, -9, 0) at x = 12.
    material->SetVectors("_EmitPoint", std::array{Vector4{0, -9, 0}, Vector4{0, 3, 0}});

    // The radii pair up with the points: first only the far point glows, then only the one at the
    // centre.
    material->SetFloats("_emitRadius", std::array{1.5f, 0.0f});
    EXPECT_LT(Centre().b, 100);
    material->SetFloats("_emitRadius", std::array{0.0f, 1.5f});
    EXPECT_GT(Centre().b, 200);
}

TEST_F(DrawingTest, VolumesBlendByWeightInRisingPriority) {
    const Ref<Camera> camera = MakeCamera();
    MakeBox({0, 0, 0}, Color::grey, 5);
    const int plain = Centre().g;

    Spawn(R"({"components": {"PostVolume": {"priority": 1, "weight": 0.25, "profile": {"exposure": 1}}}})");
    Spawn(R"({"components": {"PostVolume": {"profile": {"exposure": -3, "temperature": 80}}}})");
    // The lower priority sets -3, then a quarter of the way to 1 gives -3 + 0.25 * 4 = -2. The
    // volumes are spawned the other way round, so priority must decide.
    EXPECT_FLOAT_EQ(PostVolume::Blend().exposure, -2);
    EXPECT_LT(Centre().g, plain - 40);
    // The temperature is set only in the lower volume and has to survive the blend.
    EXPECT_GT(Centre().r, Centre().b + 10);

    camera->SetPostProcessing(false);
    EXPECT_NEAR(Centre().g, plain, 2);
}

TEST_F(DrawingTest, BloomSpreadsOnlyHotLightAndFocusBlursOnlyWhatIsOutOfIt) {
    Screen::SetResolution(512, 256);
    MakeCamera();
    // The front face is at z = 0, 10 units from the camera.
    const Ref<MeshRenderer> box = MakeBox({0, 0, 1.5f}, Color::white, 3);
    const auto beside = [] { return At(Graphics::Capture(), 0.575f, 0.5f).g; };
    EXPECT_LT(beside(), 10);

    // Six times white is brighter than the screen can show, which is what makes it bloom. The
    // alpha is put back to 1.
    box->material()->SetColor((Color::white * 6).WithAlpha(1));
    EXPECT_GT(beside(), 60);

    box->material()->SetColor(Color::white);
    PostProfile& profile = Make<PostVolume>()->profile();
    profile.depthOfField = 1;
    // Just inside the box's edge, where blur mixes in the dark ground and lowers the level.
    const auto rim = [] { return At(Graphics::Capture(), 0.563f, 0.5f).g; };
    // Focus on the front face gives the sharp value; at 2 the box is far out of focus.
    profile.focusDistance = 10;
    const int sharp = rim();
    profile.focusDistance = 2;
    EXPECT_LT(rim(), sharp - 8);
}

TEST_F(DrawingTest, AStudioPictureFillsItsFrameOnAClearGroundAndIgnoresGameComponents) {
    Shot shot{.size = {64, 64}};
    // The place and scale would put the ball far out of an ordinary view, so the framing must make
    // up for both. The unknown component must not raise an error.
    shot.subject = Json::Parse(R"({"position": [40, 7, 0], "scale": 20, "components": {
        "NoSuchClass": {}, "MeshRenderer": {"mesh": "testing/showcase/ball"}}})");
    const Picture picture = TakePicture(shot);

    // In 64 pixels these shares are about 5 from each edge, so the ball has to reach nearly to the
    // border on all four sides.
    for (const Vector2 inside :
         {Vector2{0.08f, 0.5f}, Vector2{0.92f, 0.5f}, Vector2{0.5f, 0.08f}, Vector2{0.5f, 0.92f}}) {
        EXPECT_EQ(At(picture, inside.x, inside.y).a, 255);
    }
    EXPECT_LT(At(picture, 0.01f, 0.5f).a, 8);
    // The subject must be gone from the scenes once the picture is taken.
    EXPECT_FALSE(Scenes::Find<Renderer>());

    // A string names an asset instead of describing the object in place.
    shot.subject = "testing/nothing";
    EXPECT_THROW(TakePicture(shot), DataError);
}

}  // namespace
}  // namespace zentrox
