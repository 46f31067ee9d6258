/*
 * Makes textures of a fixed size, fills them by rows and binds them for sampling. Changes go
 * through `kWorkUnit`, since `Set` and the uploads act on what is bound to the active unit, and
 * that unit stays active afterwards. `StorageOf` also serves the renderbuffers of `GlTarget`, so
 * samples and resolved textures share a format, as a multisample blit demands.
 */
#include "engine/render/gl/gl_texture.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace zentrox {
namespace {

/// Textures are made and filled on a unit that no shader samples, so a draw being set up keeps its bindings.
constexpr int kWorkUnit = 15;

bool CanDrawIntoHalfFloats() {
    // Asked once and kept, so the first call needs a current context.
    static const bool supported = [] {
        const std::string_view extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return extensions.find("GL_EXT_color_buffer_float") != std::string_view::npos ||
               extensions.find("GL_EXT_color_buffer_half_float") != std::string_view::npos;
    }();
    return supported;
}

void Set(GLenum parameter, GLint value) { glTexParameteri(GL_TEXTURE_2D, parameter, value); }

}  // namespace

GLenum StorageOf(GlFormat format) {
    switch (format) {
        case GlFormat::Rgba8:
            return GL_RGBA8;
        case GlFormat::Grey8:
            return GL_R8;
        case GlFormat::Hdr:
            return CanDrawIntoHalfFloats() ? GL_RGBA16F : GL_RGBA8;
        case GlFormat::Depth:
            return GL_DEPTH_COMPONENT24;
        case GlFormat::ShadowDepth:
            return GL_DEPTH_COMPONENT16;
    }
    return GL_RGBA8;
}

GlTexture::GlTexture(int width, int height, GlFormat format, bool mipmapped)
    : _width(width), _height(height), _format(format), _mipmapped(mipmapped) {
    // A full chain halves down to 1: for 640 by 480, `bit_width(640)` gives the 10 levels 640, 320
    // and so on to 1.
    const int levels = mipmapped ? std::bit_width(static_cast<unsigned>(std::max(width, height))) : 1;
    // OpenGL ES 3.0 cannot filter plain depth. `ShadowDepth` may be linear because its comparison
    // mode is set below.
    const GLint filter = format == GlFormat::Depth ? GL_NEAREST : GL_LINEAR;

    Bind(kWorkUnit);
    glTexStorage2D(GL_TEXTURE_2D, levels, StorageOf(format), width, height);
    Set(GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : filter);
    Set(GL_TEXTURE_MAG_FILTER, filter);
    if (format == GlFormat::ShadowDepth) {
        Set(GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    }
    // `_repeats` starts out true, like OpenGL's own default, so this call sees a change and really
    // sets the clamping.
    SetRepeat(false);
}

void GlTexture::UploadRows(int firstRow, int rowCount, const void* texels) {
    Bind(kWorkUnit);
    // Rows are tightly packed. At the default alignment of 4, a grey row 5 texels wide would be
    // read as taking 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, _width, rowCount, _format == GlFormat::Grey8 ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, texels);
    if (_mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void GlTexture::SetRepeat(bool repeat) {
    if (std::exchange(_repeats, repeat) == repeat) {
        return;
    }
    Bind(kWorkUnit);
    Set(GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    Set(GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, name());
}

}  // namespace zentrox
