/*
 * Renders small screens and checks the colours of single pixels: sliced and partly filled images,
 * masks, opacity, sorting, text outlines, sprites in text, several viewports and a model drawn
 * into a texture. Tests show a canvas, then read a few points of the captured picture as a string
 * of letters, one for each point. The screen and the reference size are both 200, so one canvas
 * unit is one pixel unless a camera with a smaller viewport takes the canvas over.
 */
#include "engine/assets/mesh.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace zentrox {
namespace {

constexpr int kSide = 200;
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

class UiDrawing : public UiTest {
protected:
    UiDrawing() { Screen::SetResolution(kSide, kSide); }

    void ShowSmall(const std::string& children) { Show(children, R"({"referenceSize": 200})"); }

    /// The screen at these points, counted from its bottom left: the initial of a strong primary, or a dot.
    static std::string Sample(std::initializer_list<Vector2> points) {
        const Picture picture = Graphics::Capture();
        std::string initials;
        for (const Vector2 point : points) {
            // The picture counts its rows from the top, so y is flipped: y 196 reads row 3.
            initials += InitialOf(picture.at(RoundToInt(point.x), kSide - 1 - RoundToInt(point.y)));
        }
        return initials;
    }

    static char InitialOf(Pixel pixel) {
        // A channel must beat both others by more than 100. White, black and weak tints therefore
        // all come out as a dot.
        const auto leads = [](int channel, int second, int third) { return channel > std::max(second, third) + 100; };
        if (leads(pixel.r, pixel.g, pixel.b)) {
            return 'r';
        }
        if (leads(pixel.g, pixel.r, pixel.b)) {
            return 'g';
        }
        return leads(pixel.b, pixel.r, pixel.g) ? 'b' : '.';
    }

    /// Green in a red frame, 8 texels wide, with a blue top.
    static Sprite FramedSprite() {
        Picture picture(32, 32, kRed);
        picture.Paste(Picture(16, 16, kGreen), 8, 8);
        // Pasted last, so the blue strip also covers the upper corners of the red frame.
        picture.Paste(Picture(32, 8, kBlue), 0, 0);
        return std::make_shared<Texture>(picture);
    }
};

TEST_F(UiDrawing, ASlicedImageKeepsItsBordersAndFillsInEitherManner) {
    ShowSmall(R"("Bar": {"components": {"Image": {"border": 8}}},
                 "Dial": {"active": false, "components": {"Image": {"color": "#ff0000", "fill": "Clockwise"}}})");
    At<Image>("Bar").SetSprite(FramedSprite());
    // Sliced, the borders stay 8 pixels wide. Stretched as a whole, the sprite would have a frame
    // of 50 pixels, and x 30 would be red and y 170 blue.
    EXPECT_EQ(Sample({{3, 100}, {30, 100}, {100, 196}, {100, 170}, {196, 100}}), "rgbgr");
    At<Image>("Bar").SetFillAmount(0.4f);
    // 0.4 of 200 pixels ends the fill at x 80, between the last two points.
    EXPECT_EQ(Sample({{3, 100}, {77, 100}, {83, 100}}), "rg.");

    At<Image>("Bar").SetEnabled(false);
    At<Image>("Dial").object().SetActive(true);
    At<Image>("Dial").SetFillAmount(0.3f);
    // 0.3 of a turn is 108 degrees, clockwise from the top. The points lie at about 45, 99, 119
    // and 354 degrees, so only the first two are filled.
    EXPECT_EQ(Sample({{197, 197}, {190, 85}, {190, 50}, {90, 190}}), "rr..");
}

TEST_F(UiDrawing, MasksGroupsAndSortingShapeWhatIsSeen) {
    ShowSmall(R"(
        "Front": {"components": {"Canvas": {"sortingOrder": 1}, "UiRect": {"size": 20}, "Image": {"color": "#0000ff"}}},
        "Window": {"components": {"UiRect": {"size": 100}, "Mask": {}},
                   "children": {"Wide": {"components": {"UiRect": {"size": 200}, "Image": {"color": "#00ff00"}}}}},
        "Faded": {"components": {"UiGroup": {"opacity": 0.1}},
                  "children": {"Wash": {"components": {"Image": {"color": "#ff0000"}}}}})");
    // Front comes first among its siblings, yet its sorting order puts it on top. The mask cuts
    // Wide off at x 50, so 53 is green, while 47 shows only the red wash, too faint at 0.1 opacity
    // to count.
    EXPECT_EQ(Sample({{100, 100}, {53, 100}, {47, 100}}), "bg.");
}

TEST_F(UiDrawing, ALetterHasItsOutlineAndItsHoleAndASpriteTagItsPicture) {
    ShowSmall(R"("Word": {"components": {"Text": {"text": "<color=#00ff00>O</color>", "font": "Bold", "size": 150,
                                                  "outline": 0.06, "outlineColor": "#ff0000"}}})");
    // The points run from the centre to the right: hole, inner outline, stroke, outer outline,
    // outside.
    EXPECT_EQ(Sample({{100, 100}, {122, 100}, {140, 100}, {156, 100}, {170, 100}}), ".rgr.");

    const auto sprites = std::make_shared<SpriteSet>();
    sprites->ReadFields(Json::Parse(R"({"sprites": {"a": "ui/art/disc"}})"));
    At<Text>("Word").SetSprites(sprites);
    At<Text>("Word").SetText(R"(<sprite name="a">)");
    // Read directly, because Sample would give a dot for white as well as for an empty spot.
    EXPECT_EQ(Graphics::Capture().at(100, 100), (Pixel{255, 255, 255, 255}));
}

TEST_F(UiDrawing, FourViewportsEachCarryTheirOwnCanvas) {
    const std::array colors{Color::red, Color::green, Color::blue, Color::red};
    std::vector<Ref<Camera>> cameras;
    std::vector<int> clicked;
    for (int index = 0; index < 4; ++index) {
        cameras.push_back(Make<Camera>());
        cameras.back()->SetClear(Camera::Clear::Color);
        // Viewports 0 and 1 are the lower left and right, 2 and 3 the upper ones. At 100 pixels
        // for 200 units, a unit is half a pixel, so a badge spans x 75 to 125 of its viewport and
        // is cut off at 100.
        cameras.back()->SetViewport({index % 2 == 0 ? 0 : 0.5f, index < 2 ? 0 : 0.5f, 0.5f, 0.5f});

        // It sticks out over its viewport's right side.
        ShowSmall(R"("Badge": {"components": {"UiRect": {"anchor": "Right", "size": 100, "offset": [50, 0]},
                                              "Image": {}, "Button": {}}})");
        // This has to happen inside the loop, since At searches only the latest canvas; the
        // earlier ones stay on screen.
        At("Badge").GetComponentInParent<Canvas>()->SetCamera(cameras.back());
        At<Image>("Badge").SetColor(colors.at(index));
        At<Button>("Badge").onClick.Subscribe([&clicked, index] { clicked.push_back(index); });
    }
    cameras[3]->SetEnabled(false);

    // The fourth camera is off, so its badge is missing. x 70 is left of the first badge, and x
    // 110 is where the third would show if its viewport did not cut it.
    EXPECT_EQ(Sample({{90, 50}, {190, 50}, {90, 150}, {190, 150}, {70, 50}, {110, 150}}), "rgb...");
    for (const Vector2 point : {Vector2{90, 150}, {190, 50}, {110, 150}, {190, 150}}) {
        Tap(point);
    }
    // The part cut off at x 110 takes no tap either, nor does the badge whose camera is disabled.
    EXPECT_THAT(clicked, testing::ElementsAre(2, 1));
}

TEST_F(UiDrawing, ARenderTextureShowsADepthTestedModelInsideAScreen) {
    // Two plates cross in an X, so that each hides half of the other in whichever order they are drawn.
    for (const auto& [yaw, color] : {std::pair(45.0f, Color::red), std::pair(-45.0f, Color::green)}) {
        const auto mesh = std::make_shared<Mesh>();
        mesh->positions = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
        mesh->normals.assign(4, {0, 0, -1});
        mesh->uvs.resize(4);
        mesh->colors.assign(4, {color.r / 2, color.g / 2, 0, 1});
        // Two triangles share the diagonal from corner 0 to corner 2, wound clockwise as seen from
        // the camera, the side the normals face.
        mesh->indices = {0, 1, 2, 0, 2, 3};
        mesh->subMeshes = {{"unlit", 0, 6}};
        mesh->RecalculateBounds();

        const Ref<MeshRenderer> plate = Make<MeshRenderer>();
        plate->SetMesh(mesh);
        plate->transform().SetPose({0, 0, 4}, Quaternion::Euler({0, yaw, 0}));
    }
    const auto texture = std::make_shared<RenderTexture>(64, 64);
    Make<Camera>()->SetTarget(texture);

    ShowSmall(R"("Back": {"components": {"Image": {"color": "#0000ff"}}},
                 "Preview": {"components": {"UiRect": {"size": 100}, "RawImage": {}}})");
    At<RawImage>("Preview").SetTexture(texture);
    // Yaw 45 brings the red plate's right edge forward to z 2.59 and the green one's back to 5.41;
    // on the left it is the reverse. Without a depth test, the plate drawn last would cover both
    // points.
    EXPECT_EQ(Sample({{40, 100}, {90, 100}, {110, 100}}), "bgr");
}

}  // namespace
}  // namespace zentrox
