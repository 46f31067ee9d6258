#pragma once

#include "engine/render/texture.h"

namespace zentrox {

class GlTarget;

/// A texture that cameras and `Graphics::Blit` draw into. A camera brings its own depth buffer.
class RenderTexture : public Texture {
public:
    /// `precise` keeps half floats, for simulations that feed on their own results.
    RenderTexture(int width, int height, bool precise = false);
    ~RenderTexture() override;

    /// Stores the colour as it is given.
    void Clear(Color color) { _pendingClear = color; }

    /// What was last drawn. Not for a precise texture.
    Picture ToPicture() const override;

    GlTexture& gpu() const override;
    GlTarget& target() const;

private:
    bool _isPrecise;
    mutable std::unique_ptr<GlTarget> _target;
    mutable std::optional<Color> _pendingClear = Color::clear;
};

}  // namespace zentrox
