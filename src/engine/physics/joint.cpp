/*
 * Translates a joint's settings into the simulated joint that ties its body to another body or to
 * the world. Edits only change the settings. PrepareStep joins the simulation once both ends are
 * ready, and calls Apply when the settings or a scale have changed. The rest pose, from which the
 * joint's angles are measured, is taken at creation and again when another body is connected.
 * `_body` is set only while the joint is in the simulation; Leave clears it, and the next
 * PrepareStep tries to join again.
 */
#include "engine/physics/joint.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sim/conversions.h"

namespace zentrox {
namespace {

// Kept short of 180, where both ends of a range would mean the same orientation.
constexpr float kWidestLimit = 179;  // degrees

SimJoint::Range MakeRange(AxisMotion motion, float low, float high) {
    if (motion != AxisMotion::Limited) {
        return {motion == AxisMotion::Free};
    }
    // Limits that are crossed collapse to their middle: a low of 30 and a high of 10 both become
    // 20. Limits in the right order are unchanged.
    const float middle = (low + high) / 2;
    return {false, std::min(low, middle), std::max(high, middle)};
}

SimJoint::Range AngularRange(AxisMotion motion, float lowDegrees, float highDegrees) {
    return MakeRange(motion, Clamp(lowDegrees, -kWidestLimit, kWidestLimit) * kDegToRad,
                     Clamp(highDegrees, -kWidestLimit, kWidestLimit) * kDegToRad);
}

/// The rotation that takes x and y to the joint's axes.
Quaternion FrameOf(const JointSettings& settings) {
    // Without an axis the joint turns about its x.
    const Vector3 x = settings.axis == Vector3::zero ? Vector3::right : settings.axis.normalized();
    Vector3 z = Cross(x, settings.secondaryAxis).normalized();
    // The cross product vanishes when the second axis is zero or parallel to the first; any
    // perpendicular will do then.
    if (z == Vector3::zero) {
        z = Perpendicular(x);
    }
    // The y axis is worked out again, so the second axis need not be square to the first: (1, 0,
    // 0) with (1, 1, 0) gives a y of (0, 1, 0).
    return Quaternion::Look(z, Cross(z, x));
}

bool IsFinite(const JointSettings& settings) {
    // Adding everything up lets one test stand for all: a NaN or an infinity survives any sum, and
    // opposite infinities make a NaN. The break limits and the drives' maxForce are left out, so
    // they may be infinite.
    const Vector3 vectors = settings.anchor + settings.connectedAnchor + settings.axis + settings.secondaryAxis +
                            settings.targetPosition + settings.targetVelocity + settings.targetAngularVelocity;
    float numbers = settings.projectionDistance + settings.projectionAngle + settings.linearLimit +
                    settings.lowAngularXLimit + settings.highAngularXLimit + settings.angularYLimit +
                    settings.angularZLimit;
    for (const JointDrive* drive : {&settings.xDrive, &settings.yDrive, &settings.zDrive, &settings.angularXDrive,
                                    &settings.angularYZDrive, &settings.slerpDrive}) {
        numbers += drive->spring + drive->damper;
    }
    return IsFinite(vectors) && IsFinite(settings.targetRotation) && std::isfinite(numbers);
}

void ApplyLimits(const JointSettings& settings, SimJoint& joint) {
    // The limit reaches to both sides: 0.5 allows from -0.5 to 0.5.
    const float radius = settings.linearLimit;
    joint.linear = {MakeRange(settings.xMotion, -radius, radius), MakeRange(settings.yMotion, -radius, radius),
                    MakeRange(settings.zMotion, -radius, radius)};
    // The simulated joint counts angles about x the other way, so the limits are negated and
    // swapped: -20 to 70 becomes -70 to 20. The y and z limits are symmetric and need no swap.
    joint.angular = {AngularRange(settings.angularXMotion, -settings.highAngularXLimit, -settings.lowAngularXLimit),
                     AngularRange(settings.angularYMotion, -settings.angularYLimit, settings.angularYLimit),
                     AngularRange(settings.angularZMotion, -settings.angularZLimit, settings.angularZLimit)};
    // Zero switches projection off, so a mode that does project gets a small least value; a
    // setting of 0 then means very tight rather than off.
    const bool projects = settings.projectionMode != JointProjection::None;
    joint.projectionDistance = projects ? std::max(settings.projectionDistance, 1e-4f) : 0;
    joint.projectionAngle = settings.projectionMode == JointProjection::PositionAndRotation
                                ? std::max(settings.projectionAngle, 0.01f) * kDegToRad
                                : 0;
    joint.linearLimitSpring = settings.linearLimitSpring;
    joint.twistLimitSpring = settings.angularXLimitSpring;
    joint.swingLimitSpring = settings.angularYZLimitSpring;
    joint.breakForce = settings.breakForce;
    joint.breakTorque = settings.breakTorque;
    joint.closesChain = settings.closesChain;
}

void ApplyDrives(const JointSettings& settings, SimJoint& joint) {
    joint.linearDrives = {settings.xDrive, settings.yDrive, settings.zDrive};
    // Slerp drives all three axes alike; otherwise x has its own drive, while y and z share one.
    if (settings.angularDriveMode == AngularDriveMode::Slerp) {
        joint.angularDrives.fill(settings.slerpDrive);
    } else {
        joint.angularDrives = {settings.angularXDrive, settings.angularYZDrive, settings.angularYZDrive};
    }
    // Targets are turned round for the same reason as the x limits: a target of (1, 0, 0) is
    // passed on as (-1, 0, 0). The rotation is normalized first, as it may have been set by hand.
    joint.target = {ToSim(-settings.targetPosition), ToSim(settings.targetRotation.normalized().inverse())};
    joint.targetVelocity = ToSim(-settings.targetVelocity);
    joint.targetSpin = ToSim(-settings.targetAngularVelocity);
}

}  // namespace

REGISTER_COMPONENT(SixAxisJoint);
REGISTER_COMPONENT(FixedJoint);

void JointDrive::ListFields(FieldList& fields) {
    fields.Add("spring", spring);
    fields.Add("damper", damper);
    fields.Add("maxForce", maxForce);
}

void LimitSpring::ListFields(FieldList& fields) {
    fields.Add("spring", spring);
    fields.Add("damper", damper);
}

Joint::Joint() : _sim(std::make_unique<SimJoint>()) {}

Joint::~Joint() = default;

void Joint::ListFields(FieldList& fields) {
    fields.Add("connectedBody", _connectedBody);
    fields.Add("anchor", _settings.anchor);
    fields.Add("connectedAnchor", _settings.connectedAnchor);
    fields.Add("autoConnectedAnchor", _settings.autoConnectedAnchor);
    fields.Add("collideWithConnected", _settings.collideWithConnected);
    fields.Add("breakForce", _settings.breakForce);
    fields.Add("breakTorque", _settings.breakTorque);
}

Ref<RigidBody> Joint::body() const { return _body ? _body : GetComponent<RigidBody>(); }

void Joint::SetConnectedBody(Ref<RigidBody> body) {
    // Null stands for the world. Once a connected body is gone, null already equals
    // `_connectedBody`, yet asking for it must still tie the joint to the world; `_holdsWorld`
    // tells these two cases apart.
    if (body != _connectedBody || (!body && !_holdsWorld)) {
        Leave();
        _connectedBody = body;
        TakeRestPose();
    }
}

Vector3 Joint::currentForce() const { return _body ? FromSim(_sim->force) : Vector3::zero; }

Vector3 Joint::currentTorque() const { return _body ? FromSim(_sim->torque) : Vector3::zero; }

bool Joint::isOverloaded() const { return _body && _sim->isOverloaded(); }

void Joint::OnCreate() {
    // A joint cannot do without a body of its own, so one is added when the object has none.
    if (!body()) {
        object().AddComponent<RigidBody>();
    }
    TakeRestPose();
}

// The rest pose is not taken again here: a joint that is switched off and on still pulls toward
// its earlier pose.
void Joint::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Joint::OnDisable() {
    Leave();
    PhysicsWorld::Get().Remove(*this);
}

void Joint::TakeRestPose() {
    _holdsWorld = !_connectedBody;
    _restRotation = transform().rotation();
    if (_connectedBody) {
        // Measured from the connected body: at 90 degrees, with that body at 30 about the same
        // axis, the rest rotation is 60.
        _restRotation = _connectedBody->transform().rotation().inverse() * _restRotation;
    }
    FollowAnchor();
}

void Joint::FollowAnchor() {
    // Remembered so that Apply can tell when the anchor has been edited and the connected anchor
    // has to follow.
    _followedAnchor = _settings.anchor;
    if (_settings.autoConnectedAnchor) {
        const Vector3 point = transform().PointToWorld(_settings.anchor);
        // In the connected body's space before its scale, which Apply multiplies in, or in world
        // space when there is no such body.
        _settings.connectedAnchor = _connectedBody ? _connectedBody->transform().PointToLocal(point) : point;
    }
}

void Joint::Leave() {
    // The joint is taken out while it still points at its bodies; the pointers are dropped only
    // afterwards.
    if (_body) {
        PhysicsWorld::Get().simulation.Remove(*_sim);
    }
    _body = nullptr;
    _sim->body = _sim->base = nullptr;
}

void Joint::PrepareStep() {
    const bool joins = !_body;
    if (joins) {
        const Ref<RigidBody> own = body();
        // A joint whose connected body is missing, out of the world or its own body does not join.
        // It is not tied to the world instead, but tries again at the next call.
        const bool hasBase = _holdsWorld || (_connectedBody && _connectedBody->_inWorld && _connectedBody != own);
        if (!own || !own->_inWorld || !hasBase) {
            return;
        }
        _body = own;
        _sim->body = own->_sim.get();
        _sim->base = _holdsWorld ? nullptr : _connectedBody->_sim.get();
        PhysicsWorld::Get().simulation.Add(*_sim);
    }

    // The scales are worked out only when one may have changed: that would work out the poses of both bodies, which
    // the write-back after the step then has to mark stale again.
    const bool changed = std::exchange(_edited, false) && _settings != _applied;
    // The counter is shared by all transforms, so an equal value proves that neither scale has
    // changed.
    if (!joins && !changed && Transform::scaleChanges() == _scaleChangesSeen) {
        return;
    }
    _scaleChangesSeen = Transform::scaleChanges();
    const Vector3 scale = transform().worldScale();
    // A point in the world has no scale to apply.
    const Vector3 connectedScale = _holdsWorld ? Vector3::one : _connectedBody->transform().worldScale();
    // The counter may have moved because of some other object, so the scales themselves are
    // compared. Apply wakes both bodies, and calling it needlessly would keep them from coming to
    // rest.
    if (joins || changed || scale != _appliedScale || connectedScale != _appliedConnectedScale) {
        Apply(scale, connectedScale);
    }
}

void Joint::Apply(Vector3 scale, Vector3 connectedScale) {
    if (!IsFinite(_settings)) {
        PhysicsWorld::Get().ReportNonFinite(*this, "a setting");
        // One bad number drops the whole edit: all settings go back to those last applied.
        _settings = _applied;
    }
    // Comes before the frames are built, because it may rewrite the connected anchor that they
    // use.
    if (_settings.anchor != _followedAnchor) {
        FollowAnchor();
    }

    const Quaternion frame = FrameOf(_settings);
    // The simulated frames carry no scale, so it is multiplied into the anchors: (1, 0, 0) on an
    // object of scale 2 becomes (2, 0, 0).
    _sim->frame = {ToSim(Scale(_settings.anchor, scale)), ToSim(frame)};
    // The rest rotation makes the two frames coincide when the bodies stand as they did when it
    // was taken.
    _sim->baseFrame = {ToSim(Scale(_settings.connectedAnchor, connectedScale)), ToSim(_restRotation * frame)};
    _sim->bodiesCollide = _settings.collideWithConnected;
    ApplyLimits(_settings, *_sim);
    ApplyDrives(_settings, *_sim);

    // Copied only now, so that a connected anchor that FollowAnchor has just rewritten does not
    // look like another edit.
    _applied = _settings;
    _appliedScale = scale;
    _appliedConnectedScale = connectedScale;
    // Bodies at rest would otherwise not respond to the new settings.
    _sim->WakeBodies();
}

void SixAxisJoint::ListFields(FieldList& fields) {
    Joint::ListFields(fields);
    fields.Add("axis", _settings.axis);
    fields.Add("secondaryAxis", _settings.secondaryAxis);

    fields.Add("xMotion", _settings.xMotion);
    fields.Add("yMotion", _settings.yMotion);
    fields.Add("zMotion", _settings.zMotion);
    fields.Add("angularXMotion", _settings.angularXMotion);
    fields.Add("angularYMotion", _settings.angularYMotion);
    fields.Add("angularZMotion", _settings.angularZMotion);

    // Decides whether the two values after it count: the distance in any mode but None, the angle
    // only with PositionAndRotation.
    fields.Add("projectionMode", _settings.projectionMode);
    fields.Add("projectionDistance", _settings.projectionDistance);
    fields.Add("projectionAngle", _settings.projectionAngle);
    fields.Add("linearLimit", _settings.linearLimit);
    fields.Add("lowAngularXLimit", _settings.lowAngularXLimit);
    fields.Add("highAngularXLimit", _settings.highAngularXLimit);
    fields.Add("angularYLimit", _settings.angularYLimit);
    fields.Add("angularZLimit", _settings.angularZLimit);
    fields.Add("linearLimitSpring", _settings.linearLimitSpring);
    fields.Add("angularXLimitSpring", _settings.angularXLimitSpring);
    fields.Add("angularYZLimitSpring", _settings.angularYZLimitSpring);

    fields.Add("targetPosition", _settings.targetPosition);
    fields.Add("targetVelocity", _settings.targetVelocity);
    fields.Add("xDrive", _settings.xDrive);
    fields.Add("yDrive", _settings.yDrive);
    fields.Add("zDrive", _settings.zDrive);

    fields.Add("targetRotation", _settings.targetRotation);
    fields.Add("targetAngularVelocity", _settings.targetAngularVelocity);
    // With Slerp only slerpDrive counts; in any other mode the two drives before it do.
    fields.Add("angularDriveMode", _settings.angularDriveMode);
    fields.Add("angularXDrive", _settings.angularXDrive);
    fields.Add("angularYZDrive", _settings.angularYZDrive);
    fields.Add("slerpDrive", _settings.slerpDrive);
}

// All six motions are locked, so the two bodies keep their rest pose relative to each other.
FixedJoint::FixedJoint() {
    _settings.SetLinearMotion(AxisMotion::Locked);
    _settings.SetAngularMotion(AxisMotion::Locked);
}

void FixedJoint::ListFields(FieldList& fields) {
    Joint::ListFields(fields);
    // The motions are not listed, so they cannot be unlocked through the fields.
    fields.Add("projectionMode", _settings.projectionMode);
    fields.Add("projectionDistance", _settings.projectionDistance);
}

}  // namespace zentrox
