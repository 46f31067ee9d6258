/*
 * Gives game code a body to push and configure, and keeps its simulated counterpart in `_sim` up
 * to date. Setters refuse values that are not finite where they check for them, store the rest in
 * the component's fields, and let `ApplySettings` copy the settings over within legal bounds.
 * Forces and torques are not applied at once: they add up in `_sim` as changes of motion with mass
 * already divided out. Changes that should move a resting body also wake it.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/sim/conversions.h"

namespace zentrox {
namespace {

// Keeps the division by mass in `AddForce` finite, even for a mass of 0.
constexpr float kLeastMass = 1e-4f;

// These two questions sort the pushes: Force answers no and yes, Impulse yes and yes,
// VelocityChange yes and no.
bool ActsAtOnce(Push push) { return push == Push::Impulse || push == Push::VelocityChange; }
bool DependsOnMass(Push push) { return push == Push::Force || push == Push::Impulse; }

// Gives 1 for a free axis and 0 for a frozen one, so freezing only y gives (1, 0, 1).
btVector3 FreeAxes(FrozenAxes frozen, FrozenAxes x, FrozenAxes y, FrozenAxes z) {
    return btVector3(!HasFlag(frozen, x), !HasFlag(frozen, y), !HasFlag(frozen, z));
}

}  // namespace

REGISTER_COMPONENT(RigidBody);

RigidBody::RigidBody() : _sim(std::make_unique<SimBody>()) {}

RigidBody::~RigidBody() = default;

void RigidBody::ListFields(FieldList& fields) {
    fields.Add("mass", _mass);
    fields.Add("centerOfMass", _centerOfMass);
    fields.Add("drag", _drag);
    fields.Add("angularDrag", _angularDrag);
    fields.Add("maxAngularSpeed", _maxAngularSpeed);
    fields.Add("useGravity", _useGravity);
    fields.Add("kinematic", _kinematic);
    fields.Add("frozenAxes", _frozenAxes);
    fields.Add("interpolate", _interpolate);
    fields.Add("detectionMode", _detectionMode);
    fields.Add("solverIterations", _solverIterations);
    fields.Add("solverVelocityIterations", _solverVelocityIterations);
}

// Hands its argument back, so that callers can report and test in one condition.
bool RigidBody::Accepts(bool isFinite, const char* what) const {
    if (!isFinite) {
        PhysicsWorld::Get().ReportNonFinite(*this, what);
    }
    return isFinite;
}

void RigidBody::ApplySettings() {
    using enum FrozenAxes;
    // The limits apply to the copy in `_sim`, not to the field: a drag of -1 from content stays -1
    // here and acts as 0.
    _sim->mass = std::max(_mass, kLeastMass);
    _sim->drag = std::max(_drag, 0.0f);
    _sim->angularDrag = std::max(_angularDrag, 0.0f);
    _sim->maxAngularSpeed = std::max(_maxAngularSpeed, 0.0f);
    _sim->useGravity = _useGravity;
    _sim->freePosition = FreeAxes(_frozenAxes, PositionX, PositionY, PositionZ);
    _sim->freeRotation = FreeAxes(_frozenAxes, RotationX, RotationY, RotationZ);
    _sim->SetKinematic(_kinematic);
    _sim->ApplyMass();
}

Vector3 RigidBody::velocity() const { return FromSim(_sim->rigid.getLinearVelocity()); }

void RigidBody::SetVelocity(Vector3 velocity) {
    // A bad value is reported even on a kinematic body, which otherwise ignores the call. Setting
    // zero does not wake a sleeping body.
    if (Accepts(IsFinite(velocity), "a velocity") && !_kinematic) {
        Synced().rigid.setLinearVelocity(ToSim(velocity));
        if (velocity != Vector3::zero) {
            Wake();
        }
    }
}

Vector3 RigidBody::angularVelocity() const { return FromSim(_sim->rigid.getAngularVelocity()); }

void RigidBody::SetAngularVelocity(Vector3 angularVelocity) {
    if (Accepts(IsFinite(angularVelocity), "an angular velocity") && !_kinematic) {
        Synced().rigid.setAngularVelocity(ToSim(angularVelocity));
        if (angularVelocity != Vector3::zero) {
            Wake();
        }
    }
}

Vector3 RigidBody::VelocityAt(Vector3 worldPoint) const {
    const Vector3 lever = worldPoint - worldCenterOfMass();
    // A spin of (0, 0, 2) with a lever of (1, 0, 0) adds (0, 2, 0) to the body's own velocity.
    return velocity() + Cross(angularVelocity(), lever);
}

void RigidBody::AddForce(Vector3 force, Push push) {
    if (!Accepts(IsFinite(force), "a force") || !_inWorld || _kinematic || force == Vector3::zero) {
        return;
    }
    // Sums from several calls add up. A Force of 10 on a mass of 2 adds 5 to the acceleration, and
    // an Impulse of 10 adds 5 to the velocity change.
    btVector3& total = ActsAtOnce(push) ? _sim->velocityChange : _sim->acceleration;
    total += ToSim(DependsOnMass(push) ? force / _sim->mass : force);
    Wake();
}

void RigidBody::AddLocalForce(Vector3 force, Push push) { AddForce(rotation() * force, push); }

void RigidBody::AddForceAt(Vector3 force, Vector3 worldPoint, Push push) {
    // Both vectors are tested up front, so a bad point does not leave the force applied without
    // its torque.
    if (Accepts(IsFinite(force) && IsFinite(worldPoint), "a force")) {
        const Vector3 torque = Cross(worldPoint - worldCenterOfMass(), force);
        AddForce(force, push);
        // A push that ignores mass gives a torque per unit of mass, so it is multiplied by the
        // mass and sent as one that respects inertia. With mass 3, a VelocityChange of (1, 0, 0)
        // at lever (0, 2, 0) gives (0, 0, -2), sent as an Impulse of (0, 0, -6).
        AddTorque(DependsOnMass(push) ? torque : torque * _sim->mass, ActsAtOnce(push) ? Push::Impulse : Push::Force);
    }
}

void RigidBody::AddTorque(Vector3 torque, Push push) {
    if (!Accepts(IsFinite(torque), "a torque") || !_inWorld || _kinematic || torque == Vector3::zero) {
        return;
    }
    // A whole step's torque acts at its start, so that the angular speed cap sees all of it.
    const btVector3 amount = ToSim(ActsAtOnce(push) ? torque : torque * Time::kStepSeconds);
    // The inverse inertia in world space turns a torque into a change of spin, using the body's
    // orientation at the time of the call. Pushes that ignore mass are changes of spin already.
    _sim->spinChange += DependsOnMass(push) ? Synced().rigid.getInvInertiaTensorWorld() * amount : amount;
    Wake();
}

void RigidBody::AddLocalTorque(Vector3 torque, Push push) { AddTorque(rotation() * torque, push); }

void RigidBody::SetMass(float mass) {
    // NaN differs from every value, so it passes the first test and is reported by the second.
    if (mass != _mass && Accepts(std::isfinite(mass), "a mass")) {
        _mass = std::max(mass, kLeastMass);
        ApplySettings();
    }
}

Vector3 RigidBody::centerOfMass() const { return _centerOfMass ? *_centerOfMass : FromSim(Synced().localCenter()); }

void RigidBody::SetCenterOfMass(Vector3 center) {
    // An unset centre differs from any vector, so the first call takes effect even if it names the
    // centre already in use.
    if (center != _centerOfMass && Accepts(IsFinite(center), "a centre of mass")) {
        _centerOfMass = center;
        _sim->SetLocalCenter(ToSim(center));
        Wake();
    }
}

void RigidBody::ResetCenterOfMass() {
    _centerOfMass.reset();
    MarkCollidersChanged();
}

// The local centre is rotated but not scaled, so it must be given in world-sized units.
Vector3 RigidBody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

Vector3 RigidBody::inertia() const { return FromSim(Synced().unitInertia) * _mass; }

void RigidBody::SetDrag(float drag) {
    // Only NaN is refused: an infinite drag is accepted.
    if (drag != _drag && Accepts(!std::isnan(drag), "a drag")) {
        _drag = drag;
        ApplySettings();
    }
}

void RigidBody::SetAngularDrag(float drag) {
    if (drag != _angularDrag && Accepts(!std::isnan(drag), "an angular drag")) {
        _angularDrag = drag;
        ApplySettings();
    }
}

void RigidBody::SetMaxAngularSpeed(float radiansPerSecond) {
    _maxAngularSpeed = radiansPerSecond;
    ApplySettings();
}

void RigidBody::SetUseGravity(bool useGravity) {
    // `std::exchange` stores the new value and returns the old, so setting the same value again
    // neither reapplies the settings nor wakes the body.
    if (std::exchange(_useGravity, useGravity) != useGravity) {
        ApplySettings();
        Wake();
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    if (std::exchange(_kinematic, kinematic) != kinematic) {
        ApplySettings();
        JumpToTransform();
    }
}

void RigidBody::SetFrozenAxes(FrozenAxes axes) {
    if (std::exchange(_frozenAxes, axes) != axes) {
        ApplySettings();
        Wake();
        if (!_kinematic) {
            _afterStep.reset();
        }
    }
}

bool RigidBody::isSleeping() const { return !Synced().isStirring(); }

// Has no effect on a kinematic body. A later force or velocity other than zero wakes the body
// again.
void RigidBody::Sleep() {
    if (!_kinematic) {
        Synced().Sleep();
    }
}

void RigidBody::Wake() { _sim->Wake(); }

}  // namespace zentrox
