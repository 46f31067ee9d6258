/*
 * Reads orientation and acceleration from a player's first pad with motion sensors, and smooths a
 * rotation from one update to the next.
 */
#include "input/devices/motion_sensors.h"

#include "engine/input/controllers/controllers.h"
#include "framework/math/math.h"

namespace zentrox {
namespace {

const Gamepad* GetFirstDS4(const ControllerPlayer& player) {
    for (const int padId : player.padIds()) {
        if (const Gamepad* pad = Controllers::FindPad(padId); pad && pad->model().hasMotionSensors) {
            return pad;
        }
    }
    return nullptr;
}

}  // namespace

bool DS4Input::IsDs4(const ControllerPlayer& player) { return GetFirstDS4(player) != nullptr; }

bool DS4Input::GetSixAxis(const ControllerPlayer& player, Quaternion& orientation, Vector3& accelerometer) {
    const Gamepad* pad = GetFirstDS4(player);
    // On false the outputs keep what the caller put there.
    if (!pad) {
        return false;
    }
    orientation = pad->orientation();
    accelerometer = pad->acceleration();
    return true;
}

void GyroRotFilter::Update(Quaternion rot) {
    _currentRotation = rot * _lerpedRotation.inverse();

    float angle = 0;
    Vector3 axis;
    _currentRotation.ToAngleAxis(angle, axis);
    // Small turns are followed closely and large ones slowly. At half of `_thresouldAngle` the
    // step is half of `_lerpDelta`, and from the whole angle on only `_minimumDelta` is left to
    // keep the result moving.
    const float nearness = 1 - Clamp01(Math::NormalizeAngle(angle) / _thresouldAngle);
    _lerpedRotation = Slerp(_lerpedRotation, rot, std::max(_minimumDelta, _lerpDelta * nearness));
}

}  // namespace zentrox
