#pragma once

#include <memory>
#include <optional>

#include "engine/core/math/color.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/render/picture.h"

namespace zentrox {

/// Whole pixels from the bottom left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    PixelRect Intersect(const PixelRect& other) const;
};

/// What a render target holds. Two targets of one shape can stand in for each other.
struct TargetShape {
    int width = 0;
    int height = 0;
    std::optional<GlFormat> color = GlFormat::Rgba8;
    std::optional<GlFormat> depth = std::nullopt;
    bool multisampled = false;

    bool operator==(const TargetShape&) const = default;
};

/// Something to draw into, whose colour and depth can be sampled afterwards.
class GlTarget {
public:
    explicit GlTarget(const TargetShape& shape);

    /// Directs drawing here, to all of the target or a part of it.
    void Bind() const { Bind(area()); }
    void Bind(const PixelRect& viewport) const;

    /// Clears the colour and depth of what was last bound.
    static void Clear(Color color);
    /// Clears all of this target, while drawing goes on where it did.
    void ClearAside(Color color) const;

    /// Expects premultiplied colours, and returns straight ones.
    Picture ReadPixels() const;

    /// Makes what was drawn with several samples a pixel readable through `color()` and `depth()`.
    void Resolve() const;

    const TargetShape& shape() const { return _shape; }
    PixelRect area() const { return {0, 0, _shape.width, _shape.height}; }
    GLuint framebuffer() const { return _framebuffer.name(); }
    GlTexture& color() { return *_color; }
    const GlTexture& color() const { return *_color; }
    const GlTexture& depth() const { return *_depth; }

private:
    void AttachSamples(const GlObject<GlKind::Renderbuffer>& samples, GLenum attachment, GlFormat format) const;

    TargetShape _shape;
    std::unique_ptr<GlTexture> _color;
    std::unique_ptr<GlTexture> _depth;
    GlObject<GlKind::Framebuffer> _framebuffer;
    GlObject<GlKind::Framebuffer> _sampleFramebuffer;
    GlObject<GlKind::Renderbuffer> _colorSamples;
    GlObject<GlKind::Renderbuffer> _depthSamples;
};

}  // namespace zentrox
