/*
 * Carries a rigid body's pose from its owner to replicas and steers each replica's body towards
 * it. When sending, WriteOnSerialize remembers the pose with its time and speed, so that the next
 * call can tell a jump from real motion. When receiving, OnDeserialize passes samples to
 * RecordPosition, which updates the velocity estimates. CalcPos extrapolates from those, and Sync
 * or BlendSync turns the remaining error into force and torque, or moves the body outright. Until
 * isReady holds, Sync keeps at most the initial pose and BlendSync changes nothing.
 */
#include "net/sync/transform_syncer.h"

#include <algorithm>

#include "engine/physics/rigid_body.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/physics_util.h"
#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

namespace {

// Sent as one byte ahead of the pose. A weighed kinematic body in centre-of-mass mode sends at
// least 1 + 2 + 4 = 7, since kinematic bodies also count as resting.
FLAGS_ENUM(SyncFlags, std::uint8_t, None = 0, CenterofMassSync = 1, Sleeped = 2, IsKinematic = 4, Invalid = 8,
           Warped = 16);

// Three position floats and four rotation floats, 12 + 16. OnDeserialize skips this many for an
// invalid sample, so it must match what WriteOnSerialize puts out.
constexpr std::size_t kPoseSize = 28;  // bytes

constexpr float kWarpDistance = 4;
constexpr float kWarpAngle = 90;  // degrees
constexpr float kInitialPoseSlack = 0.1f;

/// A body's move between two samples that its speed at either end falls more than this short of is a warp: it was
/// set down there, and its replica must not take the jump for speed. A blast that flings a body still shows in its
/// speed, so fast real motion is never taken for a warp.
constexpr float kUnexplainedWarpDistance = kWarpDistance;

/// A replica that is still awake is placed at a sleeping sample once it is this near.
constexpr float kSleepSnapDistance = 1;

/// The error at which BlendSync replaces all of the caller's force, and the one at which it jumps.
constexpr float kFullBlendDistance = 4;
constexpr float kBlendWarpDistance = 12;

/// At this spin, in degrees per second, a sample's position says too little to pull towards it.
constexpr float kUnpulledSpin = 360;

/// The turn from one rotation to another, as Euler angles from -180 to 180.
Vector3 TurnAngles(Quaternion from, Quaternion to) { return NormalizedAngles((to * from.inverse()).eulerAngles()); }

bool IsResting(const RigidBody& body) { return body.isSleeping() || body.isKinematic(); }

}  // namespace

TransformSyncer::TransformSyncer(eAxisFlag positionAxes, eAxisFlag rotationAxes, bool centerofMassSync)
    : positionSyncAxis(positionAxes), rotationAxis(rotationAxes), _centerofMassSync(centerofMassSync) {}

TransformSyncer::TransformSyncer(Vector3 positionGains, eAxisFlag positionAxes, eAxisFlag rotationAxes,
                                 bool centerofMassSync)
    : TransformSyncer(positionAxes, rotationAxes, centerofMassSync) {
    positionPDI = positionGains;
    _modeChangeClears = false;
}

void TransformSyncer::SetCenterofMassSync(bool on) {
    // Origins and centres of mass cannot be compared, so a change of mode drops the receive times,
    // and isReady stays false until two new samples have come.
    if (std::exchange(_centerofMassSync, on) != on && _modeChangeClears) {
        _newest.recvTime = _olderRecvTime = 0;
    }
}

void TransformSyncer::SetInitialPos(const RigidBody& body) { _initial = {body.position(), body.rotation()}; }

void TransformSyncer::Clear() {
    // Lets IsNeedSerialize report the body again even if it rests. With _sent empty, the next
    // sample is not taken for a warp.
    _isSleeped = false;
    _sent.reset();
    _newest.recvTime = _olderRecvTime = 0;
}

bool TransformSyncer::IsUnweighed(const RigidBody& body) const {
    return _centerofMassSync && body.centerOfMass() == Vector3::zero;
}

TransformSyncer::Pose TransformSyncer::PoseOf(const RigidBody& body) const {
    return {_centerofMassSync ? body.worldCenterOfMass() : body.position(), body.rotation()};
}

Vector3 TransformSyncer::BodyPositionFor(const RigidBody& body, Vector3 sampledPosition) const {
    return _centerofMassSync ? GetPositionFromCenterofMass(body, sampledPosition) : sampledPosition;
}

bool TransformSyncer::IsNeedSerialize(const RigidBody& body) const {
    return body.object().activeInHierarchy() && !(_isSleeped && IsResting(body)) && !IsUnweighed(body);
}

void TransformSyncer::WriteOnSerialize(MessageWriter& writer, const RigidBody& body) {
    SyncFlags flags = SyncFlags::None;
    SetFlag(flags, SyncFlags::CenterofMassSync, _centerofMassSync);
    SetFlag(flags, SyncFlags::Sleeped, IsResting(body));
    SetFlag(flags, SyncFlags::IsKinematic, body.isKinematic());
    SetFlag(flags, SyncFlags::Invalid, IsUnweighed(body));

    if (!HasFlag(flags, SyncFlags::Invalid)) {
        const Pose pose = PoseOf(body);
        const float speed = body.velocity().magnitude();
        // Judged before _newest.pose and _sent are overwritten, because IsWarp compares with the
        // sample sent last.
        SetFlag(flags, SyncFlags::Warped, IsWarp(pose.position, speed));
        _newest.pose = pose;
        _sent = SentMotion{Time::now(), speed};
        _isKinematic = body.isKinematic();
        _isSleeped = IsResting(body);
    }
    writer.WriteEnum(flags);
    writer.WriteVector3(_newest.pose.position);
    writer.WriteQuaternion(_newest.pose.rotation);
}

void TransformSyncer::OnDeserialize(MessageReader& reader) {
    const auto flags = static_cast<SyncFlags>(reader.ReadByte());
    if (HasFlag(flags, SyncFlags::Invalid)) {
        reader.ReadBytes(kPoseSize);
        return;
    }
    const Pose pose{reader.ReadBoundedVector3(), reader.ReadRotation()};

    // The mode is set before the pose is recorded, since a change of mode clears the receive times
    // and would otherwise discard this sample too.
    SetCenterofMassSync(HasFlag(flags, SyncFlags::CenterofMassSync));
    _isSleeped = HasFlag(flags, SyncFlags::Sleeped);
    _isKinematic = HasFlag(flags, SyncFlags::IsKinematic);
    RecordPosition(pose);
    // This has to follow RecordPosition, which may just have fed the jump into the estimates as if
    // it were speed.
    if (HasFlag(flags, SyncFlags::Warped)) {
        // The jump says nothing of the body's motion: the replica starts afresh where the owner put it.
        velocityPosition.Reset();
        velocityRotation.Reset();
        warpRequest = true;
    }
}

bool TransformSyncer::IsWarp(Vector3 position, float speed) const {
    if (!_sent) {
        return false;
    }
    // The higher of the two speeds gives the benefit of the doubt. At 10 units a second and 0.1 s
    // the body can explain 1 unit, so a move of 4.5 is motion (3.5 over) and one of 6 is a warp (5
    // over).
    const float reach = std::max(speed, _sent->speed) * (Time::now() - _sent->time);
    return (position - _newest.pose.position).magnitude() - reach > kUnexplainedWarpDistance;
}

void TransformSyncer::Observe(const RigidBody& body) {
    _isSleeped = body.isSleeping();
    RecordPosition(PoseOf(body));
}

void TransformSyncer::RecordPosition(const Pose& pose) {
    // isReady is asked before this sample is stored: with samples at 1.0, 1.1 and 1.2 s, the first
    // two make the syncer ready and the third gives the first velocity. The test of elapsed keeps
    // two samples of the same moment from dividing by zero.
    if (const float elapsed = Time::now() - _newest.recvTime; isReady() && elapsed > 0) {
        velocityPosition.Update(pose.position - _newest.pose.position, elapsed);
        velocityRotation.Update(TurnAngles(_newest.pose.rotation, pose.rotation), elapsed);
    }
    _olderRecvTime = _newest.recvTime;
    _newest = {pose, Time::now()};
    _isDeserialized = true;
}

bool TransformSyncer::isReady() const {
    return _olderRecvTime != 0 && _newest.recvTime != 0 && _olderRecvTime != _newest.recvTime;
}

bool TransformSyncer::isDeprecated() const {
    // After samples at 10.0 and 10.1 s, extrapolation is trusted until about 10.2 s. An interval
    // of 0 gives no measure, so it counts as outdated.
    const float interval = _newest.recvTime - _olderRecvTime;
    return interval == 0 || Time::now() - _newest.recvTime > interval;
}

TransformSyncer::Pose TransformSyncer::CalcPos() const {
    if (_isSleeped) {
        return _newest.pose;
    }
    const float age = Time::now() - _newest.recvTime;
    return {_newest.pose.position + velocityPosition.CalcPosition(age),
            Quaternion::Euler(velocityRotation.CalcPosition(age)) * _newest.pose.rotation};
}

void TransformSyncer::Sync(RigidBody& body) {
    if (!isReady()) {
        HoldInitialPose(body);
        return;
    }

    const Pose target = CalcPos();
    // The order matters. A resting owner stops sending, so a sleeping sample is handled first and
    // is exempt from the age test. CheckKinematic comes last because it may make the body dynamic,
    // which should happen only when a correction follows.
    if (CheckSleep(body, target) || (isDeprecated() && !_isSleeped) || IsUnweighed(body) || CheckKinematic(body)) {
        return;
    }

    if (positionSyncAxis != eAxisFlag::None) {
        const Vector3 error = target.position - PoseOf(body).position;
        // Without Y in the axes, a difference in height is not corrected, so it must not cause a
        // warp either.
        const float sqrDistance = HasFlag(positionSyncAxis, eAxisFlag::Y) ? error.sqrMagnitude() : sqrZX(error);
        if (HasFlag(positionSyncAxis, eAxisFlag::WARP) && sqrDistance > Square(kWarpDistance)) {
            MovePosition(body, target, nullptr);
            return;
        }
        body.AddForce(PullForce(error, true), Push::Acceleration);
    }
    if (rotationAxis != eAxisFlag::None && !WarpRotationIfFar(body, target.rotation)) {
        SyncRotation(body, target.rotation);
    }
}

void TransformSyncer::HoldInitialPose(RigidBody& body) const {
    if (!_isDeserialized && _initial.position != Vector3::zero && !body.isKinematic() &&
        Distance(body.transform().position(), _initial.position) > kInitialPoseSlack) {
        body.transform().SetPose(_initial.position, _initial.rotation);
    }
}

/// Returns whether the sample rests and the body has been dealt with.
bool TransformSyncer::CheckSleep(RigidBody& body, const Pose& target) const {
    if (!_isSleeped) {
        return false;
    }
    if (IsUnweighed(body)) {
        body.SetKinematic(false);
        return true;
    }

    const Vector3 place = BodyPositionFor(body, target.position);
    // A body that sleeps already is placed at any distance, as no force is going to bring it
    // there. One that is awake and 3 units off is left to the pull in Sync until it is less than 1
    // unit away.
    if (!body.isSleeping() && Distance(body.position(), place) >= kSleepSnapDistance) {
        return false;
    }
    if (_isKinematic && syncOnKinematic) {
        body.SetKinematic(true);
    }
    body.transform().SetPose(place, target.rotation);
    return true;
}

/// Returns whether the body is kinematic and has to stay so.
bool TransformSyncer::CheckKinematic(RigidBody& body) {
    if (body.isKinematic() && syncOnKinematic) {
        body.SetKinematic(false);
        _isKinematic = false;
    }
    return body.isKinematic();
}

void TransformSyncer::SyncRotation(RigidBody& body, Quaternion target) {
    const Vector3 torque = TurnTorque(body, target);
    if ((rotationAxis & eAxisFlag::XYZ) == eAxisFlag::XYZ) {
        body.AddTorque(torque, Push::Acceleration);
    } else {
        const Quaternion difference = target * body.rotation().inverse();
        body.AddLocalTorque(ModByFlags(difference * torque, rotationAxis), Push::Acceleration);
    }
}

void TransformSyncer::BlendSync(RigidBody& body, Vector3& blendvelo, Vector3& blendtorque, const WarpHandler& onWarp,
                                const TurnHandler& onTurn) {
    if (!isReady() || isDeprecated() || CheckKinematic(body)) {
        return;
    }
    const Pose target = CalcPos();

    if (positionSyncAxis != eAxisFlag::None) {
        const Vector3 error = BlendError(body, target);
        const bool strayed = HasFlag(positionSyncAxis, eAxisFlag::WARP) && error.magnitude() > kBlendWarpDistance;
        // The exchange stands first so that the request is used up even when the body has strayed
        // as well; otherwise the next step would jump again.
        if (std::exchange(warpRequest, false) || strayed) {
            MovePosition(body, target, onWarp);
            return;
        }
        const Vector3 force = PullForce(error, !HasFlag(spinMode, eSpinMode::NormalForce));
        // An error of 1 replaces 1/4 of the caller's force, and one of 4 replaces all of it.
        blendvelo = Lerp(blendvelo, force, error.magnitude() / kFullBlendDistance);
    }
    if (rotationAxis != eAxisFlag::None && !WarpRotationIfFar(body, target.rotation, onTurn)) {
        const float share = Angle(body.rotation(), target.rotation) / kWarpAngle;
        blendtorque = Lerp(blendtorque, TurnTorque(body, target.rotation), share);
    }
}

Vector3 TransformSyncer::BlendError(const RigidBody& body, const Pose& target) const {
    const Vector3 error = target.position - PoseOf(body).position;
    if (_centerofMassSync || !_syncLocalPosition) {
        return error;
    }
    return error + target.rotation * *_syncLocalPosition - body.rotation() * *_syncLocalPosition;
}

Vector3 TransformSyncer::PullForce(Vector3 error, bool weakenWithSpin) {
    Vector3 gains = positionPDI;
    if (weakenWithSpin) {
        // Only the proportional gain fades. At an estimated spin of 90 degrees a second the factor
        // is 1 - 90/360 = 0.75, so a gain of 50 acts as 37.5; from 360 on it is 0.
        gains.x *= Clamp01(1 - angularVelocity().magnitude() / kUnpulledSpin);
    }
    return ModByFlags(pdiModulePosition.CalcForce(error, gains), positionSyncAxis);
}

Vector3 TransformSyncer::TurnTorque(const RigidBody& body, Quaternion target) {
    // Every call adds to the controller's integral and replaces its last error, so call this once
    // per physics step at most.
    return pdiModuleRotation.CalcForce(TurnAngles(body.rotation(), target), rotationPDI);
}

bool TransformSyncer::WarpRotationIfFar(RigidBody& body, Quaternion target, const TurnHandler& onTurn) {
    if (!HasFlag(rotationAxis, eAxisFlag::WARP) || Angle(body.rotation(), target) <= kWarpAngle) {
        return false;
    }
    if (onTurn) {
        onTurn(target);
    } else {
        body.RotateTo(target);
    }
    // The error from before the jump would show up as a huge derivative in the next step.
    pdiModuleRotation.Reset();
    return true;
}

void TransformSyncer::MovePosition(RigidBody& body, const Pose& target, const WarpHandler& onWarp) {
    const Vector3 position = BodyPositionFor(body, target.position);
    Log::Info("SyncError WarpPos:{0}:{1}:{2}", body.name(), position, target.rotation * Vector3::forward);

    if (onWarp) {
        onWarp(position, target.rotation);
    } else {
        body.MoveTo(position);
        body.RotateTo(target.rotation);
    }
    pdiModulePosition.Reset();
    pdiModuleRotation.Reset();
}

/// Keeps the components on the given axes; all of them once the owner's body has come to rest.
Vector3 TransformSyncer::ModByFlags(Vector3 vector, eAxisFlag axes) const {
    // With ZX, (3, 2, 1) becomes (3, 0, 1) while the owner moves. At rest it stays whole, so the
    // replica can reach the final pose in height too.
    if (_isSleeped) {
        return vector;
    }
    return {HasFlag(axes, eAxisFlag::X) ? vector.x : 0, HasFlag(axes, eAxisFlag::Y) ? vector.y : 0,
            HasFlag(axes, eAxisFlag::Z) ? vector.z : 0};
}

}  // namespace zentrox
