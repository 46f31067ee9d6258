#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

class FieldList;

/// Turns a held stick into a speed that builds up, on the unscaled clock. An axis that is let go or reversed stops
/// dead.
struct VelocityLerper {
    void ListFields(FieldList& fields);

    /// Once a frame. Only the direction of `input` counts.
    void Update(Vector3 input);
    void UpdateFall() { lerpRatio = Vector3::zero; }
    Vector3 velocity() const;

    Vector3 veloMax{50, 50, 50};
    float lerpTime = 1;  ///< seconds to full speed
    Vector3 lerpRatio;
};

}  // namespace zentrox
