#pragma once

#include "engine/render/gl/gl_mesh.h"
#include "engine/render/gl/gl_target.h"

namespace zentrox {

class Device;
struct UiLayer;

/// Draws the UI's triangles over a finished picture.
class UiPass {
public:
    UiPass();

    /// Nothing is drawn outside `area`.
    void Draw(Device& device, const UiLayer& layer, const GlTarget& target, const PixelRect& area) const;

private:
    GlStream _triangles;
};

}  // namespace zentrox
