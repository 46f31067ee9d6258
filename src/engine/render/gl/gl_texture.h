#pragma once

#include "engine/render/gl/gl_object.h"

namespace zentrox {

/// How a texture stores its texels.
enum class GlFormat {
    Rgba8,
    Grey8,
    Hdr,  ///< half floats where the driver can draw into them, else `Rgba8`
    Depth,
    ShadowDepth,  ///< sampled by comparison
};

/// The sized internal format that holds `format` on this driver.
GLenum StorageOf(GlFormat format);

/// A two-dimensional texture on the graphics processor. It starts out clamped and, unless it is depth, filtered.
class GlTexture {
public:
    GlTexture(int width, int height, GlFormat format, bool mipmapped = false);

    void UploadRows(int firstRow, int rowCount, const void* texels);
    void SetRepeat(bool repeat);
    void Bind(int unit) const;

    GLuint name() const { return _texture.name(); }
    int width() const { return _width; }
    int height() const { return _height; }

private:
    GlObject<GlKind::Texture> _texture;
    int _width;
    int _height;
    GlFormat _format;
    bool _mipmapped;
    bool _repeats = true;
};

}  // namespace zentrox
