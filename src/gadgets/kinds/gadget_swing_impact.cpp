/*
 * Gives a hanging weapon a heavy blow. HandleContactBegin judges whether a contact was hard
 * enough, Impact stores the push and shows the wave, and OnStep applies the push over the
 * following steps while tracking the tip's movement.
 */
#include "gadgets/kinds/gadget_swing_impact.h"

#include "battle/effects/effects_manager.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "framework/physics/layer_util.h"
#include "net/records/network_record_player.h"

namespace zentrox {
namespace {

// Serves both as the length of the push and as the least gap between effects, so a change alters
// both.
constexpr float kImpactSeconds = 0.5f;

}  // namespace

REGISTER_COMPONENT(GadgetSwingImpact);

void GadgetSwingImpact::ListFields(FieldList& fields) {
    GadgetFlailBase::ListFields(fields);
    fields.Add("_impactSpeed", _impactSpeed);
    fields.Add("_hitAccelImpact", _hitAccelImpact);
}

void GadgetSwingImpact::OnStep() {
    GadgetFlailBase::OnStep();
    if (_hitRigid && Time::now() - _hitTime < kImpactSeconds) {
        _hitRigid->AddForce(_impactVector * _hitAccelImpact, Push::Acceleration);
    }
    if (_tipTransform) {
        // The tip's displacement over one step; Impact uses only its direction.
        _tipVec = _tipTransform->position() - _prevTipPosition;
        _prevTipPosition = _tipTransform->position();
    }
}

Ref<CreatureBody> GadgetSwingImpact::HandleContactBegin(const Collision& collision) {
    const Ref<CreatureBody> victim = GadgetFlailBase::HandleContactBegin(collision);
    if (!victim || _impactSpeed <= 0 || !LayerUtil::IsGadgetOrBody(collision.otherObject->layer())) {
        return victim;
    }

    const float speedLost = _prevMainRigidBody.currentDifferenceSpeed;
    const float ownSpeed = speedLost > 0 ? speedLost : collision.relativeVelocity.magnitude();
    // Either side's speed is enough: at a threshold of 10, a victim changed by 4 and an own speed
    // of 12 make an impact, while exactly 10 doesn't.
    if (std::max(victim->diffVelocity().magnitude(), ownSpeed) > _impactSpeed) {
        Impact(*victim, collision);
    }
    return victim;
}

void GadgetSwingImpact::Impact(CreatureBody& victim, const Collision& collision) {
    // Another player's recorded object gets no push here, but the effect below still follows.
    if (const auto records = collision.otherObject->GetComponent<NetworkRecordPlayer>();
        !records || records->isLocal()) {
        _hitTime = Time::now();
        _hitRigid = collision.otherBody;
        _impactVector = _tipVec.normalized();
    }
    // Limits the wave and the stamina loss to one per interval, whereas the push above starts
    // afresh with each impact.
    if (Time::now() - _effectTime <= kImpactSeconds) {
        return;
    }

    const ContactPoint& contact = collision.firstContact();
    _effectTime = Time::now();
    EffectsManager::CommonEffect(CommonEffets::ImpactWave, contact.point, contact.normal, teamId());
    if (const Ref<BodyController> posture = victim.bodyController()) {
        posture->StaminaDamage(1);
    }
}

}  // namespace zentrox
