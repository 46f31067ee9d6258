/*
 * Drives a weapon that swings as its own rigid body, jointed to both claws, and hands it between
 * held, flying and resting states. Equip parents the root and finds the other claw's mount,
 * CreateJoint frees the swing body and joins it to both, OnPurge destroys the joints, and
 * OnChangeState lets the root take over at rest. _purgedRigidBody ties these together: null while
 * held, the swing body in flight, the root's own body after landing. SetRight has to run before
 * Equip, which picks the other mount from the side stored there.
 */
#include "gadgets/kinds/gadget_twohand.h"

#include "battle/battle_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "framework/util/object_extensions.h"
#include "gadgets/gadget_mount_points.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

constexpr float HandOfs = 0.15f;           ///< from a mount point to the grip, along the hand
constexpr float STAMINADAM_RATIO = 0.45f;  ///< each arm's share of a loss
constexpr float kFullSyncGain = 40;        ///< proportional gain of the swing at full speed

}  // namespace

REGISTER_COMPONENT(GadgetTwohand);

void GadgetTwohand::ListFields(FieldList& fields) {
    GadgetSwingImpact::ListFields(fields);
    fields.Add("_swingBody", _swingBody);
    fields.Add("_gripSlide", _gripSlide);
    fields.Add("_safeCollider", _safeCollider);
    fields.Add("_battleColliders", _battleColliders);
    fields.Add("_acceleration", _acceleration);
}

// Needs at least two joints on the swing body, as at() throws otherwise. Their settings become the
// template from which Grip rebuilds joints that OnPurge destroyed; autoConnectedAnchor goes off
// first, so that the template carries it and the anchor Grip computes stands.
void GadgetTwohand::OnCreate() {
    const std::vector<Ref<Joint>> placed = _swingBody->GetComponents<Joint>();
    for (int index = 0; index < kJointCount; ++index) {
        _joints[index] = placed.at(index);
        _joints[index]->Edit().autoConnectedAnchor = false;
        jointFileld[index] = _joints[index]->settings();
    }
    _swingBody->SetDetectionMode(swingCollisionDetectionMode());
    _swingBody->SetKinematic(!BattleManager::isExists());
    _swingBody->SetMass(realMass());
    _swingSyncer.rotationPDI = {kFullSyncGain, 0.1f, 0.1f};

    const Transform& swing = _swingBody->transform();
    // The default local pose and the root's offset come from one placement, before OnStart may
    // tilt the swing body. ResetPosFromSwing relies on that match to leave the weapon where it
    // lay.
    _defaultSwing.Set(swing);
    _swingToGadetPos = swing.PointToLocal(transform().position());
    _swingToGadgetRot = swing.rotation().inverse() * transform().rotation();
    GadgetSwingImpact::OnCreate();
}

void GadgetTwohand::OnStart() {
    GadgetSwingImpact::OnStart();
    _attackRigidBody = _swingBody;

    const Vector3 blade = tipPosition() - transform().position();
    // With the stage between root and tip, the weapon is turned halfway to upright: a level blade,
    // 90 degrees from up, is raised by 45.
    if (Physics::Raycast(transform().position(), blade, blade.magnitude(), Layer::MaskOf(Layer::kStage))) {
        Transform& swing = _swingBody->transform();
        swing.SetRotation(Slerp(Quaternion::identity, Quaternion::FromTo(blade, Vector3::up), 0.5f) * swing.rotation());
    }
}

void GadgetTwohand::OnStep() {
    GadgetSwingImpact::OnStep();
    _secondGrip.Step();
    // Weapon, claws and arms make a loop whose every other joint is projected: held by the solver alone, the second
    // grip took up all of the loop's stretch, and a blast that carried the claws apart opened it by the whole handle.
    // Once the claw has come to the handle, the grip closes the loop and the first arm's joints share that stretch.
    if (const Ref<Joint>& second = _joints[1]; second && !_secondGrip.isGliding() && !second->settings().closesChain) {
        second->Edit().closesChain = true;
    }
    // Feeds the spin back along its own axis: at the default 15, a spin of 2 yields an
    // acceleration of 30. A still body gains nothing, so the arms have to start the swing.
    _swingAccel = isSwinging() ? _swingBody->angularVelocity() * _acceleration : Vector3::zero;
    if (IsNonZero(_swingAccel)) {
        _swingBody->AddTorque(_swingAccel, Push::Acceleration);
    }
    if (_swingBody->frozenAxes() == FrozenAxes::All && !isEquiped()) {
        _defaultSwing.Get(_swingBody->transform());
    }
}

bool GadgetTwohand::isSwinging() const {
    const bool isDown = parentArm() && parentArm()->crearureBody()->isLoserCounting();
    return _input && _joints[0] && isLocal() && !isDown && !isGuardig() &&
           (_input->IsPunching(0) || _input->IsPunching(1));
}

void GadgetTwohand::SetRight(int right, bool reverse) {
    _right = right;
    _handOfs = right ^ static_cast<int>(reverse);
}

void GadgetTwohand::CalcEquipPos(Ref<Transform> /*parent*/, eHandType handType) {
    _handType = handType;
    _equipLocalRot = Quaternion::Euler(0, IsGripReversed(handType) ? 0 : 180, 0);
}

void GadgetTwohand::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    CalcEquipPos(parent, handType);
    SetMassRatio(1);
    // Clearing _purgedRigidBody makes mainRigidbody() answer with the swing body again. A landed
    // weapon has a second body on its root, which has to go before the root rides on the hand.
    if (const Ref<RigidBody> loose = std::exchange(_purgedRigidBody, nullptr); loose && loose == _swingBody) {
        // Taken before it came to rest, so the root is still where it left the last hand.
        ResetPosFromSwing();
    } else {
        DestroyNow(loose);
    }
    SafeCollider(false);

    transform().SetParent(parent);
    SetState(eSTATE::Equiped);
    _teamId.Set(team);
    SetLayer(team == eTEAM_ID::P0 ? Layer::kP0Gadget : Layer::kP1Gadget);
    _equipRigidbody.Set(parent->GetComponentInParent<RigidBody>());
    anotherParent =
        parent->GetComponentInParent<GadgetMountPoints>()->GetMountPoint(1 - _right, eGadgetCategory::Sword);
    MoveToEquipPos(lerp);
}

void GadgetTwohand::CreateJoint() {
    // On show there are no arms to swing it: it stays a frozen part of the hand.
    if (!equipRigidbody()) {
        return;
    }
    SetSwingFreeze(false);
    _swingBody->SetDrag(0);

    float spread = 0;
    if (const Ref<PhysicsRotationSyncerArm> arm = parentArm()) {
        spread = arm->Param()->parametor()._twoHandExpand;
        arm->massDirty = true;
    }
    if (HasFlag(eGadgetFlags::FixedOwner)) {
        _swingBody->SetDetectionMode(DetectionMode::Discrete);
    }

    // The grips slide in opposite directions along x: a spread of 0.5 with slides of 0.2 and 0.3
    // shifts the first anchor by 0.1 and the second by -0.15.
    Grip(0, *transform().parent(), spread * _gripSlide[0]);
    Grip(1, *anotherParent, -spread * _gripSlide[1]);
    _parentArmAnother = anotherParent->GetComponentInParent<PhysicsRotationSyncerArm>();
    _input = equipRigidbody()->GetComponentInParent<InputBase>();
}

void GadgetTwohand::Grip(int index, Transform& mount, float slide) {
    Ref<Joint>& joint = _joints[index];
    if (!joint) {
        joint = _swingBody->object().AddComponent<SixAxisJoint>();
    }
    JointSettings& grip = joint->Edit();
    // Copying the whole template before adding the slide keeps repeated grips from adding up, and
    // puts closesChain, which OnStep may have set, back to its template value.
    grip = jointFileld[index];
    grip.anchor.x += slide;
    // In the frame of the mount's parent: a mount at z 0.2 puts the grip at z 0.35.
    grip.connectedAnchor = mount.localPosition() + Vector3::forward * HandOfs;
    joint->SetConnectedBody(mount.GetComponentInParent<RigidBody>());
    if (index == 1) {
        // The other claw may be anywhere as the weapon is taken up: it is drawn to the handle.
        _secondGrip.Begin(*joint, true, joint->settings().connectedAnchor);
    }
}

// A release can come during the glide to the hand, when the swing body may still be frozen and has
// to be freed to fly. isEquiped() is asked before SetState changes the state.
bool GadgetTwohand::OnPurge(bool throwing) {
    for (const Ref<Joint>& joint : _joints) {
        DestroyNow(joint);
    }
    if (_lerpPosition) {
        StopLerpPosition(false);
        SetSwingFreeze(false);
    }
    if (isEquiped()) {
        _purgedRigidBody = _swingBody;
    }
    SetState(equipRigidbody() ? eSTATE::Purged : eSTATE::Idle);
    PurgeCommon(throwing);

    _parentArmAnother = nullptr;
    anotherParent = nullptr;
    return true;
}

void GadgetTwohand::OnChangeState(eSTATE state) {
    GadgetSwingImpact::OnChangeState(state);
    if (state != eSTATE::Idle) {
        return;
    }
    // Taken only while the swing body is still the loose one. The root moves to the resting place
    // first, so that the body added to it starts there.
    if (_purgedRigidBody == _swingBody) {
        ResetPosFromSwing();
        _purgedRigidBody = AddComponentIfNot<RigidBody>(object());
        _purgedRigidBody->SetDrag(0);
        _purgedRigidBody->SetInterpolate(true);
        _purgedRigidBody->SetMass(realMass());
    }
    SafeCollider(true);
}

// Reads the root's pose before the freeze, which resets the swing body's local pose and would lose
// where it landed. With the root at (0, -1, 0) in its space, an unrotated, unscaled swing body at
// (5, 2, 0) puts the root at (5, 1, 0).
void GadgetTwohand::ResetPosFromSwing() {
    const Transform& swing = _swingBody->transform();
    transform().SetPose(swing.PointToWorld(_swingToGadetPos), swing.rotation() * _swingToGadgetRot);
    SetSwingFreeze(true);
}

// Holds the body by its axes and not by kinematic mode, which goes off either way, even if
// OnCreate had set it outside a battle.
void GadgetTwohand::SetSwingFreeze(bool frozen) {
    _swingBody->SetInterpolate(!frozen);
    if (frozen) {
        _defaultSwing.Get(_swingBody->transform());
    }
    _swingBody->SetFrozenAxes(frozen ? FrozenAxes::All : FrozenAxes::None);
    _swingBody->SetKinematic(false);
}

void GadgetTwohand::SafeCollider(bool on) const {
    if (_safeCollider) {
        _safeCollider->SetActive(on);
    }
    for (const Ref<Collider>& collider : _battleColliders) {
        collider->SetEnabled(!on);
    }
}

void GadgetTwohand::SetKinematic(bool kinematic) {
    GadgetSwingImpact::SetKinematic(kinematic);
    if (kinematic && !isEquiped()) {
        SetSwingFreeze(true);
    }
}

void GadgetTwohand::SetMassRatio(float ratio) {
    if (std::exchange(_prevMassRatio, ratio) != ratio) {
        _swingBody->SetMass(realMass() * ratio);
    }
}

bool GadgetTwohand::isGuardig() const {
    return parentArm() && (parentArm()->isGuarding() || (_parentArmAnother && _parentArmAnother->isGuarding()));
}

// A loss of 100 passes 45 to the base and 45 to the other arm, or 22.5 to the latter while
// guarding.
void GadgetTwohand::StaminaDamage(float damage) {
    const float share = damage * STAMINADAM_RATIO;
    GadgetSwingImpact::StaminaDamage(share);
    if (share > 0 && _parentArmAnother) {
        _parentArmAnother->StaminaDamage(isGuardig() ? share / 2 : share, {.fromOther = true, .ignoreMul = true});
    }
}

void GadgetTwohand::HalfRecovFrame() const {
    for (const Ref<PhysicsRotationSyncerArm>& arm : {parentArm(), _parentArmAnother}) {
        if (arm) {
            arm->HalfRecovFrame();
        }
    }
}

// Goes on after one arm has taken the hit, so that the other arm's OnCollision sees it too.
bool GadgetTwohand::HitToParentArm(const Collision& collision, bool stay, Ref<Gadget> gadget) {
    bool isTaken = false;
    for (const Ref<PhysicsRotationSyncerArm>& arm : {parentArm(), _parentArmAnother}) {
        if (arm && arm->OnCollision(collision, stay, gadget)) {
            isTaken = true;
        }
    }
    return isTaken;
}

bool GadgetTwohand::IsAttackCollider(const Collider& collider) const {
    return (isThrowing() && _safeCollider == &collider.object()) || GadgetSwingImpact::IsAttackCollider(collider);
}

float GadgetTwohand::GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody) {
    const float speed = std::max(GadgetSwingImpact::GetCustomAttackSpeed(body, relativeVelocity, damagedBody),
                                 relativeVelocity.magnitude());
    const bool hasSnapArms = parentArm() && parentArm()->crearureBody()->creatureType() == eCreatureType::Mantis;
    return hasSnapArms ? speed / 2 : speed;
}

// For others only the height changes, and only upward: a position at 2 with the look point at 6
// gives 4, while a look point at 0 leaves it at 2.
void GadgetTwohand::ModifyLookPosition(Vector3& position, float& /*additiveZ*/, bool mine) const {
    constexpr float kGreatestShift = 0.7f;  // of the reach
    const Vector3 midway = (lookPoint() + position) / 2;
    if (mine) {
        position = Math::VectorClamp(midway, position, kGreatestShift * Range());
    } else {
        position.y = std::max(position.y, midway.y);
    }
}

bool GadgetTwohand::needUpdateSerialize() const {
    return isEquiped() || (state() == eSTATE::Idle && _purgedRigidBody && !_purgedRigidBody->isSleeping());
}

// OnDeserialize has to read in this same order: swing state, acceleration, then the base's data.
bool GadgetTwohand::OnSerialize(MessageWriter& writer) {
    _swingSyncer.WriteOnSerialize(writer, *_swingBody);
    writer.WriteVector3(_swingAccel);
    return GadgetSwingImpact::OnSerialize(writer);
}

void GadgetTwohand::OnDeserialize(MessageReader& reader) {
    _swingSyncer.OnDeserialize(reader);
    _swingAccel = reader.ReadBoundedVector3();
    GadgetSwingImpact::OnDeserialize(reader);
}

void GadgetTwohand::FixedUpdateOnNetwork() {
    constexpr float kRestingSyncGain = 10;
    constexpr float kFullSwing = 100;  ///< units a second squared
    // A harder swing is corrected more stiffly: an acceleration of 0 gives a gain of 10, 50 gives
    // 25, and 100 gives 40.
    _swingSyncer.rotationPDI.x = Lerp(kRestingSyncGain, kFullSyncGain, _swingAccel.magnitude() / kFullSwing);

    const bool isLoose = state() == eSTATE::Idle || (state() == eSTATE::Purged && !isThrowing() && !throwHit);
    if (isEquiped()) {
        _swingSyncer.Sync(*_swingBody);
    } else if (isLoose && _purgedRigidBody) {
        _syncer.Sync(*_purgedRigidBody);
    }
}

}  // namespace zentrox
