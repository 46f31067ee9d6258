#pragma once

#include "engine/core/math/quaternion.h"

namespace zentrox {

class ControllerPlayer;

/// Finds and reads a player's pad with motion sensors.
namespace DS4Input {

bool IsDs4(const ControllerPlayer& player);
/// False, with the arguments untouched, when none of the player's pads has the sensors.
bool GetSixAxis(const ControllerPlayer& player, Quaternion& orientation, Vector3& accelerometer);

}  // namespace DS4Input

/// Follows a pad's orientation: closely through jitter and drift, and slowly through a real swing, so that the swing
/// is what remains in `currentRotation`.
class GyroRotFilter {
public:
    void Initilize() { *this = {}; }
    void Update(Quaternion rot);

    /// The raw orientation relative to the filtered one.
    Quaternion currentRotation() const { return _currentRotation; }

private:
    Quaternion _lerpedRotation;
    float _thresouldAngle = 40;  ///< the deviation, in degrees, from which on the filter is slowest
    float _lerpDelta = 0.05f;    ///< the largest and the smallest share followed in one update
    float _minimumDelta = 0.01f;
    Quaternion _currentRotation;
};

}  // namespace zentrox
