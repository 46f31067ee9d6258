/*
 * Builds up a ratio for each axis while it is pushed and scales it to a speed on request.
 */
#include "battle/cameras/velocity_lerper.h"

#include "engine/core/fields.h"
#include "engine/core/time.h"

namespace zentrox {

void VelocityLerper::ListFields(FieldList& fields) {
    fields.Add("veloMax", veloMax);
    fields.Add("lerpTime", lerpTime);
}

void VelocityLerper::Update(Vector3 input) {
    const Vector3 direction = input.normalized();
    for (int axis = 0; axis < 3; ++axis) {
        const float push = direction[axis];
        // A reversed axis spends one update at zero before it builds up the other way.
        if (push == 0 || push * lerpRatio[axis] < 0) {
            lerpRatio[axis] = 0;
        } else {
            // The ratio may grow past 1 here; velocity() does the limiting.
            lerpRatio[axis] += Clamp(push / lerpTime * Time::unscaledDelta(), -std::abs(push), std::abs(push));
        }
    }
}

Vector3 VelocityLerper::velocity() const { return Scale(veloMax, Max(-Vector3::one, Min(lerpRatio, Vector3::one))); }

}  // namespace zentrox
