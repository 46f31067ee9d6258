#pragma once

#include <optional>
#include <vector>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/sim/slab.h"

namespace zentrox {

struct SimJoint;

/// A position and a rotation in Bullet's types.
struct SimPose {
    btVector3 position{0, 0, 0};
    btQuaternion rotation = btQuaternion::getIdentity();
};

/// The simulated half of a rigid body. Bullet's origin is the centre of mass; `pose` is the object's own origin.
class SimBody : public Slabbed<SimBody> {
public:
    SimBody();

    SimPose pose() const { return {frame().getOrigin(), _rotation}; }
    const btTransform& frame() const { return _frame; }
    const btQuaternion& rotation() const { return _rotation; }
    void SetPose(const SimPose& pose);

    /// From the origin, along the body's axes, in world units.
    const btVector3& localCenter() const { return _localCenter; }
    const btVector3& worldCenter() const { return rigid.getCenterOfMassPosition(); }
    /// Every point of the body keeps its place and its velocity.
    void SetLocalCenter(const btVector3& center);

    bool isKinematic() const { return rigid.isKinematicObject(); }
    void SetKinematic(bool kinematic);
    /// Frozen on every axis: only a goal moves it.
    bool isFrozen() const { return freePosition.isZero() && freeRotation.isZero(); }
    /// What takes up the pull of this body's joints: the carrier that it is welded to, or the body itself.
    const SimBody* bearer() const { return isWelded ? carrier : this; }
    /// True while the solver moves the body.
    bool isAwake() const { return !isKinematic() && !asleep; }
    /// True when the body can disturb what it touches or is joined to.
    bool isStirring() const;
    void Wake();
    void Sleep();
    /// Stops the body, and drops all that was queued for the next step.
    void Halt();

    /// Hands the mass, inertia and frozen axes to Bullet.
    void ApplyMass();

    /// Applies what was queued for this step, then the angular speed cap.
    void BeginStep(float step);
    void Accelerate(const btVector3& gravity, float substep);
    void Advance(float substep);
    /// Puts the body back at rest where it began the step if its state is no longer finite.
    void EndStep(float step);

    btRigidBody rigid;

    float mass = 1;
    btVector3 unitInertia{1, 1, 1};   ///< per unit of mass
    float inertiaScale = 1;           ///< above 1 for the light links of a chain, which the solver needs steadier
    float appliedInertiaScale = 1;    ///< as Bullet was last given it
    btVector3 freePosition{1, 1, 1};  ///< 0 on a frozen world axis
    btVector3 freeRotation{1, 1, 1};  ///< 0 on a frozen local axis
    float drag = 0;
    float angularDrag = 0;
    float maxAngularSpeed = 0;
    bool useGravity = true;
    float length = 1;  ///< of its longest collider

    btVector3 acceleration{0, 0, 0};    ///< acts through the next step
    btVector3 velocityChange{0, 0, 0};  ///< applied as the next step begins
    btVector3 spinChange{0, 0, 0};
    std::optional<SimPose> goal;  ///< where a kinematic or frozen body ends the next step
    /// The dynamic body that a frozen one is carried with through the next step, if any. A frozen body that joints
    /// hold is welded to it while it is solved: it goes with the carrier as a part of it, and the carrier takes up the
    /// pull of its joints.
    SimBody* carrier = nullptr;
    btTransform weld = btTransform::getIdentity();  ///< the body's frame in its carrier's
    bool isWelded = false;                          ///< through this step
    std::optional<btQuaternion> steer;              ///< the rotation that a dynamic body is spun to in the next step
    btVector3 steerSpin{0, 0, 0};  ///< the spin that the step adds for `steer`; what is left of it comes off as it ends

    SimPose poseBefore;
    btVector3 velocityBefore{0, 0, 0};
    bool asleep = false;
    bool failed = false;  ///< the last step was undone
    float restTime = 0;

    /// Scratch that the simulation fills in each step.
    std::vector<const SimBody*> passesThrough;
    bool carriesLink = false;
    int island = 0;
    const SimJoint* projectedBy = nullptr;  ///< the first projected joint that moves this body

private:
    void SetCenterAndRotation(const btVector3& center, const btQuaternion& rotation);
    void AimAtGoal(float step);

    btTransform _frame = btTransform::getIdentity();
    btQuaternion _rotation = btQuaternion::getIdentity();
    btVector3 _localCenter{0, 0, 0};
};

/// The axis times the angle, in radians, of the shorter way to make a rotation.
btVector3 RotationVector(const btQuaternion& rotation);

}  // namespace zentrox
