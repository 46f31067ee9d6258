/*
 * Builds framebuffers whose colour and depth are textures, and clears, resolves and reads them. A
 * multisampled target has a second framebuffer made of renderbuffers: `Bind` directs drawing to
 * that one, and `Resolve` must copy it across before `color()`, `depth()` or `ReadPixels` show the
 * result. `Bind` also turns the scissor on, which confines `Clear` to the bound rectangle.
 */
#include "engine/render/gl/gl_target.h"

#include <algorithm>

namespace zentrox {
namespace {

constexpr int kSamples = 4;

// Attaches to whichever framebuffer is bound. Without a format the result is null, so `depth()`
// may only be called on a target whose shape has a depth format.
std::unique_ptr<GlTexture> Attach(const TargetShape& shape, GLenum attachment, std::optional<GlFormat> format) {
    if (!format) {
        return nullptr;
    }
    auto texture = std::make_unique<GlTexture>(shape.width, shape.height, *format);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture->name(), 0);
    return texture;
}

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& other) const {
    const int left = std::max(x, other.x);
    const int bottom = std::max(y, other.y);
    // Rectangles that do not meet get a size of 0: the spans 0 to 10 and 20 to 30 give 10 - 20 =
    // -10, which is raised to 0.
    return {left, bottom, std::max(std::min(x + width, other.x + other.width) - left, 0),
            std::max(std::min(y + height, other.y + other.height) - bottom, 0)};
}

GlTarget::GlTarget(const TargetShape& shape) : _shape(shape) {
    // A target can be made in the middle of drawing elsewhere, so the binding is put back at the
    // end.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.name());
    _color = Attach(shape, GL_COLOR_ATTACHMENT0, shape.color);
    _depth = Attach(shape, GL_DEPTH_ATTACHMENT, shape.depth);

    if (shape.multisampled) {
        glBindFramebuffer(GL_FRAMEBUFFER, _sampleFramebuffer.name());
        AttachSamples(_colorSamples, GL_COLOR_ATTACHMENT0, shape.color.value());
        AttachSamples(_depthSamples, GL_DEPTH_ATTACHMENT, shape.depth.value());
        // Some drivers cannot multisample half floats. Jagged edges beat a black screen.
        _shape.multisampled = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
}

void GlTarget::AttachSamples(const GlObject<GlKind::Renderbuffer>& samples, GLenum attachment, GlFormat format) const {
    glBindRenderbuffer(GL_RENDERBUFFER, samples.name());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, StorageOf(format), _shape.width, _shape.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, samples.name());
}

void GlTarget::Bind(const PixelRect& viewport) const {
    glBindFramebuffer(GL_FRAMEBUFFER, _shape.multisampled ? _sampleFramebuffer.name() : _framebuffer.name());
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // `glClear` ignores the viewport but obeys the scissor.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
}

void GlTarget::Clear(Color color) {
    // A depth mask left off by an earlier draw would stop the depth from being cleared.
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlTarget::ClearAside(Color color) const {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.name());
    // The scissor may still hold the rectangle of the last `Bind`, which would cut the clear
    // short.
    glDisable(GL_SCISSOR_TEST);
    glClearBufferfv(GL_COLOR, 0, &color.r);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
}

Picture GlTarget::ReadPixels() const {
    Picture picture(_shape.width, _shape.height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.name());
    glReadPixels(0, 0, _shape.width, _shape.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels().data());
    picture.FlipVertically();

    for (Pixel& pixel : picture.pixels()) {
        // A glow adds light without covering anything. Straight alpha can only show it by covering a little.
        pixel.a = std::max({pixel.r, pixel.g, pixel.b, pixel.a});
        // Alpha is now at least as large as the other channels, so the quotient fits a byte. Red
        // 100, green 50 and alpha 0 become red 255, green 127 and alpha 100.
        for (uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) {
            *channel = pixel.a == 0 ? 0 : static_cast<uint8_t>(*channel * 255 / pixel.a);
        }
    }
    return picture;
}

void GlTarget::Resolve() const {
    if (!_shape.multisampled) {
        return;
    }
    // Binds the samples for reading and opens the scissor to the whole area, as a blit obeys it.
    // Only then is the draw side redirected.
    Bind();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer.name());
    glBlitFramebuffer(0, 0, _shape.width, _shape.height, 0, 0, _shape.width, _shape.height,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

}  // namespace zentrox
