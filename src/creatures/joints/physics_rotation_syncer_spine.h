#pragma once

#include "creatures/joints/physics_rotation_syncer_simple.h"

namespace zentrox {

/// A chain that can be twisted on top of the pose of its targets.
class PhysicsRotationSyncerSpine : public PhysicsRotationSyncerSimple {
public:
    /// Turns a target from the pose that it was built in.
    void SetTargetRotAdd(const Quaternion& rotation, int index);
    /// Turns a link beyond its target.
    void SetAdiitiveRot(const Quaternion& rotation, int index) { _additiveRots.at(index) = rotation; }

protected:
    void OnCreate() override;
    Quaternion BodySyncJointDrive(int link, const Quaternion& target, const Quaternion& parent) const override;

private:
    std::vector<Quaternion> _additiveRots;
    std::vector<Quaternion> _defaultTargetRot;
};

/// Holds the chains of a spine or tail, whose parts pass through each other.
class SpinePhysics : public Component {
public:
    void SetSyncMode(SyncMode mode);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    Ref<RigidBody> _rootRigid;
    Ref<Transform> _syncTargetRoot;
    std::vector<Ref<PhysicsRotationSyncerSimple>> _syncers;
    std::vector<std::vector<Ref<Transform>>> _parts;
};

}  // namespace zentrox
