#pragma once

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/engine_fixture.h"

namespace zentrox {

void PrintTo(const Pixel& pixel, std::ostream* stream);

/// Matches a pixel in which the channels that are on in `color` are bright and the others dark.
testing::Matcher<Pixel> LooksLike(Color color);

/// A small screen, and flat-coloured boxes to put before its cameras.
class DrawingTest : public EngineTest {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 64;

    DrawingTest() : EngineTest({.width = kWidth, .height = kHeight}) {}

    /// Ten units before the origin, looking at it, on black.
    Ref<Camera> MakeCamera();
    Ref<MeshRenderer> MakeBox(Vector3 position, Color color, float size = 2);

    /// The pixel at these shares of the picture, from its bottom left.
    static Pixel At(const Picture& picture, float x, float y);
    static Pixel Centre() { return At(Graphics::Capture(), 0.5f, 0.5f); }
};

}  // namespace zentrox
