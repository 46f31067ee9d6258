/*
 * Works out what the creature stands on and which way its body should point. ReadGround merges the
 * leg sensors into contact flags and a mean normal, UpdateWallWalk decides whether a wall counts
 * as ground and smooths that normal, and UpdateBodyNormalBase picks the ground or the camera as
 * the base for bodyNormal. The smoothed normal is shared state: the tests for a pitched or reared
 * body compare the creature's heading with it.
 */
#include "creatures/body/body_controller.h"
#include "creatures/body/collision_sensor.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/ground_sensor.h"
#include "creatures/legs/leg_controller.h"
#include "engine/core/time.h"
#include "framework/math/vector_extensions.h"
#include "input/input_base.h"
#include "online/regulation.h"

namespace zentrox {

namespace {

bool IsBlocking(const GroundSensor& sensor) {
    // Taking the absolute value lets a face that overhangs slightly block just as one that leans
    // back does.
    return !sensor.onWall() && std::abs(sensor.groundNormal().y) < kSteepestClimbNormalY;
}

}  // namespace

bool LegController::isPitchedUp(float degrees) const {
    // The dot product of heading and ground normal is the sine of the pitch, so a limit of 30
    // degrees is passed above 0.5.
    const float leastPitchSine = std::sin(degrees * kDegToRad);
    return !takesWall() && Dot(_cachedRot * Vector3::forward, _groundNormalLerped) > leastPitchSine;
}

bool LegController::isRearedUp() const {
    constexpr float kBlockedSeconds = 1.5f;  ///< how long a creature that has let go of the face stays propped on it
    // The window runs from the last blocking contact, so a brief loss of touch does not end the
    // state while the body is still pitched up.
    return Time::stepNow() - _blockedTime < kBlockedSeconds && isPitchedUp(kRearedDegrees);
}

void LegController::ReadBlockingFaces(Vector3 underFeet) {
    // Claws that brush a face, as at a corner, stop nothing; a creature that leans back on them is propped on it.
    if (_body && isPitchedUp(kLeaningDegrees)) {
        for (const Ref<CollisionSensorCluster>& cluster : _body->sensors()) {
            underFeet += cluster ? cluster->BlockingNormal() : Vector3{};
        }
    }
    if (underFeet != Vector3::zero && !takesWall()) {
        _blockingNormal = underFeet.normalized();
        _blockedTime = Time::stepNow();
    } else if (!isRearedUp()) {
        // The last blocking normal outlives the contact for as long as the creature counts as
        // reared up.
        _blockingNormal = {};
    }
}

void LegController::ReadGround() {
    int onGroundCount = 0;
    int onWallCount = 0;
    Vector3 normalSum;
    Vector3 blockingSum;
    _onSlope = false;
    for (const std::vector<Leg>& side : _legs) {
        for (const Leg& leg : side) {
            if (leg.sensor->isOnGround()) {
                ++onGroundCount;
                normalSum += leg.sensor->groundNormal();
                onWallCount += leg.sensor->onWall() ? 1 : 0;
                _onSlope |= leg.sensor->onSlope();
                blockingSum += IsBlocking(*leg.sensor) ? XZVector(leg.sensor->groundNormal()) : Vector3{};
            }
        }
    }
    ReadBlockingFaces(blockingSum);
    for (const Ref<GroundSensor>& sensor : _additiveGroundSensor) {
        if (sensor->isOnGround()) {
            // These sensors count as ground but not as wall, so a single one in contact keeps
            // _onWall false even when the touching legs are all on a wall.
            ++onGroundCount;
            normalSum += sensor->groundNormal();
        }
    }

    _anyOnGround = onGroundCount > 0;
    _onWall = _anyOnGround && onWallCount == onGroundCount;
    // This is a plain mean and can be shorter than 1: floor and wall normals at right angles give
    // a length of about 0.71.
    _groundNormal = _anyOnGround ? normalSum / static_cast<float>(onGroundCount) : Vector3::up;
    if (_anyOnGround && onWallCount == 0) {
        _onWallWalk = false;
    }
}

void LegController::UpdateWallWalk(float deltaTime) {
    if (_inputBase->wallQuit()) {
        _onWallWalk = false;
        _groundNormal = _groundNormalLerped = Vector3::up;
        return;
    }
    if (_dashToWall) {
        RayHit wall;
        // The dash keeps its aim only while the ray still finds the wall. Until then the smoothed
        // normal is not updated here.
        _dashToWall = DashWallCast(wall);
        _onWallWalk |= _dashToWall && _onWall;
        return;
    }

    // Once begun, a wall walk survives on mixed contact, such as at an edge, and ends when contact
    // is lost or ReadGround finds no leg on a wall.
    _onWallWalk = _onWall || (_onWallWalk && _anyOnGround);
    if (_anyOnGround && !_onWallWalk && !_onSlope) {
        // The bumps of level ground do not tilt the body.
        _groundNormal = _groundNormalLerped = Vector3::up;
    } else {
        // In the air _groundNormal is straight up, so the smoothed normal drifts back to upright.
        _groundNormalLerped = Lerp(_groundNormalLerped, _groundNormal, deltaTime);
    }
}

void LegController::UpdateBodyNormalBase() {
    if (!_bodyController || _bodyController->touchOnGround() || _anyOnGround) {
        _bodyNormalBase = _groundNormalLerped;
        return;
    }
    // In the air the creature stands as its camera does, but does not lean back to look up.
    const Quaternion view = _bodyController->cameraRot();
    const Vector3 ahead = view * Vector3::forward;
    _bodyNormalBase = view * Vector3::up;
    if (Regulation::bodyNormal() && ahead.y > 0) {
        // Levels the view's heading and turns its up vector by the same rotation, which removes
        // the pitch but keeps the roll.
        _bodyNormalBase = Quaternion::FromTo(ahead, ProjectOnPlane(ahead, Vector3::up)) * _bodyNormalBase;
    }
}

void LegController::UpdateSensors() {
    constexpr float kQuietestStep = 0.2f;

    const float effort = Clamp01(std::max({kQuietestStep, _moving.magnitude(), std::abs(_moveRotY)}));
    for (const std::vector<Leg>& side : _legs) {
        for (const Leg& leg : side) {
            leg.sensor->HookBreakCheck(_cachedRot * Vector3::right);
            leg.sensor->SetWalkingValue(effort);
        }
    }
}

Vector3 LegController::bodyNormal() const {
    constexpr float kExaggeratedHeight = 0.5f;
    constexpr float kDegreesPerSlope = -45;

    return _bodyNormalCache.Get([&] {
        Vector3 normal = _bodyNormalBase;
        const bool isGrounded = _anyOnGround || (_bodyController && _bodyController->touchOnGround());
        if (isGrounded && normal.y > kExaggeratedHeight) {
            // Shrinking the height exaggerates a tilt: (0.2, 0.98, 0) becomes about (0.37, 0.93,
            // 0), so 11.5 degrees turn into 22. A normal that points straight up is unchanged.
            normal = Vector3{normal.x, kExaggeratedHeight, normal.z}.normalized();
        }
        // The side that stands higher rolls the body: a _yRange of 0.5, a difference of 0.4 and a
        // leg width of 1 give -9 degrees. The leg width must not be zero.
        const float slope = _yRange * (_upRatio[0] - _upRatio[1]) / _legWidth;
        return Quaternion::AngleAxis(slope * kDegreesPerSlope, _cachedRot * Vector3::forward) * normal;
    });
}

Quaternion LegController::groundRotation() const {
    return _groundRotationCache.Get([this] { return Quaternion::FromTo(_cachedUp, _groundNormal) * _cachedRot; });
}

float LegController::groundFitRatio() const { return _bodyController ? _bodyController->verticalRatio() : 1; }

float LegController::GetLegAltitude() const {
    // This start value is also the answer when no leg touches the ground, so callers must expect
    // it.
    float altitude = kMaxFloat;
    for (const std::vector<Leg>& side : _legs) {
        for (const Leg& leg : side) {
            if (leg.sensor && leg.sensor->isOnGround()) {
                altitude = std::min(altitude, leg.sensor->groundPoint().y);
            }
        }
    }
    return altitude;
}

}  // namespace zentrox
