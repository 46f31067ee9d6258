/*
 * Checks that a blit asked for without a window creates no graphics context, that one asked for
 * with a window is carried out by the next frame, and that a camera's filter writes to its own
 * output.
 */
#include <cstdlib>

#include "engine/platform/gl_context.h"
#include "engine/platform/window.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "tests/engine/render/drawing_fixture.h"

namespace zentrox {
namespace {

using BlitTest = DrawingTest;

TEST_F(BlitTest, BlitsRunOnlyInAWindow) {
    const auto painted = std::make_shared<RenderTexture>(16, 16);
    RenderTexture copied(16, 16);
    const auto feed = [&] {
        painted->Clear(Color::red);
        Graphics::Blit(painted, copied, Material(Assets::Load<Shader>("shaders/post/copy")));
    };
    feed();
    ASSERT_FALSE(GlContext::exists());

    // SDL reads this when the window opens, so it has to be set first; no display is needed then.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window::Open();
    feed();
    Graphics::DrawFrame();
    // Two opposite corners show that the copy covers the whole texture.
    EXPECT_THAT(At(copied.ToPicture(), 0.25f, 0.25f), LooksLike(Color::red));
    EXPECT_THAT(At(copied.ToPicture(), 0.75f, 0.75f), LooksLike(Color::red));
}

TEST_F(BlitTest, ACamerasFilterFillsItsOutputAndLeavesThePictureAlone) {
    const auto output = std::make_shared<RenderTexture>(16, 16);
    MakeCamera()->SetFilter({std::make_shared<Material>(Assets::Load<Shader>("shaders/post/copy")), output});
    MakeBox({0, 0, 0}, Color::green, 5);

    // Centre() takes the capture that also fills the output, so it has to come before the output
    // is read.
    EXPECT_THAT(Centre(), LooksLike(Color::green));
    EXPECT_THAT(At(output->ToPicture(), 0.5f, 0.5f), LooksLike(Color::green));
}

}  // namespace
}  // namespace zentrox
