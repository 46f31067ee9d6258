#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

/// A PID controller that runs once per physics step. Its gains are a vector: x is P, y is D and z is I.
class PDIModule {
public:
    Vector3 CalcForce(Vector3 error, Vector3 gains);
    void Reset() { *this = {}; }

private:
    Vector3 _prevDiff;
    Vector3 _diffIntegral;
};

/// Estimates velocity and acceleration from successive displacements, and extrapolates with them.
class VelocityModule {
public:
    void Update(Vector3 displacement, float seconds);

    /// Forgets the motion seen so far, so that the next displacement starts a new estimate.
    void Reset() { *this = {}; }

    /// The displacement that is expected after this many seconds.
    Vector3 CalcPosition(float seconds) const { return _velocity * seconds + _accel * (seconds * seconds / 2); }

    Vector3 velocity() const { return _velocity; }
    Vector3 accel() const { return _accel; }

private:
    Vector3 _velocity;
    Vector3 _accel;
    bool _firstUpdate = true;
};

}  // namespace zentrox
