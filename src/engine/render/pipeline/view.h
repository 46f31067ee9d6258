#pragma once

#include <array>
#include <vector>

#include "engine/render/gl/gl_target.h"
#include "engine/render/pipeline/glm_bridge.h"

namespace zentrox {

class Camera;
class Renderer;

/// The space that a projection shows.
class Frustum {
public:
    explicit Frustum(const glm::mat4& worldToClip);

    /// May answer true for a box just off a corner.
    bool Touches(const Bounds& bounds) const;

private:
    std::array<glm::vec4, 6> _planes;
};

/// A camera's outlook, cut to the part of its viewport that lies on its target.
struct View {
    View(const Camera& camera, const PixelRect& targetArea);

    const Camera& camera;
    PixelRect area;
    Vector3 eye;
    Quaternion rotation;
    glm::mat4 worldToClip;
};

/// An enabled renderer that has something to draw, measured once for all the views of a frame.
struct Drawable {
    static std::vector<Drawable> Gather();

    const Renderer* renderer;
    Bounds bounds;
    uint32_t layerBit;
};

/// The whole pixels nearest to a rectangle's edges, so that neighbours neither overlap nor leave a gap.
PixelRect SnapToPixels(Rect rect);

}  // namespace zentrox
