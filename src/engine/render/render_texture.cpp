/*
 * Puts off creating the drawing target, and clearing it, until something asks for the target.
 */
#include "engine/render/render_texture.h"

#include "engine/platform/gl_context.h"
#include "engine/render/gl/gl_target.h"

namespace zentrox {

RenderTexture::RenderTexture(int width, int height, bool precise) : _isPrecise(precise) {
    SetSize(std::max(width, 1), std::max(height, 1));
}

RenderTexture::~RenderTexture() = default;

Picture RenderTexture::ToPicture() const {
    GlContext::Require();
    return target().ReadPixels();
}

GlTexture& RenderTexture::gpu() const { return target().color(); }

GlTarget& RenderTexture::target() const {
    if (!_target) {
        _target =
            std::make_unique<GlTarget>(TargetShape{width(), height(), _isPrecise ? GlFormat::Hdr : GlFormat::Rgba8});
    }
    // Several clears before the next use come down to the last colour. The field starts out set,
    // so a new target is cleared before anyone sees its contents.
    if (_pendingClear) {
        _target->ClearAside(*std::exchange(_pendingClear, std::nullopt));
    }
    return *_target;
}

}  // namespace zentrox
