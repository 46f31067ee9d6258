/*
 * Handles the contacts of an object that hurts by touch. OnContactBegin first lets a guard throw
 * it back, then wears down breakables and hands over to OnCollision, which lasting contacts reach
 * directly. There the contact becomes damage to an enemy, a defence effect or a mark on what it
 * struck, the last at a limited rate.
 */
#include "creatures/attacks/attack_coli.h"

#include "battle/effects/effects_manager.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/physics/layer_util.h"
#include "framework/physics/tag_util.h"
#include "gadgets/breakables/breakable_interfaces.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

bool IsGuardingArm(const Collision& collision) {
    const auto arm = collision.otherObject->GetComponentInParent<PhysicsRotationSyncerArm>();
    return arm && arm->isGuarding();
}

void ShowDefence(CommonEffets effect, const Collision& collision) {
    const ContactPoint& contact = collision.firstContact();
    EffectsManager::CommonEffect(effect, contact.point, contact.normal, eTEAM_ID::P1);
}

}  // namespace

REGISTER_COMPONENT(AttackColi);

void AttackColi::ListFields(FieldList& fields) {
    fields.Add("_attackType", _attackType);
    fields.Add("_staminaDamage", _staminaDamage);
    fields.Add("_canDefend", _canDefend);
    fields.Add("_attackMass", _attackMass);
    fields.Add("_sharpNess", _sharpNess);
    fields.Add("_rigidbody", _rigidbody);
    fields.Add("_hitEffects", _hitEffects);
    fields.Add("_customHitSound", _customHitSound);
    fields.Add("_effectInterval", _effectInterval);
    fields.Add("_teamId", _teamId);
}

void AttackColi::OnCreate() {
    if (!_rigidbody) {
        _rigidbody = GetComponent<RigidBody>();
    }
    _teamId.Subscribe(this, &AttackColi::OnTeamChange);
}

// The velocity is cut to a length of 1 before scaling: a speed of 0.5 gives a shake of 0.15, and
// speeds from 1 upwards give 0.3.
Vector3 AttackColi::damageShakeDirection() const {
    constexpr float kShake = 0.3f;
    return ClampMagnitude(_rigidbody->velocity(), 1) * kShake;
}

bool AttackColi::IsReflectedBy(const Collision& collision) const {
    return _canDefend == eCanDefend::Reflect && !_reflected &&
           LayerUtil::GetTeam(collision.otherObject->layer()) != teamId() &&
           (IsGuardingArm(collision) || TagUtil::IsArmor(*collision.otherCollider));
}

void AttackColi::OnContactBegin(const Collision& collision) {
    constexpr float kWearOnBreakables = 10000;
    if (!collideEnable()) {
        return;
    }
    // Returns before the steps below, so the contact that reflects it deals no damage and wears
    // down no breakable.
    if (IsReflectedBy(collision)) {
        _reflected = true;
        _rigidbody->SetVelocity(-_rigidbody->velocity());
        ShowDefence(CommonEffets::InEffectivePunch, collision);
        return;
    }

    const Ref<IBreakable> breakable = collision.otherObject->GetComponent<IBreakable>();
    // The wear counts per contact point, so three points add 30000 in total. Without a breakable
    // the loop does not run.
    for (int point = 0; breakable && point < collision.pointCount; ++point) {
        breakable->AddVelocityDamage(kWearOnBreakables);
    }
    OnCollision(collision, false);
}

void AttackColi::OnCollision(const Collision& collision, bool stay) {
    if (!collideEnable() || !collision.otherCollider || TagUtil::IsAllGadget(*collision.otherCollider)) {
        return;
    }
    const Ref<CreatureBody> victim = collision.otherObject->GetComponentInParent<CreatureBody>();
    // A missing victim and a teammate are treated alike: neither is damaged, but the struck object
    // may be marked.
    if (!victim || victim->teamId() == teamId()) {
        MarkScenery(collision);
    } else if (_canDefend == eCanDefend::Damage && IsGuardingArm(collision) &&
               TagUtil::IsHardBody(*collision.otherCollider)) {
        // The guard holds where a hard body is struck; another collider of a guarding arm falls
        // through to Hit.
        ShowDefence(CommonEffets::Shockwave, collision);
    } else {
        Hit(*victim, collision, stay);
    }
}

void AttackColi::Hit(CreatureBody& victim, const Collision& collision, bool stay) {
    constexpr float kMarkRadius = 0.3f;

    const Attack attack{.attacker = _rigidbody,
                        .bodyCollider = collision.otherCollider,
                        .effect = _hitEffects,
                        .type = _attackType,
                        .force = true,
                        .staminaDamage = _staminaDamage ? 1.0f : 0.0f,
                        .mass = _attackMass,
                        .sharpness = _sharpNess,
                        .sound = &_customHitSound};
    // A refusal by ApplyDamage ends the hit here, without vibration or marks.
    if (!victim.ApplyDamage(attack, collision)) {
        return;
    }
    // The vibration belongs to the first touch; without the test on `stay`, a lasting contact
    // would send it again with each hit that counts.
    if (const Ref<InputBase> input = victim.Input(); input && !stay) {
        input->OnDamage(damageShakeDirection(), eVibEvent::RecvBullet);
    }
    if (const auto shell = collision.otherCollider->GetComponentInParent<DamageFX>(); shell && shell->enabled()) {
        for (const ContactPoint& contact : collision.contacts()) {
            shell->DealDamage(collision.otherCollider, collision.otherBody, contact.point, kMarkRadius);
        }
    }
}

void AttackColi::MarkScenery(const Collision& collision) {
    // With an interval of 0.1, a mark made at 5.0 seconds holds back the next until 5.1. The time
    // moves on only when a surface was marked, so touching something without an IBrokenEffect does
    // not use up the interval.
    if (Time::now() < _prevEffectTime + _effectInterval) {
        return;
    }
    if (const Ref<IBrokenEffect> surface = collision.otherObject->GetComponent<IBrokenEffect>()) {
        surface->Effect(collision);
        _prevEffectTime = Time::now();
    }
}

}  // namespace zentrox
