/*
 * Makes a chain of rigid bodies copy the rotations of a list of target transforms. Creation checks
 * the lists, gathers the colliders and records how each link sits on its parent; the start then
 * readies the joints. From there each step either counts down a sleep or lets the IK solver pose
 * the targets and steers the driven links, by joint drive or by torque according to their mode.
 * With physics following off, the late frame poses the targets and makes the bodies kinematic
 * instead. The transforms for show are turned last, in the late frame.
 */
#include "creatures/joints/physics_rotation_syncer_simple.h"

#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/animation/ik_chain.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "framework/physics/physics_util.h"
#include "framework/util/object_extensions.h"

namespace zentrox {

REGISTER_COMPONENT(PhysicsRotationSyncerSimple);

void PhysicsRotationSyncerSimple::ListFields(FieldList& fields) {
    RigidBodies::ListFields(fields);
    fields.Add("_targets", _targets);
    fields.Add("_targetsJointParent", _targetsJointParent);
    fields.Add("_body", _body);
    fields.Add("syncMode", _syncMode);
    fields.Add("_gravityMode", _gravityMode);
    fields.Add("_syncPower", _syncPower);
    fields.Add("_defaultTorqueMode", _defaultTorqueMode);
    fields.Add("_defaultTorqueMultiply", _defaultTorqueMultiply);
    fields.Add("_defaultJointDumperMultiply", _defaultJointDumperMultiply);
    fields.Add("defaultSolverIterations", _defaultSolverIterations);
    fields.Add("_endPositionSyncAccel", _endPositionSyncAccel);
    fields.Add("_rootAncherMove", _rootAncherMove);
    fields.Add("_perfectSyncMode", _perfectSyncMode);
    fields.Add("_perfectSyncTarget", _perfectSyncTarget);
    fields.Add("_perfectSyncBody", _perfectSyncBody);
}

void PhysicsRotationSyncerSimple::OnCreate() {
    // Targets and bodies are paired by index, so bodies may outnumber targets but not the reverse.
    // Later code also takes the last body without asking whether there is one.
    if (_bodies.empty() || _targets.size() > _bodies.size() || _perfectSyncTarget.size() > _perfectSyncBody.size()) {
        throw DataError("a chain needs a body for each of its targets");
    }
    SetSyncMode(_syncMode);
    if (!_body) {
        _body = GetComponentInParent<CreatureBody>();
    }
    if (!_targets.empty()) {
        _solver = _targets.front()->GetComponentInParent<IkChain>();
    }

    for (const Ref<RigidBody>& body : _bodies) {
        const bool isEnd = body == _bodies.back();
        body->SetUseGravity(_gravityMode == GravityMode::All || (_gravityMode == GravityMode::EndOnly && isEnd));
        body->SetDetectionMode(DetectionMode::Discrete);
        body->SetSolverIterations(_defaultSolverIterations);
        body->SetSolverVelocityIterations(1);
    }
    CollectColliders();
    ReadJoints();
    _jointDumper = BattleParam::jointDumper;
}

void PhysicsRotationSyncerSimple::CollectColliders() {
    for (const Ref<RigidBody>& body : _bodies) {
        // Links are usually nested, so the first one holds them all.
        for (const Ref<Collider>& collider : body->GetComponentsInChildren<Collider>()) {
            // The search keeps each collider once. Both lists grow together, so an index means the
            // same collider in each.
            if (std::ranges::find(_colliders, collider) == _colliders.end()) {
                _colliders.push_back(collider);
                _collidersLayerCache.push_back(collider->object().layer());
            }
        }
    }
    PhysicsUtil::IgnoreColliderEarch(_colliders);

    // The end link's own materials are kept for `SetEndPhysicsMaterial` to restore.
    _lastcolliders = _bodies.back()->GetComponentsInChildren<Collider>();
    for (const Ref<Collider>& collider : _lastcolliders) {
        _backUpPhysicsMaterials.push_back(collider->material());
    }
}

void PhysicsRotationSyncerSimple::ReadJoints() {
    for (int link = 0; link < linkCount(); ++link) {
        const Ref<Joint> joint = _bodies[link]->GetComponent<Joint>();
        const Ref<RigidBody> parent = joint ? joint->connectedBody() : nullptr;
        const TorqueMode wanted = GetTorqueMode(link);

        _joints.push_back(joint);
        // A joint mode needs a joint with a connected body; a link without one falls back to
        // `Accel`. `UpdateJoints` and `FollowByJoint` rely on this and use the joint of a driven
        // link unchecked.
        _torqueMode.push_back(wanted >= TorqueMode::JointDrive && !parent ? TorqueMode::Accel : wanted);
        // This is the link's rotation in its parent's frame at creation, so the pose at that
        // moment becomes the rest pose. About one axis, a parent at 30 degrees and a link at 50
        // give 20.
        _defaultJointRot.push_back(parent ? parent->transform().rotation().inverse() *
                                                _bodies[link]->transform().rotation()
                                          : Quaternion::identity);
    }
}

void PhysicsRotationSyncerSimple::Start() {
    if (std::exchange(_started, true)) {
        return;
    }
    OnChainStart();
    for (const Ref<Collider>& collider : _colliders) {
        collider->SetEnabled(true);
    }
    for (const Ref<Joint>& joint : _joints) {
        if (joint) {
            joint->Edit().projectionMode = JointProjection::PositionAndRotation;
            joint->Edit().collideWithConnected = false;
            joint->Edit().autoConnectedAnchor = false;
        }
    }
    // If the springs were already written, perhaps with another factor, they are kept rather than
    // reset to full strength.
    if (!_jointSetuped) {
        UpdateJoints(1);
    }
    OnTimeScaleChange();
}

void PhysicsRotationSyncerSimple::OnChainStart() {
    if (!_targetsJointParent && _body) {
        _targetsJointParent = _body->transform();
    }
    for (int link = 0; link < linkCount(); ++link) {
        if (IsJointDriven(link)) {
            JointSettings& joint = _joints[link]->Edit();
            // With the force limit lifted, the spring and damper alone decide how hard the drive
            // pulls.
            joint.angularXDrive.maxForce = joint.angularYZDrive.maxForce = kUnlimitedForce;
            joint.angularXDrive.damper = joint.angularYZDrive.damper = _jointDumper * GetJointDumperMultiply(link);
        }
    }
}

float PhysicsRotationSyncerSimple::syncJointSpring() const { return BattleParam::syncJointSpring; }

float PhysicsRotationSyncerSimple::syncTorque() const { return BattleParam::syncForceTorque; }

void PhysicsRotationSyncerSimple::UpdateJoints(float factor) {
    _jointSetuped = true;
    // The factor scales the spring only; the damper keeps its full value, so a weakened chain is
    // still damped.
    const float spring = syncJointSpring() * factor;
    for (int link = 0; link < linkCount(); ++link) {
        if (IsJointDriven(link)) {
            JointSettings& joint = _joints[link]->Edit();
            joint.angularXDrive.spring = joint.angularYZDrive.spring = spring * GetTorqueMultiply(link);
            joint.angularXDrive.damper = joint.angularYZDrive.damper = _jointDumper * GetJointDumperMultiply(link);
        }
    }
}

void PhysicsRotationSyncerSimple::OnTimeScaleChange() {
    for (const Ref<RigidBody>& body : _bodies) {
        body->SetInterpolate(true);
    }
}

void PhysicsRotationSyncerSimple::SetSyncMode(SyncMode mode) {
    _syncMode = mode;
    // `Physics` takes effect only if a battle exists at the moment of this call; a battle that
    // begins later changes nothing until the mode is set again.
    _physicsSync = mode == SyncMode::ForcePhysics || (mode == SyncMode::Physics && BattleManager::isExists());
}

void PhysicsRotationSyncerSimple::Step() {
    if (!_physicsSync) {
        return;
    }
    // A sleep of 2 skips two steps and follows again on the third. It isn't counted down while
    // physics following is off.
    if (_sleep > 0) {
        --_sleep;
    } else {
        Sync();
    }
}

void PhysicsRotationSyncerSimple::PoseTargets() {
    if (_solver) {
        _solver->Solve();
    }
}

void PhysicsRotationSyncerSimple::Sync() {
    // The solver must run first, since everything below reads the targets' poses.
    PoseTargets();
    // Moving the anchor carries the chain's root along with the first target, whose position is
    // given in the frame of `_targetsJointParent`.
    if (_rootAncherMove && _joints.front()) {
        _joints.front()->Edit().connectedAnchor = _targetsJointParent->PointToLocal(_targets.front()->position());
    }

    const int drivenCount = drivenLinkCount();
    for (int link = 0; link < drivenCount; ++link) {
        RigidBody& body = *_bodies[link];
        // `CopyTargets` leaves bodies kinematic. They are released here with their velocities
        // cleared, so that following starts from rest.
        if (body.isKinematic() && !isKinematic()) {
            body.SetKinematic(false);
            body.SetVelocity({});
            body.SetAngularVelocity({});
        }
        if (IsJointDriven(link)) {
            FollowByJoint(link);
        } else {
            FollowByTorque(link);
        }
    }
}

void PhysicsRotationSyncerSimple::FollowByTorque(int link) {
    RigidBody& body = *_bodies[link];
    // This is the turn in world space that still separates the body from its target.
    const Quaternion turn = _targets[link]->rotation() * body.rotation().inverse();
    const Vector3 error = AbsPower(NormalizedAngles(turn.eulerAngles()), _syncPower);
    // The error acts as the wanted angular velocity, and the present one is taken off it, which
    // brakes the link as it closes in. On one axis, an error of 10, a power of 1, a velocity of 4
    // and a gain of 2 give 12.
    const Vector3 torque = (error - body.angularVelocity()) * syncTorque();
    if (_torqueMode[link] == TorqueMode::Accel) {
        body.AddTorque(torque, Push::Acceleration);
    } else {
        // Outside `Accel` the torque is multiplied by the mass, so heavier links are pushed
        // harder.
        body.AddTorque(torque * body.mass());
    }
}

void PhysicsRotationSyncerSimple::FollowByJoint(int link) {
    Joint& joint = *_joints[link];
    const Quaternion target = _targets[link]->rotation();
    // The frame is the previous link's target, not its body, so the link takes its animated bend
    // even while its parent lags behind.
    const Ref<Transform> parent = link > 0 ? _targets[link - 1] : _targetsJointParent;
    Quaternion drive =
        BodySyncJointDrive(link, target, (parent ? *parent : joint.connectedBody()->transform()).rotation());

    // In this mode the drive is blended with one measured from the real parent, which aims at the
    // target's rotation in the world. By default the weight is the cosine between the link's
    // forward and the target's: at 60 degrees off it is 0.5, an even mix, and from 90 degrees on
    // only the real parent counts.
    if (_torqueMode[link] == TorqueMode::JointDriveWorld) {
        const Quaternion fromRealParent = BodySyncJointDrive(link, target, joint.connectedBody()->rotation());
        const float alignment = Dot(_bodies[link]->rotation() * Vector3::forward, target * Vector3::forward);
        drive = Slerp(fromRealParent, drive, TargetFrameWeight(Clamp01(alignment)));
    }
    joint.Edit().targetRotation = drive;
}

Quaternion PhysicsRotationSyncerSimple::BodySyncJointDrive(int link, const Quaternion& target,
                                                           const Quaternion& parent) const {
    // The result is the inverse of the turn beyond the rest pose, and the identity when the target
    // is exactly at rest. About one axis, a parent at 30, a rest of 20 and a target of 70 give -70
    // + 30 + 20 = -20.
    return target.inverse() * parent * _defaultJointRot[link];
}

void PhysicsRotationSyncerSimple::LateFrame() {
    if (!_physicsSync) {
        CopyTargets();
    }
    for (size_t index = 0; index < _perfectSyncTarget.size(); ++index) {
        if (_perfectSyncMode == PerfectSyncMode::World) {
            _perfectSyncBody[index]->SetRotation(_perfectSyncTarget[index]->rotation());
        } else if (_perfectSyncMode == PerfectSyncMode::Local) {
            _perfectSyncBody[index]->SetLocalRotation(_perfectSyncTarget[index]->localRotation());
        }
    }
}

void PhysicsRotationSyncerSimple::CopyTargets() {
    PoseTargets();
    for (size_t link = 0; link < _targets.size(); ++link) {
        _bodies[link]->SetKinematic(true);
        // `Freeze` makes the bodies kinematic but leaves them where they are. Bodies beyond the
        // last target aren't touched in any mode.
        if (_syncMode != SyncMode::Freeze) {
            _bodies[link]->transform().SetPose(_targets[link]->position(), _targets[link]->rotation());
        }
    }
}

void PhysicsRotationSyncerSimple::SetLayer(int layer) {
    SetLayerRecursively(object(), layer);
    for (const Ref<RigidBody>& body : _bodies) {
        SetLayerRecursively(body->object(), layer);
    }
    // The remembered layers change too; otherwise `SetActiveColliders` would later bring back the
    // old ones.
    std::ranges::fill(_collidersLayerCache, layer);
}

void PhysicsRotationSyncerSimple::SetActiveColliders(bool active) {
    for (size_t index = 0; index < _colliders.size(); ++index) {
        _colliders[index]->object().SetLayer(active ? _collidersLayerCache[index] : Layer::kParked);
    }
}

void PhysicsRotationSyncerSimple::IgnoreColliders(std::span<const Ref<Collider>> colliders, bool ignore) {
    for (const Ref<Collider>& own : _colliders) {
        for (const Ref<Collider>& other : colliders) {
            if (own && other) {
                own->Ignore(*other, ignore);
            }
        }
    }
}

void PhysicsRotationSyncerSimple::SetEndPhysicsMaterial(const std::optional<PhysicsMaterial>& material) {
    for (size_t index = 0; index < _lastcolliders.size(); ++index) {
        _lastcolliders[index]->SetMaterial(material.value_or(_backUpPhysicsMaterials[index]));
    }
}

float PhysicsRotationSyncerSimple::chainLength() const {
    // Zero means not measured yet. The first result above zero is kept, so later movement of the
    // targets doesn't alter it.
    if (_chainLength == 0 && !_targets.empty()) {
        // The sum starts at the first transform for show if there is one, which adds its gap to
        // the first target. Targets at 0, 2 and 5 on a line give 0 + 2 + 3 = 5; with such a
        // transform at -1 the result is 6.
        Vector3 previous = (_perfectSyncTarget.empty() ? _targets : _perfectSyncTarget).front()->position();
        for (const Ref<Transform>& target : _targets) {
            _chainLength += Distance(std::exchange(previous, target->position()), target->position());
        }
    }
    return _chainLength;
}

float PhysicsRotationSyncerSimple::GetLength(const Vector3& center, const Quaternion& inverseRotation) const {
    // The offset to the first target is turned into the creature's frame, where z points ahead,
    // and the chain is counted as fully stretched: a first target 1.5 ahead and a length of 4 give
    // 5.5.
    return (inverseRotation * (_targets.front()->position() - center)).z + chainLength();
}

Ref<IkChain> PhysicsRotationSyncerSimple::GetIkSolver() const {
    // The solver is looked up afresh and a disabled one is reported as none, whereas `PoseTargets`
    // uses the one found at creation without asking whether it is enabled.
    const Ref<IkChain> solver = _targets.empty() ? nullptr : _targets.front()->GetComponentInParent<IkChain>();
    return solver && solver->enabled() ? solver : nullptr;
}

}  // namespace zentrox
