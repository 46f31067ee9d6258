/*
 * Layers thrown weapons on one another: sharpness by collider, a throw that bounces home, a spin
 * in flight, and steady homing. OnPurge notes the thrower before the base handles the release. In
 * flight, EndSpentThrow ends a throw that has lasted a second, and OnThrowFinish turns off gravity
 * and gives one push back. The boomerang goes on accelerating towards its arm and offers itself to
 * the claw once near.
 */
#include "gadgets/kinds/gadget_javelin.h"

#include "battle/effects/particle_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "engine/physics/shape_colliders.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetMultiSharpness);
REGISTER_COMPONENT(GadgetJavelin);
REGISTER_COMPONENT(GadgetShuriken);
REGISTER_COMPONENT(GadgetBoomerang);

void GadgetMultiSharpness::ColiSharpness::ListFields(FieldList& fields) {
    fields.Add("_collision", _collision);
    fields.Add("_sharpness", _sharpness);
    fields.Add("_effect", _effect);
}

void GadgetMultiSharpness::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_effects", _effects);
}

// Gives the first record for the collider, or null. Records without a collider are passed over, so
// a null argument matches none of them. The result points into _effects and holds only while that
// vector is unchanged.
const GadgetMultiSharpness::ColiSharpness* GadgetMultiSharpness::Find(const Collider* collider) const {
    const auto found = std::ranges::find_if(_effects, [collider](const ColiSharpness& record) {
        return record._collision && record._collision.get() == collider;
    });
    return found == _effects.end() ? nullptr : &*found;
}

float GadgetMultiSharpness::GetSharpNess(const Collision& collision) const {
    // A collision without contact points falls back to the gadget's own sharpness, whatever its
    // collider.
    const ColiSharpness* record = collision.pointCount > 0 ? Find(collision.ownCollider.get()) : nullptr;
    return record ? record->_sharpness : Gadget::GetSharpNess(collision);
}

CommonEffets GadgetMultiSharpness::GetAttackEffect(bool stay, Ref<Collider> collider) const {
    const ColiSharpness* record = Find(collider.get());
    return record ? record->_effect : Gadget::GetAttackEffect(stay, collider);
}

void ThrowReturn::ListFields(FieldList& fields) { fields.Add("_throwFinishBounciness", _throwFinishBounciness); }

void ThrowReturn::OnPurge(const Gadget& gadget, bool throwing) {
    // A drop, or a throw without an arm, clears the claw, and then neither CanCatch nor Bounce can
    // succeed.
    _prevScissor = throwing && gadget.parentArm() ? gadget.parentArm()->scissor : nullptr;
}

bool ThrowReturn::CanCatch(const Gadget& gadget, Ref<AttackSensorScissor> claw) const {
    // The test for a null claw matters: after a drop _prevScissor is null too, and the two would
    // compare equal.
    return gadget.state() == Gadget::eSTATE::Purged && !gadget.isThrowing() && claw && claw == _prevScissor;
}

bool ThrowReturn::Bounce(Gadget& gadget) const {
    const Ref<RigidBody> body = gadget.purgedRigidBody();
    const Ref<PhysicsRotationSyncerArm> arm = _prevScissor ? _prevScissor->myArm() : nullptr;
    const Ref<RigidBody> claw = arm ? arm->lastBody() : nullptr;
    if (!body || !claw) {
        return false;
    }
    const Vector3 home = (claw->position() - gadget.position()).normalized();
    const float b = _throwFinishBounciness;
    // The new velocity is (1 - b) times the old plus b times the homeward one. At b = 1 the old
    // flight is cancelled entirely. At b = 0.5, flying away at 10 with a least throw speed of 20,
    // the weapon comes home at -5 + 10 = 5.
    body->AddForce(home * gadget.minimumThrowVelocity() * b - body->velocity() * b, Push::VelocityChange);
    return true;
}

void GadgetJavelin::ListFields(FieldList& fields) {
    GadgetMultiSharpness::ListFields(fields);
    fields.Add("throwModule", throwModule);
    fields.Add("_throwingEmitter", _throwingEmitter);
    _return.ListFields(fields);
}

void GadgetJavelin::OnCreate() {
    throwModule.Setup(this);
    GadgetMultiSharpness::OnCreate();
    if (_throwingEmitter) {
        _throwingEmitter->Stop(true);
    }
}

float GadgetJavelin::Range() const {
    float range = GadgetMultiSharpness::Range();
    // Goes with ModifyAiPurge, which refuses to throw at zero bounciness: the reach is then not
    // adjusted for a throw either.
    if (_return.bounciness() != 0) {
        throwModule.GetRange(range);
    }
    return range;
}

bool GadgetJavelin::CanEquip(Ref<AttackSensorScissor> claw) const {
    return _return.CanCatch(*this, claw) || GadgetMultiSharpness::CanEquip(claw);
}

bool GadgetJavelin::OnPurge(bool throwing) {
    // Reads parentArm, so it comes before the base processes the release.
    _return.OnPurge(*this, throwing);
    if (throwing && _throwingEmitter) {
        _throwingEmitter->Play();
    }
    return GadgetMultiSharpness::OnPurge(throwing);
}

void GadgetJavelin::OnChangeState(eSTATE state) {
    if (state != eSTATE::Purged && _throwingEmitter) {
        _throwingEmitter->Stop();
    }
    GadgetMultiSharpness::OnChangeState(state);
}

bool GadgetJavelin::ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) {
    if (_return.bounciness() == 0 || !ai) {
        return false;
    }
    // Twice its own reach, not the reach that the module stretches to lure the arm into striking from afar: against
    // that, no enemy would ever stand far enough off.
    return throwModule.ModifyAiPurge(throwing, ai, ai->transform().forward(), 2 * GadgetMultiSharpness::Range());
}

void GadgetJavelin::FixedUpdateOnPurged() {
    GadgetMultiSharpness::FixedUpdateOnPurged();
    EndSpentThrow();
}

void GadgetJavelin::EndSpentThrow() {
    constexpr float kFlightSeconds = 1;  // as long as a throw flies straight
    // Once the throw is over isThrowing is false, so later steps pass by. A throw at 0.98 seconds
    // flies on; one at 1 second ends.
    if (state() == eSTATE::Purged && isThrowing() && stateTime() >= kFlightSeconds) {
        EndThrow();
    }
}

void GadgetJavelin::OnThrowFinish() {
    const Ref<RigidBody> body = purgedRigidBody();
    // A weapon that is no longer loose keeps its physics settings.
    if (state() != eSTATE::Purged || !body) {
        return;
    }
    // Without gravity the weapon glides instead of dropping, while drag slows it. This holds at
    // zero bounciness too, where no push home follows.
    body->SetUseGravity(false);
    body->SetDrag(1);
    if (_return.bounciness() != 0) {
        _return.Bounce(*this);
    }
}

void GadgetShuriken::ListFields(FieldList& fields) {
    GadgetJavelin::ListFields(fields);
    fields.Add("_shuriken", _shuriken);
}

void GadgetShuriken::OnCreate() {
    GadgetJavelin::OnCreate();
    _shuriken.Setup(this);
}

void GadgetShuriken::OnChangeState(eSTATE state) {
    _shuriken.OnChangeState();
    GadgetJavelin::OnChangeState(state);
}

bool GadgetShuriken::OnPurge(bool throwing) {
    const bool purged = GadgetJavelin::OnPurge(throwing);
    if (purged) {
        _shuriken.OnPurge();
    }
    return purged;
}

void GadgetShuriken::FixedUpdateOnPurged() {
    // While the module spins the weapon, the javelin's own step is skipped, and its time limit
    // with it. The limit must therefore be checked here, or a spinning throw would not end by
    // time.
    if (_shuriken.FixedUpdateOnPurged()) {
        EndSpentThrow();
    } else {
        GadgetJavelin::FixedUpdateOnPurged();
    }
}

void GadgetBoomerang::ListFields(FieldList& fields) {
    GadgetShuriken::ListFields(fields);
    fields.Add("_pickupRange", _pickupRange);
    fields.Add("_returnAccel", _returnAccel);
}

void GadgetBoomerang::OnCreate() {
    // Read before the base call, so that a state change during creation would restore the real
    // radius and not 0.
    _range = _pickupRange ? _pickupRange->radius() : 0;
    GadgetShuriken::OnCreate();
}

void GadgetBoomerang::SetPickupRadius(float radius) const {
    if (_pickupRange) {
        _pickupRange->SetRadius(radius);
    }
}

bool GadgetBoomerang::OnPurge(bool throwing) {
    _chatchReady = false;
    // A drop clears the arm, so a boomerang that was merely let go doesn't fly home.
    _prevBody = throwing ? parentArm() : nullptr;
    return GadgetShuriken::OnPurge(throwing);
}

void GadgetBoomerang::OnChangeState(eSTATE state) {
    // Undoes the doubling done on the way home, whichever state comes next.
    SetPickupRadius(_range);
    GadgetShuriken::OnChangeState(state);
}

void GadgetBoomerang::FixedUpdateOnPurged() {
    // Run first, because it may end the throw; homing can then begin within the same step.
    GadgetShuriken::FixedUpdateOnPurged();
    const Ref<RigidBody> body = purgedRigidBody();
    if (state() != eSTATE::Purged || isThrowing() || !_prevBody || !body) {
        return;
    }
    const Vector3 home = _prevBody->endTargetPosition() - body->position();
    body->AddForce(home.normalized() * _returnAccel, Push::Acceleration);
    // The sphere grows to the distance at which the claw is offered the weapon: an own radius of
    // 1.5 makes both 3.
    SetPickupRadius(2 * _range);
    // _chatchReady limits the offer to one for each release, so hitGadget isn't overwritten in
    // every step spent near the claw.
    if (!_chatchReady && _prevBody->scissor && home.magnitude() < 2 * _range) {
        _chatchReady = true;
        _prevBody->scissor->hitGadget = this;
    }
}

}  // namespace zentrox
