/*
 * Works out one frame of camera motion from `_update` and leaves the result in `pose`. Execute
 * places the pivot first, since the later steps build on it, then either turns the camera to the
 * loser or aims the arm and sets the camera at its end, and finally adjusts the field of view.
 * Much of the state is eased from its own last value, so Initialize must seed the pose first, and
 * some blends advance per call rather than by time. MeetWall supplies the shortened length between
 * frames, and the tilt stored by one frame bends the arm in the next.
 */
#include "battle/cameras/battle_camera_world_job.h"

#include <utility>

#include "framework/math/math.h"

namespace zentrox {
namespace {

/// The camera stays this far above the height at which creatures are out of the ring.
constexpr float kRingOutClearance = 0.1f;
/// The share of the camera's tilt that the arm takes over.
constexpr float kArmShareOfTilt = 0.3f;

// The clamps here work around zero, so a pitch of 350 degrees has to count as -10.
Vector3 SignedEuler(Quaternion rotation) {
    Vector3 angles = rotation.eulerAngles();
    Math::AngleNormalizeVector(angles);
    return angles;
}

}  // namespace

// The camera's world position stays as it was until SetArmRotation derives it again from the local
// one.
void BattleCameraWorldJob::Pose::SetArmPosition(Vector3 position, const WorldTransformCache& parent) {
    _armTransform.position = position;
    ArmLocalPosition = parent.InverseTransformPoint(position);
}

void BattleCameraWorldJob::Pose::SetArmLocalPosition(Vector3 position, const WorldTransformCache& parent) {
    ArmLocalPosition = position;
    _armTransform.position = parent.TransformPoint(position);
    CamTransformPosition = _armTransform.TransformPoint(CamTransformLocalPosition);
}

// The camera orbits the pivot: its local pose is kept and its world pose follows. The arm's
// rotation must be stored first, because TransformPoint uses it.
void BattleCameraWorldJob::Pose::SetArmRotation(Quaternion rotation) {
    _armTransform.rotation = rotation;
    camRotation = rotation * camLocalRotation;
    CamTransformPosition = _armTransform.TransformPoint(CamTransformLocalPosition);
}

// Moves the camera without the arm. The local value is taken against the arm's present pose, so
// the arm has to be final by now.
void BattleCameraWorldJob::Pose::SetCamTransformPostion(Vector3 position) {
    CamTransformPosition = position;
    CamTransformLocalPosition = _armTransform.InverseTransformPoint(position);
}

void BattleCameraWorldJob::Pose::SetCamLocalRotation(Quaternion rotation) {
    camLocalRotation = rotation;
    camRotation = _armTransform.rotation * rotation;
}

void BattleCameraWorldJob::Initialize(const ParamCache& param, const Transform& arm, const Transform& camera) {
    initialized = true;
    _param = param;
    pose._armTransform.Set(arm);
    pose.ArmLocalPosition = arm.localPosition();
    pose.CamTransformPosition = camera.position();
    pose.CamTransformLocalPosition = camera.localPosition();
    pose.camRotation = camera.rotation();
    pose.camLocalRotation = camera.localRotation();
    pose.Fov = param._defaultFileldOfView;
    // Gives the slide in PlaceArm a starting point even if the creature falls before
    // FollowCreature has run.
    ArmPositionPrev = arm.position();
}

void BattleCameraWorldJob::Execute() {
    PlaceArm();
    if (_update.lastLoserPos != Vector3::zero) {
        LookAtLoser();
    } else {
        ArmLookAt();
        UpdateCameraPosition();
    }
    UpdateDof();
}

void BattleCameraWorldJob::PlaceArm() {
    constexpr float kSlideRate = 3;  // per second
    if (_update.myBody_isDead) {
        // Stays set until FollowCreature next runs, which then restarts the pivot from its rest
        // point.
        isDead = true;
        pose.SetArmPosition(_update.myBody_deadPos + _update._deadOffset, _update._armParent);
    } else if (_update.myBody_isLoserCounting) {
        // The ratio is raised only after use, so the first frame still shows the old pivot. At 3
        // per second the slide takes a third of a second.
        pose.SetArmPosition(Lerp(ArmPositionPrev, _update.myBody_centerPos, loserLerpratio), _update._armParent);
        loserLerpratio = std::min(1.0f, loserLerpratio + kSlideRate * _update.deltaTime);
        additiveZ = 0;
    } else {
        FollowCreature();
    }
}

void BattleCameraWorldJob::FollowCreature() {
    constexpr float kDepthSpeed = 5;  // units per second
    constexpr float kPivotSpeed = 2;

    loserLerpratio = 0;
    additiveZ = Math::Smooth(additiveZ, _update.myModifyLookZ, kDepthSpeed * _update.deltaTime);
    Vector3 goal = _update._armParent.InverseTransformPoint(_update.myModifyLookPos);
    // The pivot may rise above its rest height but not sink below it. Its depth ignores the look
    // position and comes from the rest point plus `additiveZ`.
    goal.y = std::max(goal.y, _param._armDefaultPoint.y);
    goal.z = _param._armDefaultPoint.z + additiveZ;
    pose.SetArmLocalPosition(Math::SmoothVector(pose.ArmLocalPosition, goal, kPivotSpeed * _update.deltaTime),
                             _update._armParent);

    // The exchange clears the flag as it reads it, so this happens once per death. The next
    // frame's smoothing starts from the rest point.
    if (std::exchange(isDead, false)) {
        pose.ArmLocalPosition = _param._armDefaultPoint;
    }
    ArmPositionPrev = pose._armTransform.position;
}

void BattleCameraWorldJob::LookAtLoser() {
    constexpr float kTurnRate = 2;  // per second
    const Vector3 eye = pose.CamTransformPosition;
    // Reaches 1 after half a second. The share applies to what is left of the turn, so the turn
    // gathers pace and ends locked on the loser. Nothing here lowers it again.
    loserLookat = Clamp01(loserLookat + kTurnRate * _update.deltaTime);
    pose.camRotation = Slerp(pose.camRotation, Quaternion::Look(_update.lastLoserPos - eye), loserLookat);

    // Only the height is corrected, and only if the stage has a ring-out height.
    if (_update.ringOutAltitude && eye.y < *_update.ringOutAltitude + kRingOutClearance) {
        pose.SetCamTransformPostion({eye.x, *_update.ringOutAltitude + kRingOutClearance, eye.z});
    }
}

void BattleCameraWorldJob::ArmLookAt() {
    constexpr float kFullHeightDistance = 4;  // nearer than this, a target's height counts ever less
    constexpr float kTurnRate = 2;            // per second

    Vector3 toTarget = _update.targetPosition - _update.myBody_centerPos;
    // At distance 2 the factor is 4 / 16 / 2, so an eighth of the height counts; from 4 onwards it
    // is one half. Without this, a close target slightly higher or lower would pitch the arm
    // steeply.
    toTarget.y *= Clamp01(toTarget.sqrMagnitude() / Square(kFullHeightDistance)) / 2;
    // Angles are measured relative to the base yaw, so that pitch and roll can be limited on their
    // own and the yaw dropped.
    const Quaternion heading = Quaternion::Euler(0, _update._baseYrot, 0);
    const Quaternion toLocal = heading.inverse();
    Vector3 angles = SignedEuler(Quaternion::Look(toLocal * toTarget, toLocal * _update.cameraUpVector));

    // During the count the arm may turn freely towards the target, yaw included, and the player's
    // bias is forgotten.
    if (_update.myBody_isLoserCounting) {
        manualArmX = false;
        camArmXBias = 0;
    } else {
        const Vector3 range = _update.angleRange;
        angles = {Clamp(angles.x, -range.x, range.x), 0, Clamp(angles.z, -range.z, range.z)};
        UpdateArmBias(toTarget);
    }

    // A smaller pitch looks further up. With a rest angle of 10 and a stored tilt of 0, the arm
    // takes -3 degrees, and TiltToTarget leaves the other 7 to the camera.
    angles.x += camArmXBias + (prevCameraAngleX - _param._localDefaultEuler.x) * kArmShareOfTilt;
    const Quaternion goal = heading * Quaternion::Euler(angles);
    pose.SetArmRotation(Slerp(pose._armTransform.rotation, goal, kTurnRate * _update.deltaTime));
}

void BattleCameraWorldJob::UpdateArmBias(Vector3 toTarget) {
    constexpr float kDeadZone = 0.5f;
    constexpr float kManualSpeed = 60;  // degrees per second
    constexpr float kNearDistance = 5;
    constexpr float kFarDistance = 15;

    // Input beyond the dead zone takes over the bias. While a target is looked at, it stays where
    // the player left it; without one, letting go returns it to 0.
    manualArmX = std::abs(_update.camrotX) > kDeadZone || (manualArmX && _update.lookTarget);
    if (manualArmX) {
        const float turn = _update.camrotX * kManualSpeed * _update.deltaTime;
        camArmXBias = Clamp(camArmXBias + turn, -ArmXBiaxMax, 2 * ArmXBiaxMax);
    } else if (_update.lookTarget) {
        // A level target 10 away gives 0.5 and a bias of 3.5 degrees. If its reduced height is 0.5
        // as well, the sum is 1 and the bias 0, so the arm does not look down on a target above.
        const float farness = InverseLerp(kNearDistance, kFarDistance, toTarget.magnitude());
        camArmXBias = Lerp(ArmXBiaxMax, ArmXBiaxMin, farness + Clamp01(toTarget.y));
    } else {
        camArmXBias = 0;
    }
}

void BattleCameraWorldJob::UpdateCameraPosition() {
    constexpr float kHeightBlend = 0.1f;   // per frame
    constexpr float kTiltFadeRate = 0.5f;  // per second

    Vector3 position = pose._armTransform.TransformPoint(cameraOffset());
    // Only the height is eased, by a tenth of the gap: from 2 towards 3 it goes to 2.1. The lower
    // limit is applied after the blend, so it holds at once.
    position.y = std::max(Lerp(pose.CamTransformPosition.y, position.y, kHeightBlend), LowestCameraHeight());
    pose.SetCamTransformPostion(position);

    if (_update.lookTarget && !_update.myBody_isLoserCounting) {
        TiltToTarget();
    } else {
        // The ratio falls from 1 to 0 in two seconds, so the return to the rest rotation starts
        // gently and ends exactly on it.
        targetRatio = Clamp01(targetRatio - kTiltFadeRate * _update.deltaTime);
        pose.SetCamLocalRotation(Slerp(pose.camLocalRotation, _param._camLocalRotDefault, 1 - targetRatio));
    }
    RecoverLength();
}

/// Pushed in by a wall, the camera also rises, to see over its own creature.
Vector3 BattleCameraWorldJob::cameraOffset() const {
    const Vector3 rest = _param._camLocalDefaultPosition;
    if (currentLength <= 0) {
        return rest;
    }
    // With a rest length of 4 cut to 3, the camera sits 3 along the same direction and 0.5 higher.
    return rest.normalized() * currentLength + Vector3::up * ((rest.magnitude() - currentLength) / 2);
}

// Gives 0 while no wall shortens the arm, since the offset is then the rest position. A rise of 8
// degrees yields 6, and fades to 0 as the gaze moves to the loser.
float BattleCameraWorldJob::wallTilt() const {
    constexpr float kShareOfRise = 0.75f;  // the whole of it would lose the opponent off the top
    const float rise = SignedAngle(_param._camLocalDefaultPosition, cameraOffset(), Vector3::right);
    return rise * kShareOfRise * (1 - loserLookat);
}

// The highest of the limits that apply wins; the start value of `-kMaxFloat` never binds.
float BattleCameraWorldJob::LowestCameraHeight() const {
    constexpr float kFloorReach = 5;  // a creature further below the floor than this takes its camera along

    const float bodyHeight = _update.myBody_centerPos.y;
    float lowest = _update.ringOutAltitude ? *_update.ringOutAltitude + kRingOutClearance : -kMaxFloat;
    if (_update.isOnGround) {
        lowest = std::max(lowest, std::min(bodyHeight, _update._legAltitude));
    }
    if (_update.myBody_isLoserCounting) {
        lowest = std::max(lowest, bodyHeight);
    }
    // With a floor at 0, a creature at -4 is still held to it, but one at -6 is not.
    if (_update.cameraFloor && bodyHeight + kFloorReach > *_update.cameraFloor) {
        lowest = std::max(lowest, *_update.cameraFloor);
    }
    return lowest;
}

/// The camera tilts up to a target, but never down past its resting angle unless the player asks.
void BattleCameraWorldJob::TiltToTarget() {
    constexpr float kAheadAngle = 60;    // degrees to the side, at which the further tilt is gone
    constexpr float kManualSpeed = 30;   // degrees per second
    constexpr float kTiltBlend = 0.05f;  // per frame

    targetDistance = Distance(_update._parentRigidPosition, _update.targetPosition);
    // Eases the offset rather than the point itself, so the gaze glides when the look point
    // changes yet follows the target's own movement at once.
    targetModDiff = Math::SmoothVector(targetModDiff, _update.targetBodyModifyLookPositon - _update.targetPosition,
                                       _update.deltaTime);
    const Quaternion arm = pose._armTransform.rotation;
    const Vector3 sight = _update.targetPosition + targetModDiff - pose.CamTransformPosition;
    const Vector3 wanted = SignedEuler(arm.inverse() * Quaternion::Look(sight, arm * Vector3::up));

    const Vector3 rest = _param._localDefaultEuler;
    // With a rest angle of 10, the limit is -40 for a target straight ahead, -20 at 30 degrees to
    // the side, and 0 from 60 degrees on.
    const float highest = rest.x - CAMERA_XRANGE - autoAngleXFree * Clamp01(1 - std::abs(wanted.y) / kAheadAngle);
    float tilt = Clamp(wanted.x, highest, rest.x);
    if (_update.controlCamX && _update.camrotX != 0) {
        const float turn = _update.camrotX * kManualSpeed * _update.deltaTime;
        // The player moves on from the last tilt, within 10 degrees above rest and 5 below it.
        tilt = Clamp(prevCameraAngleX + turn, rest.x - CAMERA_XRANGE, rest.x + CAMERA_XRANGE / 2);
    } else if (prevCameraAngleX != 0) {
        // Gives back up to 5 degrees of the upward tilt, but never passes rest. With rest at 10, a
        // tilt of -20 becomes -15, and 6 becomes 8.
        tilt = (tilt + std::min(tilt + CAMERA_XRANGE, rest.x)) / 2;
    }
    prevCameraAngleX = tilt;
    targetRatio = 1;

    const Quaternion goal = Quaternion::Euler(Lerp(tilt, rest.x, kArmShareOfTilt), rest.y, rest.z);
    pose.SetCamLocalRotation(Slerp(pose.camLocalRotation, goal, kTiltBlend));
}

// Works on the current length, so `_update.defaultLength` must be filled in. With a length of 6,
// half of it clear and a step of 1/40 second, the goal is 3 and the length becomes 5.4. An empty
// share only lets RecoverLength start.
void BattleCameraWorldJob::MeetWall(std::optional<float> clearShare, float deltaTime) {
    constexpr float kShortestLength = 1;
    cast_hit = clearShare.has_value();
    if (cast_hit) {
        const float length = currentLength > 0 ? currentLength : _update.defaultLength;
        const float fitting = Clamp(length * *clearShare, kShortestLength, _update.defaultLength);
        currentLength = Lerp(length, fitting, limitSpeed * deltaTime);
    }
}

void BattleCameraWorldJob::RecoverLength() {
    constexpr float kRecoveryRate = 2;  // per second
    constexpr float kSnapDistance = 0.1f;
    if (currentLength > 0 && !cast_hit) {
        // The blend alone would never arrive, so the last 0.1 is skipped by setting 0, which
        // stands for the full length.
        const bool isRecovered = currentLength > _update.defaultLength - kSnapDistance;
        currentLength = isRecovered ? 0 : Lerp(currentLength, _update.defaultLength, kRecoveryRate * _update.deltaTime);
    }
}

/// The view widens for a target that is oversized, or rides something.
void BattleCameraWorldJob::UpdateDof() {
    constexpr float kLargestSize = 1.5f;
    constexpr float kRiderSize = 1.3f;
    constexpr float kDegreesPerFrame = 1;

    if (forceLookCount > 0) {
        // The frame that counts down to 0 restores the default and still skips the smoothing.
        if (--forceLookCount == 0) {
            pose.Fov = _param._defaultFileldOfView;
        }
        return;
    }
    float size = 1;
    if (_update._targetbody_exist) {
        // The lower bound lifts a rider of size 1 to 1.3. Others have only 0 as a bound, so a
        // small target narrows the view.
        size = Clamp(_update._targetBodyScaleSize, _update._targetbody_Rideon ? kRiderSize : 0, kLargestSize);
    }
    // With a default of 40, size 1.5 leads to about 49 degrees, reached over nine frames.
    pose.Fov = Math::Smooth(pose.Fov, _param._defaultFileldOfView * std::sqrt(size), kDegreesPerFrame);
}

}  // namespace zentrox
