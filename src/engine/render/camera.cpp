/*
 * Turns a camera's settings into the mapping between world, viewport and screen points. HalfSizeAt
 * gives the extent of the view at a distance, and the viewport conversions are built on it in both
 * directions; the screen conversions add the pixel rectangle on top. Enabled cameras register in a
 * shared set, which the search for the main one walks.
 */
#include "engine/render/camera.h"

#include "engine/platform/screen.h"
#include "engine/render/active_set.h"
#include "engine/render/render_texture.h"

namespace zentrox {

REGISTER_COMPONENT(Camera);

void Camera::ListFields(FieldList& fields) {
    fields.Add("fieldOfView", _fieldOfView);
    fields.Add("orthographic", _isOrthographic);
    fields.Add("orthographicSize", _orthographicSize);
    fields.Add("nearPlane", _nearPlane);
    fields.Add("farPlane", _farPlane);
    fields.Add("viewport", _viewport);
    fields.Add("depth", _depth);
    fields.Add("cullingMask", _cullingMask);
    fields.Add("clear", _clear);
    fields.Add("background", _background);
    fields.Add("postProcessing", _usesPostProcessing);
}

void Camera::OnEnable() { ActiveSet<Camera>::Add(*this); }

void Camera::OnDisable() { ActiveSet<Camera>::Remove(*this); }

Ref<Camera> Camera::main() {
    for (Camera* camera : ActiveSet<Camera>::List()) {
        if (camera->object().HasTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::SetPlanes(float nearPlane, float farPlane) {
    _nearPlane = nearPlane;
    _farPlane = farPlane;
}

// Shares are taken of the render texture when there is one, otherwise of the screen, so screen
// points of such a camera are pixels of its texture.
Rect Camera::pixelRect() const {
    const Vector2 size = _target ? _target->size() : Screen::size();
    return {_viewport.x * size.x, _viewport.y * size.y, _viewport.width * size.x, _viewport.height * size.y};
}

float Camera::aspect() const {
    const Rect pixels = pixelRect();
    // A viewport without height counts as square, which avoids dividing by zero.
    return _aspect.value_or(pixels.height > 0 ? pixels.width / pixels.height : 1);
}

// With a 60 degree view, distance 10 gives a half height of 10 * tan(30°), about 5.77. An
// orthographic view ignores the distance.
Vector2 Camera::HalfSizeAt(float distance) const {
    const float halfHeight = _isOrthographic ? _orthographicSize : distance * std::tan(_fieldOfView * kDegToRad / 2);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 local = transform().DirectionToLocal(point - transform().position());
    const Vector2 half = HalfSizeAt(local.z);
    // In perspective the view shrinks to nothing at the camera's own depth, so such a point is put
    // in the centre instead of dividing by zero.
    if (half.x == 0) {
        return {0.5f, 0.5f, local.z};
    }
    return {0.5f + local.x / (2 * half.x), 0.5f + local.y / (2 * half.y), local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const {
    const Vector3 share = WorldToViewportPoint(point);
    const Rect pixels = pixelRect();
    return {pixels.x + share.x * pixels.width, pixels.y + share.y * pixels.height, share.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    const Vector2 half = HalfSizeAt(point.z);
    // Viewport shares from 0 to 1 become -1 to 1 about the view's axis: 0.75 lies half of the half
    // width to the right.
    const Vector3 local{(2 * point.x - 1) * half.x, (2 * point.y - 1) * half.y, point.z};
    return transform().position() + transform().DirectionToWorld(local);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const {
    const Rect pixels = pixelRect();
    return ViewportToWorldPoint({(point.x - pixels.x) / pixels.width, (point.y - pixels.y) / pixels.height, point.z});
}

// Joining the same pixel's points on both planes suits either projection: rays fan out in
// perspective and run parallel when orthographic.
Ray Camera::ScreenPointToRay(Vector2 point) const {
    const Vector3 origin = ScreenToWorldPoint({point.x, point.y, _nearPlane});
    return {origin, (ScreenToWorldPoint({point.x, point.y, _farPlane}) - origin).normalized()};
}

}  // namespace zentrox
