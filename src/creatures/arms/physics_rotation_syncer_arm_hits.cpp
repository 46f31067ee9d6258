/*
 * Turns the contacts of an arm, or of a gadget passed in with them, into damage, guard reactions
 * and effects. OnCollision sorts the contact points: bare-handed ones on an enemy arm go to
 * HitEnemyArm, those on a body to HitBody, and both call AddDamage when the blow may hurt.
 * PunchingAttack says that it still can; landing it or being guarded clears it. The set hitBodies
 * keeps block and clash effects from repeating on one object, and the flags in Hit carry the
 * result of one point back to OnCollision.
 */
#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/effects/effects_manager.h"
#include "battle/tutorial/tutorial_with_teacher.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/custom_sounds.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/physics/layer_util.h"
#include "framework/physics/tag_util.h"
#include "gadgets/breakables/breakable_interfaces.h"
#include "gadgets/gadget.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

constexpr float kSoftArmDamageShare = 0.5f;
constexpr float kMarkRadius = 1;

void PlayAt(CommonEffets effect, const ContactPoint& contact, eTEAM_ID team, const SoundEffectInfo* sound = nullptr) {
    EffectsManager::CommonEffect(effect, contact.point, contact.normal, team, {.customAudio = sound});
}

}  // namespace

// A layer that maps to no team is not opposing, although UNDEF differs from the arm's own team.
bool PhysicsRotationSyncerArm::IsOpposing(const SceneObject& object) const {
    const eTEAM_ID team = LayerUtil::GetTeam(object.layer());
    return team != eTEAM_ID::UNDEF && team != teamId();
}

void PhysicsRotationSyncerArm::Rumble(const Collision& collision, eVibEvent event) const {
    if (input) {
        input->OnCollideArm(right, &collision, event);
    }
}

void PhysicsRotationSyncerArm::OnHandContact(const Collision& collision) {
    // PunchingAttack is read here before OnCollision runs, which may clear it when the blow lands.
    if (collision.otherObject->layer() == Layer::kStage && (_allwaysBreakGround || PunchingAttack)) {
        if (const Ref<IBrokenEffect> breakable = collision.otherObject->GetComponent<IBrokenEffect>()) {
            breakable->Effect(collision);
        }
    }
    OnCollision(collision, false, nullptr);
}

// Returns whether some contact point dealt damage, which a blocked or clashing blow does not. A
// lasting contact with an opponent gets as far as the rumble and then returns false.
bool PhysicsRotationSyncerArm::OnCollision(const Collision& collision, bool stay, Ref<Gadget> gad) {
    if (!collision.otherCollider || !collision.ownCollider) {
        return false;
    }
    const bool isOpposing = IsOpposing(*collision.otherObject);
    if (isOpposing) {
        Rumble(collision, eVibEvent::OnHitGround);
    }
    if (stay) {
        return false;
    }

    bool damaged = false;
    const Ref<PhysicsRotationSyncerArm> otherArm =
        collision.otherCollider->GetComponentInParent<PhysicsRotationSyncerArm>();
    for (const ContactPoint& contact : collision.contacts()) {
        Hit hit{collision, contact, gad};
        // A teammate's arm also lands here, and AddDamage refuses a body of its own team. With a
        // gadget, a contact on an enemy arm matches neither branch, so it deals no damage from
        // this method.
        if (!otherArm || otherArm->teamId() == teamId()) {
            HitBody(hit);
        } else if (!gad && isPunching()) {
            HitEnemyArm(hit, *otherArm);
        }
        if (!hit.effected && !gad && IsOpposing(collision.otherCollider->object())) {
            ShowContact(contact);
        }
        damaged |= hit.damaged;
    }
    if (isOpposing) {
        ShowImpactWave(collision);
    }
    return damaged;
}

void PhysicsRotationSyncerArm::HitBody(Hit& hit) {
    // AddDamage clears PunchingAttack, so after the first contact point that hurts, the remaining
    // points of the same collision stop here.
    if (!hit.collision.otherBody || !PunchingAttack) {
        return;
    }
    const Ref<CreatureBody> enemy = hit.collision.otherBody->GetComponent<CreatureBody>();
    if (AddDamage(enemy, hit, 1)) {
        if (!hit.gadget) {
            Rumble(hit.collision, eVibEvent::TakeDamage);
        }
        AddHit(enemy->object());
    }
}

void PhysicsRotationSyncerArm::HitEnemyArm(Hit& hit, PhysicsRotationSyncerArm& enemyArm) {
    const Collider& struck = *hit.collision.otherCollider;
    // The order decides the outcome: armour blocks whether or not the enemy guards, while a hard
    // body blocks only in a guard. If the enemy is merely punching with a hard body, the blow ends
    // in a clash instead.
    if (TagUtil::IsArmor(struck) || (TagUtil::IsHardBody(struck) && enemyArm.isGuarding())) {
        BeBlocked(hit, enemyArm);
    } else if (TagUtil::IsHardGadget(struck)) {
        // A weapon rings as metal whether its arm strikes, guards or rests.
        Clash(hit, CommonEffets::GuardGadgetMetal);
    } else if (enemyArm.isPunching() || enemyArm.isGuarding()) {
        Clash(hit, CommonEffets::Shockwave);
    } else if (PunchingAttack) {
        if (AddDamage(enemyArm.crearureBody(), hit, kSoftArmDamageShare)) {
            Rumble(hit.collision, eVibEvent::TakeDamage);
        }
        // The mark is left even if AddDamage refused the blow, for instance because this enemy was
        // already hit.
        if (const Ref<DamageFX> marks = struck.GetComponentInParent<DamageFX>(); marks && marks->enabled()) {
            marks->DealDamage(hit.collision.otherCollider, hit.collision.otherBody, hit.contact.point, kMarkRadius);
        }
    }
}

void PhysicsRotationSyncerArm::BeBlocked(const Hit& hit, PhysicsRotationSyncerArm& guard) {
    StaminaDamage(BattleParam::GuardStaminaDamage, {.fromOther = true});

    // Equal strength gives a rebound of 2, so a velocity v becomes v - 2v = -v and the arm flies
    // back. A guard half as strong gives 1 and stops it; one a quarter as strong gives 0.5 and
    // lets half the speed through.
    const float rebound = 2 * Clamp01(guard.strength() / std::max(strength(), kLeastGrowthValue));
    for (const Ref<RigidBody>& body : _bodies) {
        body->AddForce(body->velocity() * -rebound, Push::VelocityChange);
    }
    Guarded = true;

    // The insertion succeeds when this guard is not yet in the set, so further contacts with it
    // repeat neither the effects nor the tutorial count.
    if (hitBodies.insert(guard.object()).second) {
        if (PunchingAttack) {
            PlayAt(CommonEffets::InEffectivePunch, hit.contact, eTEAM_ID::P1);
        }
        PlayAt(CommonEffets::InEffective, hit.contact, eTEAM_ID::P0);
        if (TutorialWithTeacher::guardCount > 0 && guard.teamId() == eTEAM_ID::P0) {
            --TutorialWithTeacher::guardCount;
        }
    }
    // The punch ends last because the effects above still ask whether PunchingAttack is set.
    SetState(eState::Default);
    PunchingAttack = false;
}

// Unlike BeBlocked, it leaves the state and PunchingAttack as they are, so the blow may still hurt
// something else afterwards.
void PhysicsRotationSyncerArm::Clash(Hit& hit, CommonEffets effect) {
    if (hitBodies.insert(hit.collision.otherCollider->object()).second) {
        const CustomSounds* sounds = _param ? _param->customSound() : nullptr;
        hit.effected = true;
        PlayAt(effect, hit.contact, eTEAM_ID::P0, sounds ? &sounds->_shockwave : nullptr);
        Rumble(hit.collision, eVibEvent::Guarded);
    }
}

// Ends a blow as BeBlocked does, but without rebound or effects. A second call for the same blow
// finds PunchingAttack false and costs no more stamina.
void PhysicsRotationSyncerArm::OnGuarded(bool staminadamage, float ratio) {
    if (!PunchingAttack) {
        return;
    }
    if (staminadamage) {
        StaminaDamage(BattleParam::GuardStaminaDamage * ratio, {.fromOther = true});
    }
    Guarded = true;
    SetState(eState::Default);
    PunchingAttack = false;
}

CommonEffets PhysicsRotationSyncerArm::GetPunchEffect(Ref<Gadget> /*gad*/) const { return CommonEffets::ConePunch; }

float PhysicsRotationSyncerArm::GetDamageMultiply(Ref<Gadget> /*gad*/) {
    // A shorter arm gets less of the wind-up's bonus.
    constexpr float kFullArmLength = 3.65f;
    constexpr float kFlattening = 0.8f;
    // With an actionMultiply of 2, a chain of 3.65 or more gives 2^0.8, about 1.74, and one half
    // as long gives 1.5^0.8, about 1.38. An actionMultiply of 1 gives 1 at whatever length.
    const float multiplier = std::pow((actionMultiply - 1) * Clamp01(chainLength() / kFullArmLength) + 1, kFlattening);

    const bool isEasiestCampaign = CampaignManager::isCampaign() && CampaignManager::difficulty() == 0;
    if (isEasiestCampaign && teamId() == eTEAM_ID::P0) {
        // The nested roots take the fourth root, so a strength of 16 doubles the result.
        return multiplier * std::sqrt(std::sqrt(std::max(strength(), kLeastGrowthValue)));
    }
    return multiplier;
}

// Refuses a missing enemy, one of the same team and one already hit, and then changes nothing. On
// success it ends the blow. The share in `multiply` scales the damage alone; the effects and the
// victim's vibration use the unscaled multiplier.
bool PhysicsRotationSyncerArm::AddDamage(Ref<CreatureBody> enemy, Hit& hit, float multiply) {
    if (!enemy || enemy->teamId() == teamId() || HasHit(enemy->object())) {
        return false;
    }
    const float multiplier = GetDamageMultiply(hit.gadget);
    const bool costsStamina = !_body || !_body->isCountZero();
    Transform& hitBy = hit.gadget ? hit.gadget->transform() : hit.collision.ownCollider->transform();
    enemy->AddDamage(multiplier * BattleParam::punchDamage * multiply, costsStamina, hitBy);
    hit.effected = true;
    hit.damaged = true;

    ShowDamage(*enemy, hit, multiplier);
    actionOnPunchAttack.Raise(enemy, hit.collision, hit.contact, hit.gadget);
    if (teamId() == eTEAM_ID::P0 && BattleManager::isExists()) {
        BattleManager::Instance()->Hitstop();
    }
    PunchingAttack = false;
    if (const Ref<InputBase> victim = enemy->Input()) {
        victim->OnDamage((hit.contact.point - enemy->centerPos()).normalized() * -multiplier, eVibEvent::RecvPunch);
    }
    return true;
}

void PhysicsRotationSyncerArm::ShowDamage(CreatureBody& enemy, const Hit& hit, float multiplier) {
    const ContactPoint& contact = hit.contact;
    if (!hit.gadget) {
        const CustomSounds* sounds = _param ? _param->customSound() : nullptr;
        const bool hasOwnSound = sounds && sounds->_punchHitEffect.isValid();
        PlayAt(CommonEffets::BareHand, contact, teamId(), hasOwnSound ? &sounds->_punchHitEffect : nullptr);
        PlayAt(CommonEffets::Displacement, contact, teamId());
    }

    // The copy that takes the damage shows the hit, and tells the others.
    if (!enemy.isLocal()) {
        return;
    }
    const Vector3 outward = (contact.point - enemy.centerPos()).normalized();
    // Three unit vectors are summed, so the way out of the body, the punch and the surface normal
    // weigh the same.
    const Vector3 direction = (outward + _punchingVector.normalized() + contact.normal.normalized()).normalized();
    const EffectOptions options{.speed = std::sqrt(multiplier), .onlineSend = enemy.isOnline()};
    if (hit.gadget && hit.gadget->GetAttackEffect(false, hit.collision.ownCollider) == CommonEffets::Slash) {
        const Quaternion alongBlade = Quaternion::Look(hit.gadget->aimDirection(), direction);
        EffectsManager::CommonEffect(CommonEffets::ConeSlash, contact.point, alongBlade, teamId(), options);
    } else {
        EffectsManager::CommonEffect(GetPunchEffect(hit.gadget), contact.point, direction, teamId(), options);
    }
}

void PhysicsRotationSyncerArm::ShowContact(const ContactPoint& contact) const {
    const Vector3 glance = _punchingVector.normalized() + contact.normal;
    PlayAt(CommonEffets::Collide, contact, teamId());
    EffectsManager::CommonEffect(CommonEffets::CollideLarge, contact.point, glance, teamId());
    EffectsManager::CommonEffect(CommonEffets::ConeTrail, contact.point, glance, teamId());
}

void PhysicsRotationSyncerArm::ShowImpactWave(const Collision& collision) const {
    constexpr float kWaveSpeed = 12;  ///< units a second
    if (!_param || !_param->parametor()._armWaveEffect || collision.relativeVelocity.magnitude() <= kWaveSpeed) {
        return;
    }
    const Collider& own = *collision.ownCollider;
    if (TagUtil::IsHardBody(own) || TagUtil::IsHardGadget(own) || TagUtil::IsArmor(own)) {
        PlayAt(CommonEffets::ImpactWave, collision.firstContact(), eTEAM_ID::P0);
    }
}

// Takes the collision by value because the coroutine goes on after the call that started it, when
// a reference could dangle. With frames of 0.03 seconds it deals damage at the ages 0 to 0.18,
// seven times in all.
Routine PhysicsRotationSyncerArm::DamageLong(Ref<DamageFX> marks, Collision collision) {
    constexpr float kSeconds = 0.2f;
    constexpr float kRadius = 0.5f;
    for (float age = 0; age < kSeconds && marks; age += Time::delta()) {
        marks->DealDamage(collision.otherCollider, collision.otherBody, collision.firstContact().point, kRadius);
        co_await NextFrame{};
    }
}

}  // namespace zentrox
