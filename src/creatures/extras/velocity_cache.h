#pragma once

#include "engine/core/math/vector.h"
#include "engine/core/ref.h"

namespace zentrox {

class RigidBody;

/// Remembers how a body moved before a step, to tell how hard whatever it met has stopped it.
struct VelocityCache {
    void Record(RigidBody& body);
    /// The change of speed since then, with the change of spin counted as the speed of equal energy.
    float CalcDifferenceSpeed(const RigidBody& body);
    void Clear() { recordedRigid = nullptr; }

    Vector3 velocity;
    Vector3 angulerVelocity;  ///< in the body's frame
    Ref<RigidBody> recordedRigid;
    float currentDifferenceSpeed = 0;
};

}  // namespace zentrox
