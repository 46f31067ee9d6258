/*
 * Turns contacts and other attacks into damage, hit effects and, when two things press together
 * too long, a blast. A contact is filtered by team, wrapped in an Attack, given a speed and then a
 * magnitude, and ends in AddDamage, which raises onDamage. The records in _currentContacts tie
 * this together: they tell a first hit from a repeated or lasting one, so they must be kept fresh
 * while the touch goes on and dropped soon after it ends. Blasts start only on the owner, which
 * sends them to its peers.
 */
#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/physics/layer_util.h"
#include "framework/settings/vosk_game_system.h"

namespace zentrox {
namespace {

bool IsLandingPunch(const RigidBody& attacker) {
    const auto arm = attacker.GetComponentInParent<PhysicsRotationSyncerArm>();
    return arm && arm->PunchingAttack;
}

void PlayHitEffect(const Attack& attack, const Collision& collision, bool atEveryPoint, float speed, bool fallback) {
    const eTEAM_ID team = LayerUtil::GetTeam(attack.attacker->object().layer());
    for (const ContactPoint& contact : collision.contacts().first(atEveryPoint ? collision.pointCount : 1)) {
        EffectsManager::CommonEffect(attack.effect, contact.point, contact.normal, team,
                                     {.forceFallback = fallback, .speed = speed, .customAudio = attack.sound});
    }
}

// A lasting attack renews its effect on each call, while the large flash marks only the contact
// that opened the record.
void ShowHit(ContactInfo& record, bool isNew, const Attack& attack, const Collision& collision, float speed) {
    constexpr float kEffectInterval = 0.1f;  ///< seconds between two effects of one contact

    const bool lasts = HasFlag(attack.type, eAttackType::StayDamage);
    if (lasts || record.effectTime + kEffectInterval < Time::now()) {
        record.effectTime = Time::now();
        PlayHitEffect(attack, collision, lasts || attack.effect == CommonEffets::Collide, speed, !isNew);
    }
    if (isNew) {
        const ContactPoint& contact = collision.firstContact();
        EffectsManager::CommonEffect(CommonEffets::CollideLarge, contact.point, contact.normal, eTEAM_ID::P0);
    }
}

}  // namespace

// Every copy of the creature raises onDamage, but only the owner adds to _damageCount. The hyper
// share comes off first, so a raw 30 counts as 15 and also costs stamina as 15 at a ratio of 1.
void CreatureBody::AddDamage(float damage, bool stamina, Ref<Transform> hitBy, const Collision* collision,
                             float staminaRatio) {
    constexpr float kHyperShare = 0.5f;
    constexpr int kStepsDamaged = 2;
    if (damage <= 0) {
        return;
    }
    if (isHyper()) {
        damage *= kHyperShare;
    }
    if (isLocal()) {
        _damageCount += damage;
    }
    if (hitBy) {
        _lastHitDirection = hitBy->position() - centerPos();
        _lastHitTime = Time::now();
    }
    // This compares the damage after the hyper share, so a hyper creature needs twice the raw blow
    // to be tired by this flag.
    const bool tires = stamina || (HasBodyFlag(BodyFlags::StaminaDamageOnPunch) && damage >= BattleParam::punchDamage);
    onDamage.Raise(damage, tires ? damage * staminaRatio : 0, hitBy, collision);
    _damaged = kStepsDamaged;
}

// Gives a strength that callers still scale by a BattleParam factor. Speed is bent by sharpness,
// raised to the minimum, turned into a base and multiplied by mass, in that order.
float CreatureBody::CalcDamageMagnitude(eAttackType type, float sharpness, float mass, float speed, bool stay) {
    constexpr float kMinimumSpeed = 10;  ///< units a second
    constexpr float kMagnitudePerSpeed = 1.5f;
    constexpr float kConstantMagnitude = 15;
    constexpr float kGreatestMagnitude = 100;

    // With a fixed flag the caller's speed is the magnitude itself: mass, sharpness and the upper
    // limit do not apply.
    if (HasFlag(type, stay ? eAttackType::StayFixed : eAttackType::EnterFixed)) {
        return speed;
    }
    if (sharpness < 1) {
        // Something blunt hurts less than a blade when it is slow, and more when it is fast.
        const float ratio = speed / defaultVeloMagnitude;
        // At sharpness 0, half the default speed counts as a quarter of it, and four times the
        // default counts as eight times. Sharpness 0.5 lands halfway between this and the plain
        // speed.
        speed = Lerp((ratio > 1 ? std::sqrt(ratio) : ratio) * speed, speed, sharpness);
    }
    if (HasFlag(type, eAttackType::MinimumVelocity)) {
        // Applied after the blunt curve, which could otherwise push a slow hit back under the
        // minimum.
        speed = std::max(kMinimumSpeed, speed);
    }
    const float base = HasFlag(type, eAttackType::ConstVelocity) ? kConstantMagnitude : kMagnitudePerSpeed * speed;
    // A blunt thing weighs what it weighs, while a sharp one counts as at least the default mass.
    // A base of 30 at mass 5 makes 150 or more and is cut to 100.
    return std::min(base * Lerp(mass, std::max(defaultMassMagnitude, mass), sharpness), kGreatestMagnitude);
}

void CreatureBody::TakeContactDamage(const Collision& collision) {
    // ApplyDamage uses otherBody without checking it, so contacts with bodiless colliders have to
    // stop here.
    if (!VoskGameSystem::isFighting() || !collision.otherBody || collision.otherObject->HasTag("NoDamage")) {
        return;
    }
    const eTEAM_ID team = LayerUtil::GetTeam(collision.otherObject->layer());
    if (team != eTEAM_ID::UNDEF && team != teamId()) {
        ApplyDamage(collision, CommonEffets::Collide, false);
    }
}

void CreatureBody::ApplyDamage(const Collision& collision, CommonEffets effect, bool staminaDamage) {
    constexpr float kMarkRadius = 0.15f;  ///< units

    const Ref<IAttacker> whole = collision.otherBody->GetComponentInParent<IAttacker>();
    // Charging the hit to the attacker's main body lets its limbs share one record, so two claws
    // landing together are not two first blows.
    const Attack attack{.attacker = whole && whole->mainRigidbody() ? whole->mainRigidbody() : collision.otherBody,
                        .bodyCollider = collision.ownCollider,
                        .effect = effect,
                        .staminaDamage = staminaDamage ? 1.0f : 0.0f};
    const ContactInfo* record = ApplyDamage(attack, collision);
    if (record && record->punchDamage && _damageFx && _damageFx->enabled()) {
        for (const ContactPoint& contact : collision.contacts()) {
            _damageFx->DealDamage(collision.ownCollider, collision.ownBody, contact.point, kMarkRadius);
        }
    }
}

// Returns the record only if this call did damage and has one; a repeated blow returns null even
// when it hurt. The pointer leads into _currentContacts, so use it before that list changes.
ContactInfo* CreatureBody::ApplyDamage(const Attack& attack, const Collision& collision) {
    constexpr float kSecondsOfOneBlow = 0.5f;

    const bool lasts = HasFlag(attack.type, eAttackType::StayDamage);
    // Without this, a thing that the creature itself holds would hurt it at every step;
    // attack.force overrides the exemption.
    if (lasts && !attack.force) {
        const auto cluster = attack.attacker->GetComponentInParent<CollisionSensorCluster>();
        if (cluster && cluster->IsHoldBy(this)) {
            return nullptr;
        }
    }

    const float speed = ContactSpeed(attack, collision);
    ContactInfo* record = FindContact(attack);
    const bool isRepeated = record != nullptr;
    if (isRepeated && !lasts) {
        TakeRepeatedHit(*record, attack, collision, speed);
        return nullptr;
    }
    if (isRepeated) {
        PressOn(*record, collision.firstContact());
    } else if (attack.bodyCollider) {
        // An attack without a bodyCollider gets no record, so each call counts as a first hit.
        record = &_currentContacts.emplace_back(attack.attacker->object(), collision, Time::now(), speed, attack.type);
    }
    if (record && lasts && attack.effect == CommonEffets::Collide && IsLandingPunch(*attack.attacker)) {
        record->punchDamage = true;
    }

    const bool isStay = isRepeated || !HasFlag(attack.type, eAttackType::Enter);
    const float magnitude = CalcDamageMagnitude(attack.type, attack.sharpness, attack.mass, speed, isStay);
    if (magnitude <= 0) {
        return nullptr;
    }
    const float seconds = lasts ? Time::kStepSeconds : kSecondsOfOneBlow;
    // For a magnitude of 30, an entering blow deals 30 times collideDamage, a single blow without
    // Enter 15 times stayDamage, and a lasting one 30 times stayDamage spread over a second of
    // steps.
    const float damage = magnitude * (isStay ? seconds * BattleParam::stayDamage : BattleParam::collideDamage);
    const bool tires = attack.staminaDamage > 0;
    // The ratio falls back to 1, not 0, because AddDamage may still decide that the blow tires,
    // and would then take no stamina.
    AddDamage(damage, tires, attack.attacker->transform(), &collision, tires ? attack.staminaDamage : 1);

    if (record) {
        ShowHit(*record, !isRepeated, attack, collision, speed);
    }
    return record;
}

float CreatureBody::ContactSpeed(const Attack& attack, const Collision& collision) const {
    // Zero means that no speed was set; a negative value asks for a speed of zero.
    if (attack.customSpeed != 0) {
        return std::max(0.0f, attack.customSpeed);
    }
    if (HasFlag(attack.type, eAttackType::ThrowingVelocity)) {
        return Distance(_rigidBody->velocity(), attack.attacker->velocity());
    }
    return collision.relativeVelocity.magnitude();
}

ContactInfo* CreatureBody::FindContact(const Attack& attack) {
    if (!attack.bodyCollider) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(_currentContacts, [&](const ContactInfo& record) {
        // The type is part of the match, so one attacker can have separate records for different
        // kinds of attack.
        return record.IsSame(attack.attacker->object(), attack.type);
    });
    return found == _currentContacts.end() ? nullptr : &*found;
}

/// A blow that bounces or drags hurts only by as much as it has sped up.
void CreatureBody::TakeRepeatedHit(ContactInfo& record, const Attack& attack, const Collision& collision, float speed) {
    // Refreshed even when the hit does no harm, so that a steady drag never ages into a new first
    // blow.
    record.collideTime = Time::now();
    if (record.velocity <= 0 || speed <= record.velocity) {
        return;
    }
    // After a hit at 12, one at 15 hurts for a gain of 3 and raises the mark to 15; a following 14
    // does nothing.
    const float gain = speed - std::exchange(record.velocity, speed);
    const bool isStay = !HasFlag(attack.type, eAttackType::Enter);
    const float magnitude = CalcDamageMagnitude(attack.type, attack.sharpness, attack.mass, gain, isStay);
    AddDamage(magnitude * BattleParam::collideDamage, false, attack.attacker->transform(), &collision);
    PlayHitEffect(attack, collision, attack.effect == CommonEffets::Collide, speed, false);
}

/// Builds toward the blast that parts two things which have been pressed together too long.
void CreatureBody::PressOn(ContactInfo& record, const ContactPoint& contact) {
    // Several colliders may report the same attacker in one step, and only the first may add to
    // stayTime.
    if (record.collideTime >= Time::now()) {
        return;
    }
    record.collideTime = Time::now();
    record.stayTime += Time::kStepSeconds;

    if (record.stayTime >= BattleParam::stayExplodeTime / 2) {
        Ref<ParticleFader>& warning = record.concentraitEffects;
        if (!warning) {
            warning = EffectsManager::CommonEffect<ParticleFader>(CommonEffets::Concentrate, contact.point,
                                                                  contact.normal, teamId());
        }
        if (warning) {
            warning->Show();
            warning->transform().SetPosition(contact.point);
        }
    }
    // In the tutorial stayTime goes on growing without a blast. Otherwise it restarts from zero,
    // so the next blast needs the full time again.
    if (record.stayTime >= BattleParam::stayExplodeTime && !Tutorial::tutorialExec()) {
        record.stayTime = 0;
        record.OnRemove();
        Explode(contact.point, 1);
    }
}

// Matches any attack type. Pass the body that was used as attack.attacker, since a limb charged to
// its main body is not found.
bool CreatureBody::HasContacts(Ref<RigidBody> attacker) const {
    return std::ranges::any_of(_currentContacts,
                               [&](const ContactInfo& record) { return record.IsSame(attacker->object()); });
}

void CreatureBody::DropOldContacts() {
    constexpr float kSecondsKept = 0.5f;
    std::erase_if(_currentContacts, [](ContactInfo& record) {
        // A record last touched at 3.0 seconds is still there at 3.4 and gone at 3.6, after which
        // the same attacker lands a full first blow again.
        const bool isOld = record.collideTime + kSecondsKept < Time::now();
        if (isOld) {
            record.OnRemove();
        }
        return isOld;
    });
}

void CreatureBody::Explode(const Vector3& position, float scale) {
    // PressOn runs on remote copies too; they wait for the owner's message, or the blast would
    // play twice.
    if (!isLocal()) {
        return;
    }
    PlayExplosion(position, scale);
    if (isOnline()) {
        MessageWriter writer = SendMessageStart(MSG_EXPLODE);
        writer.WriteVector3(position);
        writer.WriteFloat(scale);
        SendMessageEnd(writer, eNetworkChannels::Unreliable);
    }
}

void CreatureBody::PlayExplosion(const Vector3& position, float scale) {
    if (const Ref<SceneObject> blast =
            EffectsManager::CommonEffect(CommonEffets::Expl, position, Vector3::up, teamId())) {
        blast->SetLayer(LayerUtil::GetExplLayer(teamId()));
        blast->transform().SetLocalScale(Vector3::one * scale);
    }
}

void CreatureBody::RecvExplode(MessageReader& reader) {
    // Far above what the widest claw makes, yet no blast that fills the stage.
    constexpr float kLargestScale = 10;
    const Vector3 position = reader.ReadBoundedVector3();
    // A scale of 40 becomes 10 and a scale of 0 becomes 1.
    const float scale = Clamp(reader.ReadFloat(), 1.0f, kLargestScale);
    if (!isLocal()) {
        PlayExplosion(position, scale);
    }
}

}  // namespace zentrox
