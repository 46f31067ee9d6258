/*
 * Turns successive errors into a correcting force and successive displacements into a motion
 * estimate, keeping state between calls.
 */
#include "net/sync/sync_modules.h"

#include <utility>

#include "engine/core/time.h"

namespace zentrox {

Vector3 PDIModule::CalcForce(Vector3 error, Vector3 gains) {
    _diffIntegral += error;
    const Vector3 derivative = (error - std::exchange(_prevDiff, error)) / Time::kStepSeconds;
    return error * gains.x + derivative * gains.y + _diffIntegral * gains.z;
}

void VelocityModule::Update(Vector3 displacement, float seconds) {
    const Vector3 previous = std::exchange(_velocity, displacement / seconds);
    // The first displacement has no earlier velocity to compare with, so acceleration stays zero
    // until the second.
    if (!std::exchange(_firstUpdate, false)) {
        _accel = (_velocity - previous) / seconds;
    }
}

}  // namespace zentrox
