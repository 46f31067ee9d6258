/*
 * Sorts out what a gadget's collision means and applies the outcome. HandleContactBegin answers an
 * attack collider on the stage with an effect and passes other contacts to HandleCollision, which
 * filters them by team, state and repetition. A contact with an enemy creature goes on to
 * TouchEnemy, which picks one branch: guard, clash, strike or blunt touch. The guard, clash and
 * vehicle branches share currentContacts, so that one lasting touch is answered once. Stamina
 * costs to the holder go through StaminaDamage, which does nothing for a gadget without a parent
 * arm.
 */
#include "battle/effects/effects_manager.h"
#include "battle/tutorial/tutorial_weapon.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/collider.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "framework/physics/tag_util.h"
#include "framework/settings/vosk_game_system.h"
#include "gadgets/gadget.h"
#include "gadgets/vehicles/gadget_rider.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

void Show(CommonEffets effect, const Collision& collision, eTEAM_ID team, const EffectOptions& options = {}) {
    const ContactPoint& contact = collision.firstContact();
    EffectsManager::CommonEffect(effect, contact.point, contact.normal, team, options);
}

/// An effect that is as strong as the impact was fast.
void ShowImpact(CommonEffets effect, const Collision& collision, const SoundEffectInfo* sound = nullptr) {
    Show(effect, collision, eTEAM_ID::P0, {.speed = collision.relativeVelocity.magnitude(), .customAudio = sound});
}

bool AnyContains(const std::vector<Box>& boxes, Vector3 point) {
    return std::ranges::any_of(boxes, [point](const Box& box) { return box.Contain(point); });
}

bool IsGuardingArm(const Collider& collider) {
    const auto arm =
        TagUtil::IsHardBody(collider) ? collider.GetComponentInParent<PhysicsRotationSyncerArm>() : nullptr;
    return arm && arm->isGuarding();
}

/// These are blunt, but not made to be swung.
bool IsFirearmOrJet(eGadgetType type) {
    return type == eGadgetType::Revolver || type == eGadgetType::Jet || type == eGadgetType::Shotgun ||
           type == eGadgetType::Heavy;
}

void CountForLesson() {
    if (TutorialWeapon::swordDamageTutorial()) {
        TutorialWeapon::DecrimentSowrd();
    }
}

}  // namespace

// The custom sound wins only when a custom set exists and its entry is valid. The result points
// into that set or at `own`, so it must not outlive either.
const SoundEffectInfo* Gadget::Sound(SoundEffectInfo CustomGadgetSounds::* custom, const SoundEffectInfo& own) const {
    return _customSound && (*_customSound.*custom).isValid() ? &(*_customSound.*custom) : &own;
}

Ref<CreatureBody> Gadget::HandleContactBegin(const Collision& collision) {
    // This returns before HandleCollision, so a blade on the stage neither raises actionOnHit nor
    // takes up an entry in _thisFrameHits.
    if (collision.otherObject->layer() == Layer::kStage && collision.ownCollider->object().HasTag("Attack")) {
        ShowImpact(CommonEffets::HitGround, collision,
                   Sound(&CustomGadgetSounds::_colliSoundGround, _colliSoundGround));
        return nullptr;
    }
    return HandleCollision(collision, false);
}

Ref<CreatureBody> Gadget::HandleCollision(const Collision& collision, bool stay) {
    const int otherLayer = collision.otherCollider->object().layer();
    const eTEAM_ID otherTeam = LayerUtil::GetTeam(otherLayer);
    // This also ends the contact when both sides are UNDEF, so a gadget without a team is not
    // woken below by something that has no team either.
    if (otherTeam == teamId()) {
        return nullptr;
    }
    // A frozen idle gadget starts to move when another team touches it. This must stay above the
    // UNDEF test, which would return first for a gadget without a team.
    if (state() == eSTATE::Idle && _purgedRigidBody && _purgedRigidBody->isKinematic()) {
        _purgedRigidBody->SetKinematic(false);
    }
    if (teamId() == eTEAM_ID::UNDEF) {
        return nullptr;
    }

    // Listeners are told before the filters below, so they also hear of repeated contacts, of idle
    // gadgets and of contacts outside a fight.
    actionOnHit.Raise(this, _right, collision);
    // The insert both tests and records: the first contact with a body passes, and a second
    // collider of the same body is dropped while the body is in the set. Outside a fight nothing
    // is recorded, because the insert is then not reached.
    if (!VoskGameSystem::isFighting() || !_thisFrameHits.insert(collision.otherBody).second ||
        state() == eSTATE::Idle) {
        return nullptr;
    }

    const Ref<CreatureBody> creature = collision.otherObject->GetComponentInParent<CreatureBody>();
    const bool isEnemy = creature && creature->teamId() != teamId();
    if (_input && (isEnemy || (otherLayer == Layer::kStage && vibOnCollideGround()))) {
        _input->OnCollideArm(_right, &collision, eVibEvent::OnHitGround);
    }
    if (isEnemy) {
        return TouchEnemy(collision, *creature, stay);
    }
    if (otherTeam != eTEAM_ID::UNDEF) {
        ClashWithRider(collision);
    }
    return nullptr;
}

Ref<CreatureBody> Gadget::TouchEnemy(const Collision& collision, CreatureBody& creature, bool stay) {
    const EnemyContact touch{.collision = collision,
                             .creature = creature,
                             .stay = stay,
                             .throwing = isThrowing(),
                             .attackHit = IsAttackCollider(*collision.ownCollider) && !IsNonAttackBox(collision)};
    // Runs before the contact is sorted, so it also covers contacts that turn out to be guarded,
    // clashing or ignored.
    OnHitEnemy();

    const Collider& other = *collision.otherCollider;
    // Armour is tested before gadgets because a shield can be both. Tested the other way round, it
    // would clash like a sword and never reach the armour cost in MeetGuard.
    if (TagUtil::IsArmor(other) || IsGuardingArm(other)) {
        MeetGuard(touch, TagUtil::IsArmor(other));
    } else if (const Ref<Gadget> gadget = other.GetComponentInParent<Gadget>();
               gadget || other.object().HasTag("Attack")) {
        Clash(touch, gadget);
    } else if (LayerUtil::IsExtra(other.object().layer())) {
        return nullptr;
    } else if (touch.attackHit) {
        StrikeBody(touch);
        // The creature is returned even if StrikeBody found the blow too slow or ApplyDamage
        // refused it, so a result that is not null does not prove damage.
        return creature;
    } else {
        TouchWithBluntPart(touch);
    }
    return nullptr;
}

bool Gadget::IsAttackCollider(const Collider& collider) const { return collider.object().HasTag("Attack"); }

bool Gadget::IsNonAttackBox(const Collision& collision) const {
    // The empty test comes first, so a gadget without such boxes needs no child transform here.
    return !_nonAttackBox.empty() && LiesWithin(collision, _nonAttackBox, transform().child(0));
}

bool Gadget::LiesWithin(const Collision& collision, const std::vector<Box>& boxes, const Transform& frame) {
    // Each contact must lie in some box, though not all in the same one. A single point outside
    // makes the touch an attack again, while a collision without contacts counts as inside.
    return std::ranges::all_of(collision.contacts(), [&](const ContactPoint& contact) {
        return AnyContains(boxes, frame.DirectionToLocal(contact.point - frame.position()));
    });
}

/// A handle or a guard counts as the claw behind it.
void Gadget::TouchWithBluntPart(const EnemyContact& touch) {
    // While an arm holds the gadget the arm alone decides, and the throw branch is not tried even
    // if the arm declines. A loose gadget scores here only on a fresh contact and only until
    // throwHit is set.
    if (_parentArm) {
        if (HitToParentArm(touch.collision, touch.stay, nullptr)) {
            CountForLesson();
        }
    } else if (touch.throwing && !touch.stay && !throwHit) {
        ThrowHit(touch.creature, CommonEffets::ConePunch, touch.collision);
    }
}

bool Gadget::HitToParentArm(const Collision& collision, bool stay, Ref<Gadget> gadget) {
    return !stay && _parentArm && _parentArm->OnCollision(collision, false, gadget);
}

void Gadget::StrikeBody(const EnemyContact& touch) {
    const Collision& collision = touch.collision;
    // A thrown gadget skips both this speed test and the blade test below, so it hurts at any
    // speed and with either side.
    if (!touch.throwing && collision.relativeVelocity.magnitude() < _speedDamageThresould) {
        AddDamageElseCenter(collision);
        return;
    }
    if (!touch.throwing && IsBackOfBlade(collision.firstContact())) {
        AddDamageElseCenter(collision);
        // The back of a blade does no damage of its own, but the arm may still count the blow. It
        // gets null for the gadget, where a proper strike passes `this`.
        Gadget::HitToParentArm(collision, touch.stay, nullptr);
        return;
    }

    const Ref<RigidBody> body = GetAttackBody(collision.ownBody);
    const Attack attack{.attacker = body,
                        .bodyCollider = collision.otherCollider,
                        .effect = GetAttackEffect(touch.stay, collision.ownCollider),
                        .type = touch.throwing ? continuous() | eAttackType::ThrowingVelocity : continuous(),
                        .force = true,
                        .mass = attackMass(),
                        .sharpness = GetSharpNess(collision),
                        .sound = Sound(&CustomGadgetSounds::_colliSoundHit, _hitAudio),
                        .customSpeed = GetCustomAttackSpeed(body, collision.relativeVelocity, touch.creature)};
    if (touch.creature.ApplyDamage(attack, collision)) {
        // The values handed on are those of the attack just applied, so the aftermath is judged by
        // the same effect, sharpness and speed as the damage.
        OnHitTaken(touch, attack.effect, attack.sharpness, attack.customSpeed);
    } else {
        AddDamageElseCenter(collision);
    }
    if (_parentArm) {
        HitToParentArm(collision, touch.stay, this);
    }
}

bool Gadget::IsBackOfBlade(const ContactPoint& contact) const {
    if (IsZero(_bladeVector) || !_tipTransform || _singleBladeBox.empty()) {
        return false;
    }
    // A single box without volume marks the whole blade as one-edged, so no point test is made.
    // With real boxes, the contact must lie in one of them before its direction matters.
    const bool isAllBlade = _singleBladeBox.size() == 1 && _singleBladeBox.front().isZeroVolume();
    return (isAllBlade || AnyContains(_singleBladeBox, transform().child(0).PointToLocal(contact.point))) &&
           BladeIneffectiveCheck(contact);
}

bool Gadget::BladeIneffectiveCheck(const ContactPoint& contact) const {
    // With the blade vector at (0, 0, 1) in the world, a normal of (0, 0, 1) gives 1 and counts as
    // the back. A normal of (0, 0, -1) gives -1 and cuts, and so does a right angle, which gives
    // 0.
    return Dot(_tipTransform->DirectionToWorld(_bladeVector), contact.normal) > 0;
}

Ref<RigidBody> Gadget::GetAttackBody(Ref<RigidBody> hitBody) const {
    return hitBody == _attackRigidBody ? hitBody : mainRigidbody();
}

float Gadget::GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 /*relativeVelocity*/, CreatureBody& /*damagedBody*/) {
    // Zero stands for "no recorded speed", because the record belongs to one body only.
    // DrainBodyStamina then measures the speed at the contact instead.
    return body && body == _prevMainRigidBody.recordedRigid ? _prevMainRigidBody.CalcDifferenceSpeed(*body) : 0;
}

void Gadget::OnHitTaken(const EnemyContact& touch, CommonEffets effect, float sharpness, float speed) {
    constexpr float kDisplacementPause = 0.2f;  // seconds
    const Collision& collision = touch.collision;
    // A lasting contact skips the drain, the throw and the event, but still costs stamina and
    // leaves marks below.
    if (!touch.stay) {
        if (!touch.throwing) {
            DrainBodyStamina(touch, sharpness, speed);
        } else if (!throwHit) {
            const bool cuts = GetAttackEffect(false, collision.ownCollider) == CommonEffets::Slash;
            ThrowHit(touch.creature, cuts ? CommonEffets::ConeSlash : CommonEffets::ConePunch, collision);
        }
        onTakeDamage.Raise();
    }
    if (effect == _attackEffect) {
        CountForLesson();
    }
    StaminaDamage(BattleParam::hitStaminaWaste);
    DealDamage(collision);

    // The effect shows again only when the timer is exactly 0, so whatever counts it down must
    // stop there and not run below.
    if (effect == _attackEffect && !touch.stay && disPlacementEffected == 0) {
        disPlacementEffected = kDisplacementPause;
        Show(CommonEffets::Displacement, collision, teamId());
    }
}

/// The blunter and the faster a blow, the more it winds its victim.
void Gadget::DrainBodyStamina(const EnemyContact& touch, float sharpness, float speed) const {
    constexpr float kLeastSpeed = 5;  ///< units a second
    constexpr float kFullSpeed = 10;  ///< units a second
    const Ref<BodyController> posture = touch.creature.bodyController();
    // Sharpness of 1 or more has to stop here, because squaring would turn the negative rest
    // positive: 2 would give (1 - 2)² = 1, the full drain.
    if (sharpness >= 1 || !isEquiped() || !posture || IsFirearmOrJet(gadgetType())) {
        return;
    }
    if (speed <= 0) {
        speed = touch.collision.ownBody->VelocityAt(touch.collision.firstContact().point).magnitude();
    }
    // Sharpness 0.5 at speed 7.5 gives 0.25 * 0.5 = 0.125. At speed 5 the second factor is 0 and
    // nothing is drained.
    const float drain = Clamp01(Square(1 - sharpness)) * InverseLerp(kLeastSpeed, kFullSpeed, speed);
    if (drain > 0) {
        posture->StaminaDamage(drain);
    }
}

void Gadget::AddDamageElseCenter(const Collision& collision) const {
    if (!LayerUtil::IsCenterBody(collision.otherObject->layer())) {
        Show(CommonEffets::Collide, collision, teamId());
    }
}

void Gadget::DealDamage(const Collision& collision) {
    constexpr float kMarkRadius = 0.3f;
    if (const auto marks = collision.otherCollider->GetComponentInParent<DamageFX>(); marks && marks->enabled()) {
        for (const ContactPoint& contact : collision.contacts()) {
            marks->DealDamage(collision.otherCollider, collision.otherBody, contact.point, kMarkRadius);
        }
    }
}

void Gadget::MeetGuard(const EnemyContact& touch, bool isArmor) {
    const Collision& collision = touch.collision;
    // A touch that is already known ends here, so resting against a guard costs stamina once and
    // not at every contact.
    if (!CheckContactsOtherG(collision, nullptr, true)) {
        return;
    }

    // inertiaRatio() is not below 0.16, so this factor does not fall under 0.4 even for a light,
    // short gadget.
    const float momentum = std::sqrt(inertiaRatio());
    if (_parentArm && _parentArm->PunchingAttack && IsGuarded(*collision.ownCollider)) {
        Show(CommonEffets::InEffectivePunch, collision, eTEAM_ID::P0);
        // Against armour the arm is given 0, since the armour cost is charged separately below.
        // Against a guarding arm it is given the momentum.
        _parentArm->OnGuarded(!isArmor, isArmor ? 0 : momentum);
    }
    ShowImpact(CommonEffets::InEffective, collision);

    if (isArmor) {
        const Ref<Gadget> shield = collision.otherCollider->GetComponentInParent<Gadget>();
        const float cost = BattleParam::ShieldtaminaDamage * staminaWasteMul() * momentum;
        // The dearer of the two costs is taken, not their sum. Armour that is not part of a gadget
        // leaves only the plain cost.
        StaminaDamage(staminaDamageRatio() * std::max(cost, shield ? CalcSwordStaminaDamage(*shield) : 0));
    }
    // A guard ends the flight of a gadget that arrives with a blunt part, while one that arrives
    // with its attack collider stays in its throwing state.
    if (touch.throwing && !touch.attackHit) {
        _isThrowing.Set(false);
        Show(CommonEffets::InEffectivePunch, collision, eTEAM_ID::P1);
    }
}

void Gadget::Clash(const EnemyContact& touch, Ref<Gadget> other) {
    const Collision& collision = touch.collision;
    if (!CheckContactsOtherG(collision, other, true)) {
        return;
    }

    Show(CommonEffets::CollideLarge, collision, teamId());
    // Our own side of the contact picks the sound: an attack collider rings like a sword, and
    // another part sounds by the material of what it met.
    if (touch.attackHit) {
        ShowImpact(CommonEffets::Sword, collision,
                   Sound(&CustomGadgetSounds::_collideOtherAttack, _collideOtherAttack));
    } else {
        const bool isWood = collision.otherCollider->object().HasTag("Wood");
        ShowImpact(isWood ? CommonEffets::GuardGadgetWood : CommonEffets::GuardGadgetMetal, collision,
                   Sound(&CustomGadgetSounds::_collideOtherGadget, _collideOtherGadget));
    }
    if (other) {
        StaminaDamage(CalcSwordStaminaDamage(*other) * staminaDamageRatio());
    }
}

void Gadget::ClashWithRider(const Collision& collision) {
    const Ref<GadgetRider> vehicle = collision.otherObject->GetComponentInParent<GadgetRider>();
    // CheckContactsOtherG must come last because it records the pair. If it ran first, a vehicle
    // touched while not attacking would be known already, and its attack during the same touch
    // would be ignored.
    if (vehicle && vehicle->isRider() && vehicle->teamId() != teamId() && vehicle->isAttacking() &&
        CheckContactsOtherG(collision, vehicle, true)) {
        // A heavier gadget pays less: an attack mass of 4 halves the cost.
        StaminaDamage(vehicle->speedStaminaDamage() / std::sqrt(attackMass()));
        ShowImpact(CommonEffets::Sword, collision,
                   Sound(&CustomGadgetSounds::_collideOtherAttack, _collideOtherAttack));
    }
}

bool Gadget::CheckContactsOtherG(const Collision& collision, Ref<Gadget> other, bool record) {
    const Ref<SceneObject> touched =
        other ? other->CollisionContactCluster(collision.otherObject) : collision.otherObject;
    // True means a new pair. The other side is reduced to its contact cluster when a gadget is
    // given, so that parts sharing a cluster count as one touch.
    const auto known = std::ranges::find_if(
        currentContacts, [&](const ContactInfo& contact) { return contact.IsSame(object(), touched); });
    if (known != currentContacts.end()) {
        // Refreshed at each repeat, even when `record` is false, so the entry tells when the pair
        // last touched and not when it first did.
        known->collideTime = Time::now();
        return false;
    }
    if (record) {
        currentContacts.emplace_back(object(), touched, Time::now());
    }
    return true;
}

void Gadget::StaminaDamage(float damage) {
    if (damage > 0 && _parentArm) {
        // Guarding halves the cost: 0.2 becomes 0.1.
        _parentArm->StaminaDamage(_parentArm->isGuarding() ? damage / 2 : damage,
                                  {.fromOther = true, .ignoreMul = true});
    }
}

float Gadget::CalcSwordStaminaDamage(const Gadget& enemy) const {
    const bool isBlocking = !isAttacking() && enemy.isAttacking();
    // Only a gadget that blocks without attacking feels the difference in mass. An attacker four
    // times as heavy doubles the cost through the root; if both attack, the ordinary multiplier is
    // used.
    const float load = isBlocking ? enemy.attackMass() / attackMass() : staminaWasteMul();
    return enemy.staminaAttackRatio() * BattleParam::SwordStaminaDamage * std::sqrt(load * inertiaRatio());
}

float Gadget::inertiaRatio() const {
    constexpr float kFullInertia = 6.40625f;  // for each unit of mass
    constexpr float kLeastRatio = 0.16f;
    return _inertiaRatio.Get([&] {
        const Ref<RigidBody> body = mainRigidbody();
        if (!body) {
            return 1.0f;
        }
        const float byShape = majorXZ(body->inertia()) / body->mass() / kFullInertia;
        // The shape counts fully at an attack mass of 0.5, where the blend is 0, and not at all at
        // 1. With byShape 0.4, a mass of 0.75 gives 0.7; with byShape 0.1, a mass of 0.5 is lifted
        // to 0.16.
        return std::max(kLeastRatio, Lerp(byShape, 1.0f, 2 * attackMass() - 1));
    });
}

}  // namespace zentrox
