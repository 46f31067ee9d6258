/*
 * Carries a rigid body through a step, with Bullet's body holding its mass and velocities.
 * BeginStep turns goals, steering and queued changes into velocities, Accelerate and Advance apply
 * forces and motion over a substep, and EndStep takes the steering off, clears the step's requests
 * and checks the result. The body's frame sits at its origin while Bullet's transform sits at its
 * centre of mass, so the two must be moved together.
 */
#include "engine/physics/sim/sim_body.h"

#include <algorithm>
#include <cmath>

namespace zentrox {
namespace {

constexpr float kRestSpeed = 0.08f;    // units per second
constexpr float kRestSpin = 0.1f;      // radians per second
constexpr float kRunawaySpeed = 2000;  // units per second
constexpr float kRunawaySpin = 200;    // radians per second

btVector3 Capped(const btVector3& vector, float maxLength) {
    const float squared = vector.length2();
    return squared > maxLength * maxLength ? vector * (maxLength / std::sqrt(squared)) : vector;
}

}  // namespace

btVector3 RotationVector(const btQuaternion& rotation) {
    const btVector3 axis(rotation.x(), rotation.y(), rotation.z());
    const float sine = axis.length();
    // For a tiny turn the angle is about twice the sine, which avoids dividing by zero.
    const float scale = sine < 1e-4f ? 2 : 2 * std::atan2(sine, std::abs(rotation.w())) / sine;
    // A quaternion and its negative are the same rotation, and the sign picks the shorter way. A
    // turn of 270 degrees about z, with w at -0.707, comes out as -90.
    return axis * (rotation.w() < 0 ? -scale : scale);
}

SimBody::SimBody() : rigid(1, nullptr, nullptr, btVector3(1, 1, 1)) {
    // The gyroscopic term, on by default, feeds energy into long thin links.
    rigid.setFlags(0);
}

void SimBody::SetPose(const SimPose& pose) {
    SetCenterAndRotation(pose.position + quatRotate(pose.rotation, _localCenter), pose.rotation);
    // Set again because going to the centre and back can round the position.
    _frame.setOrigin(pose.position);
}

void SimBody::SetCenterAndRotation(const btVector3& center, const btQuaternion& rotation) {
    _rotation = rotation;
    _frame.setRotation(rotation);
    _frame.setOrigin(center - _frame.getBasis() * _localCenter);
    rigid.setWorldTransform(btTransform(_frame.getBasis(), center));
    // The inertia in world space depends on the rotation, so it has to follow every turn.
    rigid.updateInertiaTensor();
}

void SimBody::SetLocalCenter(const btVector3& center) {
    // Must be taken before _localCenter changes, as it is the way from the old centre to the new.
    const btVector3 shift = _frame.getBasis() * (center - _localCenter);
    _localCenter = center;
    rigid.getWorldTransform().setOrigin(_frame * center);
    // The new centre takes the velocity that this point of the body already had, so a spinning
    // body keeps its motion.
    rigid.setLinearVelocity(rigid.getVelocityInLocalPoint(shift));
}

void SimBody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic()) {
        return;
    }
    rigid.setCollisionFlags(kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
    Halt();
    Wake();
    // Comes after the flag is set, because ApplyMass chooses the mass by whether the body is
    // kinematic.
    ApplyMass();
}

bool SimBody::isStirring() const {
    // A kinematic body is judged by its motion, not by the asleep flag.
    if (isKinematic()) {
        return !rigid.getLinearVelocity().fuzzyZero() || !rigid.getAngularVelocity().fuzzyZero();
    }
    return !asleep;
}

void SimBody::Wake() {
    asleep = false;
    restTime = 0;
}

void SimBody::Sleep() {
    asleep = true;
    Halt();
}

// Also drops queued changes, the goal and the steering, so that none of them sets the body moving
// again later.
void SimBody::Halt() {
    rigid.setLinearVelocity({0, 0, 0});
    rigid.setAngularVelocity({0, 0, 0});
    acceleration.setZero();
    velocityChange.setZero();
    spinChange.setZero();
    goal.reset();
    steer.reset();
    steerSpin.setZero();
}

void SimBody::ApplyMass() {
    // Adds the same amount to each axis, which helps the thinnest most. A unit inertia of (1, 4,
    // 4) at a scale of 2 becomes (5, 8, 8) before the mass is applied.
    const float steadying = (inertiaScale - 1) * unitInertia[unitInertia.maxAxis()];
    const btVector3 inertia = (unitInertia + btVector3(steadying, steadying, steadying)) * mass;

    // Bullet reads a zero as infinite.
    if (isKinematic()) {
        rigid.setMassProps(0, {0, 0, 0});
    } else {
        // An axis with a freeRotation of 0 gets no inertia, which makes it impossible to turn.
        rigid.setMassProps(mass, inertia * freeRotation);
    }
    rigid.setLinearFactor(freePosition);
    rigid.updateInertiaTensor();
    appliedInertiaScale = inertiaScale;
}

void SimBody::AimAtGoal(float step) {
    if (!goal) {
        // Without a new goal, the velocity that led to the last one must not carry the body on.
        Halt();
        return;
    }
    const btVector3 goalCenter = goal->position + quatRotate(goal->rotation, _localCenter);
    // Chosen to arrive in exactly one step: 0.5 away with a step of 0.02 gives 25. The centre is
    // aimed, not the origin, because Bullet's linear velocity is that of the centre.
    rigid.setLinearVelocity((goalCenter - worldCenter()) / step);
    rigid.setAngularVelocity(RotationVector(goal->rotation * _rotation.inverse()) / step);
}

void SimBody::BeginStep(float step) {
    // Kept so that EndStep can go back to it if the step fails.
    poseBefore = pose();
    if (isKinematic() || (goal && isFrozen())) {
        AimAtGoal(step);
    } else {
        const btMatrix3x3& basis = _frame.getBasis();
        // Free axes are the body's own, so the spin is taken into its space, masked and turned
        // back.
        const btVector3 localSpin = (rigid.getAngularVelocity() + spinChange) * basis;
        rigid.setAngularVelocity(Capped(basis * (localSpin * freeRotation), maxAngularSpeed));
        if (steer) {
            // Past the cap: the turn is the game's, not the body's own spin.
            steerSpin = basis * ((RotationVector(*steer * _rotation.inverse()) * basis) * freeRotation) / step;
            rigid.setAngularVelocity(rigid.getAngularVelocity() + steerSpin);
            steer.reset();
        }
        rigid.setLinearVelocity((rigid.getLinearVelocity() + velocityChange) * freePosition);
    }
    // Taken before gravity and contacts act, as the speed at which a touch reports the shapes
    // meeting.
    velocityBefore = rigid.getLinearVelocity();
}

void SimBody::Accelerate(const btVector3& gravity, float substep) {
    const btVector3 gain = (useGravity ? acceleration + gravity : acceleration) * freePosition * substep;
    // Dividing by the drag slows the body but never reverses it, however large the drag: 100 over
    // a substep of 0.5 divides by 51.
    rigid.setLinearVelocity(Capped((rigid.getLinearVelocity() + gain) / (1 + drag * substep), kRunawaySpeed));
    // Drag slows the body's own spin, not the turn that it is steered through.
    const btVector3 ownSpin = rigid.getAngularVelocity() - steerSpin;
    rigid.setAngularVelocity(Capped(ownSpin / (1 + angularDrag * substep), kRunawaySpin) + steerSpin);
}

void SimBody::Advance(float substep) {
    // A quaternion holds the sine and cosine of half the angle. Below 1e-3 the sine is as good as
    // the angle, which avoids 0 / 0.
    const btVector3 halfTurn = rigid.getAngularVelocity() * (substep / 2);
    const float halfAngle = halfTurn.length();
    const btVector3 axis = halfAngle < 1e-3f ? halfTurn : halfTurn * (std::sin(halfAngle) / halfAngle);
    const btQuaternion turn(axis.x(), axis.y(), axis.z(), std::cos(halfAngle));

    // Normalizing stops rounding errors from growing over many substeps.
    SetCenterAndRotation(worldCenter() + rigid.getLinearVelocity() * substep, (turn * _rotation).normalized());
}

void SimBody::EndStep(float step) {
    // Only what is left of the steered spin comes off. The share that the body's joints passed on to what they carry is
    // theirs now: taking that off as well would leave the body turning back against them at nearly the steered rate.
    if (const btScalar steered = steerSpin.length(); steered > 0) {
        const btVector3 axis = steerSpin / steered;
        const btVector3 spin = rigid.getAngularVelocity();
        // Of a steered 10, a spin of 6 along the axis loses 6, one of 12 loses 10 and keeps 2, and
        // one of -3 loses nothing.
        rigid.setAngularVelocity(spin - axis * std::clamp(spin.dot(axis), btScalar(0), steered));
    }
    steerSpin.setZero();
    acceleration.setZero();
    velocityChange.setZero();
    spinChange.setZero();
    if (goal) {
        // Lands exactly on the goal, without the rounding left by the substeps.
        SetPose(*goal);
        goal.reset();
    }

    const float speedSquared = rigid.getLinearVelocity().length2();
    const float spinSquared = rigid.getAngularVelocity().length2();
    const bool resting = speedSquared < kRestSpeed * kRestSpeed && spinSquared < kRestSpin * kRestSpin;
    restTime = resting ? restTime + step : 0;

    // One sum is enough, as a NaN or infinity in any part makes the whole not finite.
    failed = !std::isfinite(speedSquared + spinSquared + _frame.getOrigin().length2());
    if (failed) {
        SetPose(poseBefore);
        Halt();
    }
}

}  // namespace zentrox
