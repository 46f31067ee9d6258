/*
 * Keeps a list of timed jolts and folds them into one small turn of the view for each frame. Add()
 * and GetShakeDirection() both clear out the finished jolts first, so the list stays short
 * whichever of them is called. Tremble() stands apart and shares nothing with the jolts but the
 * clock.
 */
#include "battle/cameras/camera_shake.h"

#include "engine/core/time.h"

namespace zentrox {

void CameraShake::Add(Vector3 direction) {
    // A camera that is switched off never plays its shakes, so they are dropped here too.
    DropFinished();
    shakeInfo.push_back({direction, Time::now()});
}

Quaternion CameraShake::GetShakeDirection(Quaternion rotation, float zoom) {
    DropFinished();

    Vector3 push;
    float rank = 0;
    for (const ShakeInfo& shake : shakeInfo) {
        // Later jolts weigh more: of three, the oldest counts 1/3, the next 2/3 and the newest
        // fully. Each swells to its peak at 0.15 s and is back at zero by 0.3 s.
        const float weight = ++rank / static_cast<float>(shakeInfo.size());
        push += shake.direction * weight * PingPong(2 * (Time::now() - shake.time) / SHAKE_TIME, 1);
    }
    if (push == Vector3::zero) {
        return rotation;
    }
    const Vector3 forward = rotation * Vector3::forward;
    // Only the part of the push across the view counts. At zoom 1, one unit sideways against 20
    // ahead turns the view by about 2.9 degrees.
    return Quaternion::FromTo(forward, SHAKE_LENGTH * forward + zoom * ProjectOnPlane(push, forward)) * rotation;
}

void CameraShake::DropFinished() {
    std::erase_if(shakeInfo, [](const ShakeInfo& shake) { return Time::now() - shake.time > SHAKE_TIME; });
}

Quaternion CameraShake::Tremble(bool isTrembling) {
    constexpr float kMaxAngle = 0.1f;         // degrees
    constexpr float kGrowth = 0.2f;           // degrees per second
    constexpr Vector2 kFrequency{50, 37.5f};  // radians per second

    _shakeAngle = isTrembling ? std::min(kMaxAngle, _shakeAngle + kGrowth * Time::delta()) : 0;
    const Vector2 phase = kFrequency * Time::now();
    return Quaternion::Euler(_shakeAngle * std::sin(phase.x), _shakeAngle * std::sin(phase.y), 0);
}

}  // namespace zentrox
