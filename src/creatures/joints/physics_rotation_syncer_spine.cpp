/*
 * Twists a chain in two separate ways: by turning the target transforms away from their stored
 * rotations, or by adding a turn inside the joint drive that leaves the targets alone.
 * SpinePhysics passes one sync mode on to its chains.
 */
#include "creatures/joints/physics_rotation_syncer_spine.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/physics/physics_util.h"

namespace zentrox {

REGISTER_COMPONENT(PhysicsRotationSyncerSpine);
REGISTER_COMPONENT(SpinePhysics);

void PhysicsRotationSyncerSpine::OnCreate() {
    PhysicsRotationSyncerSimple::OnCreate();
    _additiveRots.resize(_targets.size());
    for (const Ref<Transform>& target : _targets) {
        _defaultTargetRot.push_back(target->localRotation());
    }
}

void PhysicsRotationSyncerSpine::SetTargetRotAdd(const Quaternion& rotation, int index) {
    // Starts from the stored rotation, so calls replace one another: 10 degrees and then 20 about
    // one axis gives 20.
    _targets.at(index)->SetLocalRotation(rotation * _defaultTargetRot.at(index));
}

Quaternion PhysicsRotationSyncerSpine::BodySyncJointDrive(int link, const Quaternion& target,
                                                          const Quaternion& parent) const {
    return PhysicsRotationSyncerSimple::BodySyncJointDrive(link, target * _additiveRots[link], parent);
}

void SpinePhysics::ListFields(FieldList& fields) {
    fields.Add("_rootRigid", _rootRigid);
    fields.Add("_syncTargetRoot", _syncTargetRoot);
    fields.Add("_syncers", _syncers);
    fields.Add("_parts", _parts);
}

// Covers the child colliders present at creation; later ones are not in this list.
void SpinePhysics::OnCreate() { PhysicsUtil::IgnoreColliderEarch(GetComponentsInChildren<Collider>()); }

void SpinePhysics::SetSyncMode(SyncMode mode) {
    for (const Ref<PhysicsRotationSyncerSimple>& syncer : _syncers) {
        syncer->SetSyncMode(mode);
    }
}

}  // namespace zentrox
