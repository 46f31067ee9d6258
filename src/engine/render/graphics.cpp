/*
 * Draws a picture of the scene and the UI, and shows it in the window or hands it back.
 * `DrawFrame`, `Capture` and `Draw` each create a `Frame`, which gathers drawables and UI layers
 * once, so that its cameras see the same moment. Cameras draw into their render textures or into a
 * borrowed screen target, which `Present` copies to the window. The device resources behind this
 * are made on first use and last until `Stop`.
 */
#include "engine/render/graphics.h"

#include "engine/platform/gl_context.h"
#include "engine/platform/window.h"
#include "engine/render/active_set.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/pipeline/device.h"
#include "engine/render/pipeline/post_pass.h"
#include "engine/render/pipeline/scene_pass.h"
#include "engine/render/pipeline/ui_pass.h"
#include "engine/render/pipeline/view_lighting.h"
#include "engine/render/render_stats.h"
#include "engine/render/render_texture.h"
#include "engine/render/ui_layer.h"

namespace zentrox {
namespace {

struct Resources {
    Device device;
    UiPass ui;
};

std::unique_ptr<Resources> resources;

Graphics::UiSource& CurrentUiSource() {
    static Graphics::UiSource source;
    return source;
}

Resources& RequireResources() {
    if (!resources) {
        // The context must exist before `Device` and `UiPass` are constructed.
        GlContext::Require();
        resources = std::make_unique<Resources>();
    }
    return *resources;
}

/// The scene and the UI at one moment.
class Frame {
public:
    Frame() : _resources(RequireResources()), _drawables(Drawable::Gather()) {
        RenderStats::current() = {};
        if (CurrentUiSource()) {
            _layers = CurrentUiSource()();
        }
    }

    ~Frame() { _resources.device.EndFrame(); }

    std::shared_ptr<GlTarget> DrawScreen() const {
        const auto screen = _resources.device.targets().Borrow({Screen::width(), Screen::height()});
        // A borrowed target can hold old pixels, and the cameras need not cover all of it.
        screen->ClearAside(Color::black);

        std::vector<Camera*> cameras = ActiveSet<Camera>::List();
        // `false` sorts before `true`, so cameras with a render texture go first, whatever their
        // depth, and screen cameras can show this frame's result. Equal depths keep the order of
        // the list.
        std::ranges::stable_sort(cameras, {},
                                 [](Camera* camera) { return std::pair(!camera->target(), camera->depth()); });
        for (const Camera* camera : cameras) {
            DrawCamera(*camera, camera->target() ? camera->target()->target() : *screen);
        }
        for (const UiLayer* layer : _layers) {
            if (!layer->camera) {
                _resources.ui.Draw(_resources.device, *layer, *screen, screen->area());
            }
        }
        return screen;
    }

    void DrawCamera(const Camera& camera, const GlTarget& target) const {
        const View view(camera, target.area());
        if (view.area.empty()) {
            return;
        }
        // Drawn before `target` is bound, into a target of its own. It may be null, and then the
        // camera adds just its background and canvases.
        const std::shared_ptr<GlTarget> scene = DrawScene(_resources.device, view, _drawables);

        if (camera.clear() == Camera::Clear::Color) {
            // The screen is opaque. A render texture holds premultiplied colours, so a background
            // with red 1 and alpha 0.5 is cleared to red 0.5.
            const float alpha = camera.target() ? camera.background().a : 1;
            target.Bind(view.area);
            GlTarget::Clear((camera.background() * alpha).WithAlpha(alpha));
        }
        DrawCanvases(view, target, true);
        if (scene) {
            DrawPost(_resources.device, view, *scene, target);
        }
        // These layers come after the post pass, so its effects leave them alone.
        DrawCanvases(view, target, false);
    }

private:
    void DrawCanvases(const View& view, const GlTarget& target, bool behindScene) const {
        for (const UiLayer* layer : _layers) {
            if (layer->camera == &view.camera && layer->isBehindScene == behindScene) {
                _resources.ui.Draw(_resources.device, *layer, target, view.area);
            }
        }
    }

    Resources& _resources;
    std::vector<Drawable> _drawables;
    std::vector<const UiLayer*> _layers;
};

void Present(const GlTarget& screen) {
    const PixelRect area = SnapToPixels(Screen::areaInWindow());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer());
    // Clearing and blitting both obey the scissor, which may still be that of the last view. The
    // clear blackens the window around `area`.
    glDisable(GL_SCISSOR_TEST);
    GlTarget::Clear(Color::black);
    glBlitFramebuffer(0, 0, screen.shape().width, screen.shape().height, area.x, area.y, area.x + area.width,
                      area.y + area.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    Window::Present();
}

}  // namespace

void Graphics::SetUiSource(UiSource source) { CurrentUiSource() = std::move(source); }

void Graphics::DrawFrame() {
    // The temporary `Frame` ends with this statement, before `Present`. The shared pointer keeps
    // the screen target alive beyond it.
    const std::shared_ptr<GlTarget> screen = Frame().DrawScreen();
    if (Window::isOpen()) {
        Present(*screen);
    }
}

Picture Graphics::Capture() { return Frame().DrawScreen()->ReadPixels(); }

void Graphics::Draw(const Camera& camera) {
    if (!camera.target()) {
        throw std::invalid_argument("the camera has no render texture");
    }
    const Frame frame;
    frame.DrawCamera(camera, camera.target()->target());
}

void Graphics::Blit(const AssetRef<Texture>& source, RenderTexture& target, const Material& material) {
    // Checked first, as `RequireResources` would otherwise ask for a context.
    if (!Window::isOpen()) {
        return;
    }
    Device& device = RequireResources().device;
    if (source) {
        source->gpu().SetRepeat(true);
    }
    target.target().Bind();
    Device::SetFlatState(GlBlend::Replace);
    DrawThrough(device, material, source ? source->gpu() : device.white());
}

// A later draw makes the resources afresh through `RequireResources`.
void Graphics::Stop() { resources.reset(); }

}  // namespace zentrox
