/*
 * Keeps positions inside a stage's box or dome; callers reach either through the same virtual
 * Clamp.
 */
#include "battle/cameras/camera_bounds.h"

#include "framework/math/math.h"

namespace zentrox {

REGISTER_COMPONENT(StageCameraArea);
REGISTER_COMPONENT(StageCameraAreaSphere);
REGISTER_COMPONENT(CameraAltitude);

void StageCameraArea::Clamp(Vector3& position, bool altlerp) const {
    constexpr float kHoverHeight = 2.5f;
    constexpr float kSnapDistance = 0.02f;
    constexpr float kRiseRate = 4;  // per second

    const float entryHeight = position.y;
    _area.Clamp(position);
    if (!altlerp) {
        return;
    }
    position.y = std::max(position.y, _area.min.y + kHoverHeight);
    if (position.y > entryHeight + kSnapDistance) {
        // Only a rise is eased, the box's own push included. From 0 towards 2.5, a step of 1/40
        // second gives 0.25. Unscaled time keeps it independent of slow motion.
        position.y = Lerp(entryHeight, position.y, Time::unscaledDelta() * kRiseRate);
    }
}

void StageCameraAreaSphere::ListFields(FieldList& fields) {
    fields.Add("_radius", _radius);
    fields.Add("_altitude", _altitude);
}

void StageCameraAreaSphere::Clamp(Vector3& position, bool /*altlerp*/) const {
    position = Math::VectorClamp(position, _center, _radius);
    // Applied last, so the floor wins over the sphere.
    position.y = std::max(position.y, _altitude);
}

}  // namespace zentrox
