#pragma once

#include <optional>
#include <span>
#include <vector>

#include "creatures/joints/rigid_bodies.h"
#include "creatures/joints/torque_mode.h"
#include "engine/physics/physics_material.h"

namespace zentrox {

class Collider;
class CreatureBody;
class IkChain;
class Joint;

/// A chain of jointed bodies that follows an animated twin: link i turns as target i does.
///
/// On a creature the parameter holder switches the component off and calls `Step` and `LateFrame` itself, so that all
/// chains run after the controllers that move their targets.
class PhysicsRotationSyncerSimple : public RigidBodies {
public:
    /// Which links feel gravity.
    MEMBER_ENUM(GravityMode, int, EndOnly, None, All);
    /// How the transforms that are only for show copy their targets.
    MEMBER_ENUM(PerfectSyncMode, int, World, Local, None);

    /// Prepares the joints. Only the first call counts.
    void Start();
    virtual void Step();
    virtual void LateFrame();

    void SetSyncMode(SyncMode mode);
    bool physicsSync() const { return _physicsSync; }
    void SetPhysicsSync(bool physicsSync) { _physicsSync = physicsSync; }
    /// Stops following for at least that many steps.
    virtual void SleepNext(int steps) { _sleep = std::max(_sleep, steps); }
    /// Writes the joints' dampers, and their springs times `factor`.
    void UpdateJoints(float factor);
    void OnTimeScaleChange();

    virtual void SetLayer(int layer);
    /// Parks the colliders on a layer that meets nothing, or brings them back.
    void SetActiveColliders(bool active);
    void IgnoreColliders(std::span<const Ref<Collider>> colliders, bool ignore = true);
    void IgnoreCollision(const PhysicsRotationSyncerSimple& other) { IgnoreColliders(other._colliders); }
    /// For the last link. With none it gets its own back.
    void SetEndPhysicsMaterial(const std::optional<PhysicsMaterial>& material);

    const std::vector<Ref<Transform>>& targets() const { return _targets; }
    const std::vector<Ref<Collider>>& colliders() const { return _colliders; }
    Vector3 endTargetPosition() const { return _targets.back()->position(); }
    /// From the first target to the last.
    float chainLength() const;
    /// How far ahead of a creature's centre the chain can reach.
    float GetLength(const Vector3& center, const Quaternion& inverseRotation) const;
    /// The enabled solver that poses the targets, if there is one.
    Ref<IkChain> GetIkSolver() const;

    float endPositionSyncAccel() const { return _endPositionSyncAccel; }
    void SetEndPositionSyncAccel(float acceleration) { _endPositionSyncAccel = acceleration; }

    virtual int GetSolverIterations(int /*link*/) const { return _defaultSolverIterations; }
    virtual int GetSolverVelocityIterations(int link) const { return (linkCount() - link) * _defaultSolverIterations; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override { Start(); }
    void OnStep() override { Step(); }
    void OnLateFrame() override { LateFrame(); }

    /// The part of `Start` that a subclass extends.
    virtual void OnChainStart();
    virtual TorqueMode GetTorqueMode(int /*link*/) const { return _defaultTorqueMode; }
    virtual float GetTorqueMultiply(int /*link*/) const { return _defaultTorqueMultiply; }
    virtual float GetJointDumperMultiply(int /*link*/) const { return _defaultJointDumperMultiply; }
    virtual float syncJointSpring() const;

    /// One step of following.
    void Sync();
    /// The gain of the links that follow by torque.
    virtual float syncTorque() const;
    /// How many links, from the root, are driven in this step.
    virtual int drivenLinkCount() const { return static_cast<int>(_targets.size()); }
    /// How far a `JointDriveWorld` link trusts its parent to be in place, given how well it points, from 0 to 1.
    virtual float TargetFrameWeight(float alignment) const { return alignment; }
    /// The joint's target rotation that turns a link to `target` when its parent is turned to `parent`.
    virtual Quaternion BodySyncJointDrive(int link, const Quaternion& target, const Quaternion& parent) const;

    int linkCount() const { return static_cast<int>(_bodies.size()); }
    bool IsJointDriven(int link) const { return _torqueMode[link] >= TorqueMode::JointDrive; }

    Ref<CreatureBody> _body;
    std::vector<Ref<Transform>> _targets;
    Ref<Transform> _targetsJointParent;  ///< what the first link hangs from
    std::vector<Ref<Joint>> _joints;     ///< by link; some may be missing
    float _syncPower = 1;                ///< the exponent of the angle error in the torque modes
    float _jointDumper = 0;
    int _sleep = 0;

private:
    void CollectColliders();
    void ReadJoints();
    void PoseTargets();
    void FollowByTorque(int link);
    void FollowByJoint(int link);
    void CopyTargets();

    SyncMode _syncMode = SyncMode::Physics;
    GravityMode _gravityMode = GravityMode::EndOnly;
    TorqueMode _defaultTorqueMode = TorqueMode::JointDrive;
    float _defaultTorqueMultiply = 1;
    float _defaultJointDumperMultiply = 0;
    int _defaultSolverIterations = 3;
    float _endPositionSyncAccel = 0;
    bool _rootAncherMove = false;  ///< the first joint's anchor follows the first target
    PerfectSyncMode _perfectSyncMode = PerfectSyncMode::World;
    std::vector<Ref<Transform>> _perfectSyncTarget;
    std::vector<Ref<Transform>> _perfectSyncBody;

    std::vector<TorqueMode> _torqueMode;
    std::vector<Quaternion> _defaultJointRot;  ///< of each link in its parent's frame, as built
    std::vector<Ref<Collider>> _colliders;
    std::vector<int> _collidersLayerCache;
    std::vector<Ref<Collider>> _lastcolliders;
    std::vector<PhysicsMaterial> _backUpPhysicsMaterials;
    Ref<IkChain> _solver;
    mutable float _chainLength = 0;
    bool _physicsSync = false;
    bool _jointSetuped = false;
    bool _started = false;
};

}  // namespace zentrox
