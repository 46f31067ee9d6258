/*
 * Works out what a camera sees and what there is to draw. A View joins projection, crop and camera
 * pose into one matrix, a Frustum takes its planes from such a matrix to test boxes, and Gather
 * measures the active renderers once for all views.
 */
#include "engine/render/pipeline/view.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/render/active_set.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace zentrox {
namespace {

glm::mat4 Projection(const Camera& camera) {
    if (camera.isOrthographic()) {
        const float top = camera.orthographicSize();
        const float right = top * camera.aspect();
        return glm::orthoLH_NO(-right, right, -top, top, camera.nearPlane(), camera.farPlane());
    }
    return glm::perspectiveLH_NO(camera.fieldOfView() * kDegToRad, camera.aspect(), camera.nearPlane(),
                                 camera.farPlane());
}

/// Stretches the `shown` part of a viewport over all of clip space.
glm::mat4 Crop(const PixelRect& whole, const PixelRect& shown) {
    // In a viewport 800 wide of which the right half shows, x from 0 to 1 in clip space is
    // stretched to -1 to 1. Depth passes through unchanged.
    const glm::vec2 wholeSize(whole.width, whole.height);
    const glm::vec2 low = glm::vec2(shown.x - whole.x, shown.y - whole.y) / wholeSize * 2.0f - 1.0f;
    const glm::vec2 high = low + glm::vec2(shown.width, shown.height) / wholeSize * 2.0f;
    return glm::orthoLH_NO(low.x, high.x, low.y, high.y, -1.0f, 1.0f);
}

}  // namespace

Frustum::Frustum(const glm::mat4& worldToClip) {
    // A point is inside when its clip x, y and z lie between -w and w, so the w row plus or minus
    // another row gives a plane that is not negative inside. The planes aren't normalised; only
    // the sign of a result counts.
    const glm::mat4 rows = glm::transpose(worldToClip);
    _planes = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
               rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
}

bool Frustum::Touches(const Bounds& bounds) const {
    const glm::vec4 centre(ToGlm(bounds.center()), 1);
    const glm::vec3 extents = ToGlm(bounds.extents());
    return std::ranges::all_of(_planes, [&](glm::vec4 plane) {
        // Adds the reach of the corner farthest along the plane's normal, so a box fails only when
        // it lies wholly behind one plane.
        return glm::dot(plane, centre) + glm::dot(glm::abs(glm::vec3(plane)), extents) >= 0;
    });
}

PixelRect SnapToPixels(Rect rect) {
    const int left = RoundToInt(rect.x);
    const int bottom = RoundToInt(rect.y);
    // Edges are rounded, not sizes: 10.4 to 20.6 becomes 10 to 21, and a neighbour that starts at
    // 20.6 starts at 21 too.
    return {left, bottom, RoundToInt(rect.max().x) - left, RoundToInt(rect.max().y) - bottom};
}

View::View(const Camera& camera, const PixelRect& targetArea)
    : camera(camera), eye(camera.transform().position()), rotation(camera.transform().rotation()), worldToClip(1.0f) {
    const PixelRect whole = SnapToPixels(camera.pixelRect());
    area = whole.Intersect(targetArea);
    // Without a size, Crop would divide by zero, so the matrix stays the identity.
    if (!area.empty()) {
        worldToClip = Crop(whole, area) * Projection(camera) * glm::inverse(ToMatrix(eye, rotation));
    }
}

std::vector<Drawable> Drawable::Gather() {
    std::vector<Drawable> drawables;
    for (const Renderer* renderer : ActiveSet<Renderer>::List()) {
        // An endless or undefined size would spoil the box that is later joined from all shadow
        // casters.
        if (const std::optional<Bounds> bounds = renderer->bounds(); bounds && IsFinite(bounds->size())) {
            // The mask keeps the shift below 32, past which it would be undefined.
            drawables.push_back({renderer, *bounds, 1u << (renderer->object().layer() & 31)});
        }
    }
    return drawables;
}

}  // namespace zentrox
