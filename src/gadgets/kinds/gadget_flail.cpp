/*
 * Carries two weapons whose ball hangs on a chain, the second built on the first. While one is
 * held and its arm punches, the local side pushes the ball along a computed swing direction. Once
 * it is let go, the shuriken module has first say in the physics step, and the base flight code
 * runs only if the module reports no spin. The ball's position also travels over the network,
 * ahead of the base gadget's own data.
 */
#include "gadgets/kinds/gadget_flail.h"

#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_colliders.h"
#include "framework/physics/layer_util.h"
#include "gadgets/chains/spline_chain_long.h"
#include "input/input_base.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetNunchaku);
REGISTER_COMPONENT(GadgetFlail);

void GadgetNunchaku::ListFields(FieldList& fields) {
    GadgetFlailBase::ListFields(fields);
    fields.Add("_spline", _spline);
    fields.Add("_shuriken", _shuriken);
    fields.Add("_ball", _ball);
}

void GadgetNunchaku::OnCreate() {
    GadgetFlailBase::OnCreate();
    _shuriken.Setup(this);
}

void GadgetNunchaku::CreateJoint() {
    GadgetFlailBase::CreateJoint();
    // Set after the base call, so that the ball has the last word on which body attacks.
    _attackRigidBody = _ball;
}

bool GadgetNunchaku::OnPurge(bool throwing) {
    if (!GadgetFlailBase::OnPurge(throwing)) {
        // The module hears of a release only once the base has accepted it.
        return false;
    }
    _shuriken.OnPurge();
    return true;
}

void GadgetNunchaku::FixedUpdateOnPurged() {
    if (!_shuriken.FixedUpdateOnPurged()) {
        GadgetFlailBase::FixedUpdateOnPurged();
    }
}

Ref<SceneObject> GadgetNunchaku::CollisionContactCluster(Ref<SceneObject> part) const {
    // Contacts on different chain links all answer with link 0's object, so links 2 and 5 fall
    // into one cluster. A part that is no link has a negative index and stands for itself.
    return _spline->GetRigidbodyIndex(part->GetComponent<RigidBody>()) < 0 ? part : _spline->GetRigidbody(0)->object();
}

void GadgetFlail::ListFields(FieldList& fields) {
    GadgetNunchaku::ListFields(fields);
    fields.Add("_root", _root);
    fields.Add("_ballCollider", _ballCollider);
    fields.Add("_splineChain", _splineChain);
    fields.Add("_swingAccel", _swingAccel);
}

void GadgetFlail::OnStart() {
    constexpr float kProbeHeight = 20;   ///< units
    constexpr float kProbeLength = 100;  ///< units
    GadgetNunchaku::OnStart();

    // A flail that lies on the stage rests its ball on the ground. One that a claw holds from the start, as a
    // creature's that rides a rock down, lets the ball hang from the chain where its holder is: a ball put on the
    // ground below would tear the chain apart.
    if (!isEquiped()) {
        // Starting 20 above the ball finds the surface even when the ball is sunk into the stage,
        // and leaves 80 of the ray's 100 units to search below it.
        const Vector3 above = _ball->worldCenterOfMass() + Vector3::up * kProbeHeight;
        if (const RayHit ground = Physics::Raycast(above, Vector3::down, kProbeLength, Layer::MaskOf(Layer::kStage))) {
            // The hit is lifted by the radius, so on level ground at height 0 a ball of radius 0.5
            // is set at 0.5. With no stage below, it stays where it was.
            _ball->transform().SetPosition(ground.point + Vector3::up * _ballCollider->radius());
        }
    }
    _splineChain->SetJointIteration(2);
}

void GadgetFlail::OnStep() {
    GadgetNunchaku::OnStep();
    if (const Ref<PhysicsRotationSyncerArm> arm = parentArm(); arm && arm->isPunching() && isLocal()) {
        _ball->AddForce(SwingDirection(*arm) * _swingAccel, Push::Acceleration);
    }
}

/// The ball follows the arm's swing across the chain. A creature that is twisting whirls it round itself instead.
Vector3 GadgetFlail::SwingDirection(const PhysicsRotationSyncerArm& arm) const {
    constexpr float kTaut = 0.9f;
    const Vector3 outward = (_ball->worldCenterOfMass() - mainRigidbody()->position()).normalized();
    if (!_input || _input->armRotY() <= 0) {
        // Removes the part of the arm's velocity that runs along the chain: with outward (1,0,0)
        // and velocity (3,0,4), the push points to (0,0,1). The result is normalized, so the arm's
        // speed doesn't change the strength.
        return ProjectOnPlane(arm.lastBody()->velocity(), outward).normalized();
    }
    // A slack chain is first pushed straight outwards; only above 0.9 does the sideways whirl
    // begin.
    if (_splineChain->straitRatio() <= kTaut) {
        return outward;
    }

    const CreatureBody& holder = *arm.crearureBody();
    // The sign makes the ball lead in the sense that the body already turns. With outward (0,0,1),
    // an upright normal and a positive turn, +90 gives (1,0,0).
    const float quarterTurn = holder.mainRigidbody()->angularVelocity().y > 0 ? 90 : -90;
    return Quaternion::AngleAxis(quarterTurn, holder.legController()->groundNormal()) * outward;
}

void GadgetFlail::FixedUpdateOnPurged() {
    const bool isSpinning = _shuriken.FixedUpdateOnPurged();
    // Updated in each loose step, so the chain is unlocked in the first step without spin, before
    // the base takes over.
    _splineChain->SetChainLock(isSpinning);
    if (!isSpinning) {
        GadgetNunchaku::FixedUpdateOnPurged();
    }
}

float GadgetFlail::Range() const { return GadgetNunchaku::Range() + _splineChain->length(); }

bool GadgetFlail::IsAttackCollider(const Collider& collider) const {
    // In a throw any collider counts as striking, not just those that the base accepts.
    return isThrowing() || GadgetNunchaku::IsAttackCollider(collider);
}

void GadgetFlail::ModifyLookPosition(Vector3& position, float& additiveZ, bool mine) const {
    if (mine && !_lerpPosition) {
        position = (position + tipPosition()) / 2;
    } else {
        GadgetNunchaku::ModifyLookPosition(position, additiveZ, mine);
    }
}

bool GadgetFlail::OnSerialize(MessageWriter& writer) {
    // OnDeserialize reads in this same order, so a change to one must be matched in the other.
    writer.WriteVector3(_ball->worldCenterOfMass());
    return GadgetNunchaku::OnSerialize(writer);
}

void GadgetFlail::OnDeserialize(MessageReader& reader) {
    const Vector3 ball = reader.ReadBoundedVector3();
    GadgetNunchaku::OnDeserialize(reader);
    _ballSyncer.RecordPosition({.position = ball});
}

void GadgetFlail::FixedUpdateOnNetwork() {
    _ballSyncer.Sync(*_ball);
    GadgetNunchaku::FixedUpdateOnNetwork();
}

}  // namespace zentrox
