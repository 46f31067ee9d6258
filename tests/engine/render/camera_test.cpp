/*
 * Checks cameras and interface layers by reading pixels out of captured pictures. Tests place
 * boxes before cameras or fill UiLayers with AddQuad, hand those layers to Graphics as a source,
 * and then capture. The sources return pointers to local layers, so those must stay alive for as
 * long as captures use them.
 */
#include "engine/platform/screen.h"
#include "engine/render/render_texture.h"
#include "engine/render/ui_layer.h"
#include "tests/engine/render/drawing_fixture.h"

namespace zentrox {
namespace {

using CameraTest = DrawingTest;

void AddQuad(UiLayer& layer, Rect rect, Color color, UiBatch batch = {}) {
    // Indices count from the vertices already in the layer: a second quad starts at 4 and uses 4,
    // 5, 6 and 6, 5, 7.
    const auto first = static_cast<uint32_t>(layer.vertices.size());
    for (const Vector2 corner : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 0}, Vector2{1, 1}}) {
        layer.vertices.push_back({rect.min() + Scale(rect.size(), corner), corner, color, 0.5f});
    }
    // Has to be read before the indices are added, or the batch would begin behind its own quad.
    batch.firstIndex = layer.indices.size();
    batch.indexCount = 6;
    layer.indices.insert(layer.indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    layer.batches.push_back(batch);
}

TEST_F(CameraTest, ThingsAreDrawnWhereTheCameraProjectsThem) {
    const Ref<Camera> camera = MakeCamera();
    camera->transform().SetPose({3, 2, -9}, Quaternion::Euler(10, -15, 20));
    const Vector3 place{-3, 2, 1};
    MakeBox(place, Color::red, 1.5f);

    // Some viewports reach past the screen, which must shift and stretch the projection rather
    // than be cut to fit.
    const Rect viewports[] = {{0, 0, 1, 1}, {0.5f, 0, 0.5f, 1}, {0, 0, 2, 1}, {-0.25f, -0.5f, 1.5f, 1.5f}};
    for (const bool orthographic : {false, true}) {
        for (const Rect viewport : viewports) {
            SCOPED_TRACE(Format("width {0}, orthographic {1}", viewport.width, orthographic));
            camera->SetOrthographic(orthographic);
            camera->SetViewport(viewport);

            const Vector3 pixel = camera->WorldToScreenPoint(place);
            const Picture picture = Graphics::Capture();
            EXPECT_THAT(At(picture, pixel.x / kWidth, pixel.y / kHeight), LooksLike(Color::red));
            // 0.15 of the width is about 19 pixels, enough to leave the box, so a box that merely
            // filled the picture would fail.
            EXPECT_THAT(At(picture, pixel.x / kWidth - 0.15f, pixel.y / kHeight), LooksLike(Color::black));

            // The way back: the ray through the pixel must meet the place at its distance from the
            // ray's origin.
            const Ray ray = camera->ScreenPointToRay({pixel.x, pixel.y});
            EXPECT_THAT(ray.PointAt(Distance(ray.origin, place)), IsNear(place, 0.01f));
        }
    }
    // This point lies behind the camera, which stands at z = -9, and a negative depth tells so.
    EXPECT_LT(camera->WorldToViewportPoint({3, 2, -20}).z, 0);
}

TEST_F(CameraTest, ADeeperCameraLaysItsOwnLayersOverTheOthers) {
    // Made before the other camera, so that depth and not age has to decide the order.
    const Ref<Camera> overlay = MakeCamera();
    overlay->SetDepth(1);
    overlay->SetClear(Camera::Clear::Nothing);
    overlay->SetCullingMask(1u << 31);
    MakeCamera()->SetCullingMask(1);
    MakeBox({0, 0, 0}, Color::red, 8);
    MakeBox({0, 0, 10}, Color::green)->object().SetLayer(31);

    const Picture picture = Graphics::Capture();
    // The green box stands behind the red one, yet shows, because the overlay is drawn later and
    // does not test against the other camera's depths.
    EXPECT_THAT(At(picture, 0.5f, 0.5f), LooksLike(Color::green));
    EXPECT_THAT(At(picture, 0.6f, 0.5f), LooksLike(Color::red));

    // Now the overlay goes first, and the other camera clears away what it drew.
    overlay->SetDepth(-1);
    EXPECT_THAT(Centre(), LooksLike(Color::red));
}

TEST_F(CameraTest, FourViewportsEachConfineTheirOwnCanvasUnderTheOverlay) {
    const Color colors[] = {Color::red, Color::green, Color::blue, Color::yellow};
    // The four viewports fill the screen two by two.
    const auto column = [](int index) { return static_cast<float>(index % 2); };
    const auto row = [](int index) { return index < 2 ? 0.0f : 1.0f; };
    std::array<UiLayer, 5> layers;
    // This layer has no camera. Its scissor leaves 16 by 16 pixels around the centre (64, 32),
    // where the four viewports meet.
    AddQuad(layers[0], {0, 0, kWidth, kHeight}, Color::white, {.scissor = Rect{56, 24, 16, 16}});
    for (int index = 0; index < 4; ++index) {
        UiLayer& layer = layers[index + 1];
        layer.camera = MakeCamera();
        layer.camera->SetViewport({column(index) * 0.5f, row(index) * 0.5f, 0.5f, 0.5f});
        // Each quad is as large as the screen, so only its camera's viewport can keep it out of
        // the other quarters.
        AddQuad(layer, {0, 0, kWidth, kHeight}, colors[index]);
    }
    Graphics::SetUiSource(
        [&] { return std::vector<const UiLayer*>{&layers[0], &layers[1], &layers[2], &layers[3], &layers[4]}; });

    const Picture picture = Graphics::Capture();
    for (int index = 0; index < 4; ++index) {
        EXPECT_THAT(At(picture, 0.25f + column(index) * 0.5f, 0.25f + row(index) * 0.5f), LooksLike(colors[index]));
    }
    EXPECT_THAT(At(picture, 0.5f, 0.5f), LooksLike(Color::white));
}

TEST_F(CameraTest, ARenderTextureShowsADepthTestedModelInsideAScreen) {
    const Ref<Camera> preview = MakeCamera();
    preview->SetDepth(100);
    preview->SetBackground(Color::clear);
    preview->SetTarget(std::make_shared<RenderTexture>(64, 64));
    // The two boxes pass through each other, so no order of drawing could stand in for a depth test.
    MakeBox({0, 3, 0}, Color::red)->transform().SetLocalScale({8, 2, 1});
    const Ref<MeshRenderer> slanted = MakeBox({0, 3, 0}, Color::green);
    slanted->transform().SetLocalScale({8, 2, 0.2f});
    // The turn brings the right half of the green box in front of the red one and takes the left
    // half behind it.
    slanted->transform().SetEulerAngles({0, 40, 0});

    UiLayer screen;
    AddQuad(screen, {0, 0, kWidth, kHeight}, Color::blue);
    // Drawn over the blue quad, which shows through wherever the preview kept its clear
    // background.
    AddQuad(screen, {0, 0, kWidth, kHeight}, Color::white, {.texture = preview->target()});
    Graphics::SetUiSource([&] { return std::vector<const UiLayer*>{&screen}; });

    const Picture picture = Graphics::Capture();
    EXPECT_THAT(At(picture, 0.3f, 0.78f), LooksLike(Color::red));
    EXPECT_THAT(At(picture, 0.7f, 0.78f), LooksLike(Color::green));
    // The boxes stand above the middle of the preview, so blue down here also shows that the
    // texture is not upside down.
    EXPECT_THAT(At(picture, 0.5f, 0.22f), LooksLike(Color::blue));
}

TEST_F(CameraTest, AGreyTextureDrawsAsADistanceFieldAndFollowsUpdates) {
    const auto field = std::make_shared<Texture>(3, 2, Texture::Channels::Grey);
    UiLayer layer;
    AddQuad(layer, {0, 0, kWidth, kHeight}, Color::green, {.texture = field});
    Graphics::SetUiSource([&] { return std::vector<const UiLayer*>{&layer}; });
    // Capturing once before the update means that the update has to reach a texture already in
    // use.
    EXPECT_THAT(Centre(), LooksLike(Color::black));

    field->Update(0, 1, 3, 1, std::array<uint8_t, 3>{170, 170, 170});
    const Picture picture = Graphics::Capture();
    // Row 1 is the upper half of the quad, so 0.9 falls inside it, while 0.5 lies on the border
    // with the empty row.
    EXPECT_THAT(At(picture, 0.5f, 0.9f), LooksLike(Color::green));
    EXPECT_THAT(At(picture, 0.5f, 0.5f), LooksLike(Color::black));
    // Three texels from column 1 would end at column 4 of a texture 3 wide.
    EXPECT_THROW(field->Update(1, 1, 3, 1, std::array<uint8_t, 3>{}), std::invalid_argument);
}

TEST_F(CameraTest, AChosenResolutionIsLetterboxedAndPointersFollowIt) {
    Screen::SetResolution(32, 32);

    EXPECT_EQ(Graphics::Capture().width(), 32);
    // The 128 by 64 window shows the square at double size with bars 32 wide on both sides. Window
    // heights count down and screen heights up, so (32, 64) is the bottom left corner.
    EXPECT_EQ(Screen::FromWindow({32, 64}), (Vector2{0, 0}));
    EXPECT_EQ(Screen::FromWindow({96, 0}), (Vector2{32, 32}));
}

}  // namespace
}  // namespace zentrox
