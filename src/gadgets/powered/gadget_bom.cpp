/*
 * Runs a bomb that collisions wear down until it bursts, with a throwing and a fire-spitting
 * variant. HandleCollision turns impact speed into wear, AddVelocityDamage takes it off _tough,
 * and at zero the local copy calls Break, which tells the other copies and then bursts through
 * BreakReal. A copy that receives the message goes to BreakReal directly, so it does not send the
 * message on. _isBroken is the shared latch that stops wear, collisions and a second burst while
 * the object waits for its removal.
 */
#include "gadgets/powered/gadget_bom.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "battle/effects/particle_controller.h"
#include "creatures/attacks/attack_coli.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/physics/layer_util.h"
#include "framework/physics/physics_util.h"
#include "framework/pools/pool_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "gadgets/gadget_messages.h"
#include "gadgets/guns/bullet.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetBom);
REGISTER_COMPONENT(GadgetBomThrow);
REGISTER_COMPONENT(GadgetBomTorch);

void GadgetBom::ListFields(FieldList& fields) {
    GadgetMultiHandle::ListFields(fields);
    fields.Add("_explodeThresouldSpeed", _explodeThresouldSpeed);
    fields.Add("_explodePrefab", _explodePrefab);
    fields.Add("_tough", _tough);
    fields.Add("_hitEffect", _hitEffect);
    fields.Add("_connmonEffect", _connmonEffect);
    fields.Add("_destoryTime", _destoryTime);
    fields.Add("_effectPosition", _effectPosition);
}

void GadgetBom::OnCreate() {
    // The loaded toughness becomes the full mark for energy(): _tough 4 of 10 reads as 0.4.
    _touchOrg = _tough;
    GadgetMultiHandle::OnCreate();
    // Open to any sender because ThrowHit lets a copy that is not local break the bomb and send
    // this message too.
    RegisterMessageHandler(&GadgetBom::RecvBreak, GadgetMsgIds::MSG_BREAK, eSender::Anyone);
}

void GadgetBom::AddVelocityDamage(float rate) {
    // A NaN would stick in _tough and make the test against 0 false from then on, so the bomb
    // could no longer wear out.
    if (_isBroken || !std::isfinite(rate)) {
        return;
    }
    _tough -= Time::kStepSeconds * rate;
    // Other copies count the wear too, but they wait for the message even when their own count has
    // run out.
    if (_tough <= 0 && isLocal()) {
        Break(true, false);
    }
}

void GadgetBom::Break(bool effect, bool networkForce) {
    if (_isBroken || !(networkForce || isLocal())) {
        return;
    }
    if (isOnline()) {
        Log::Info("SendBreak:{0}", name());
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MSG_BREAK);
        // RecvBreak must read in this same order: the flag first, then the position.
        writer.WriteBool(effect);
        writer.WriteVector3(position());
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
    BreakReal(effect);
}

void GadgetBom::RecvBreak(MessageReader& reader) {
    const bool effect = reader.ReadBool();
    const Vector3 where = reader.ReadBoundedVector3();
    Log::Info("RecvBreak:{0}", name());
    if (_isBroken) {
        return;  // a copy that burst by itself has nothing more to do
    }
    // A held bomb keeps its place in the hand. A loose one may have drifted from the sender's
    // copy, so it is moved before BreakReal reads the position for the blast.
    if (!isEquiped()) {
        transform().SetPosition(where);
    }
    BreakReal(effect);
}

// Does not test _isBroken itself; Break and RecvBreak do so before they call it. The common effect
// and the prefab are independent, so a burst without the effect still releases the prefab's blast.
void GadgetBom::BreakReal(bool effect) {
    _isBroken = true;
    const Transform& place = _effectPosition ? *_effectPosition : transform();
    const Vector3 at = _effectPosition ? place.position() : centerPosition();
    if (effect && _connmonEffect != CommonEffets::None) {
        if (const Ref<SceneObject> blast = EffectsManager::CommonEffect(_connmonEffect, at, place.up(), eTEAM_ID::P0)) {
            blast->SetLayer(LayerUtil::GetExplLayer(teamId()));
        }
    }
    if (_explodePrefab) {
        if (const Ref<SceneObject> blast = PoolManager::PopInstance(_explodePrefab, position(), rotation())) {
            if (const Ref<AttackColi> attack = blast->GetComponent<AttackColi>()) {
                // The blast takes the bomb's team and that team's explosion layer, so its hits
                // count for the right side.
                attack->SetTeamId(teamId());
                blast->SetLayer(LayerUtil::GetExplLayer(teamId()));
            }
        }
    }
    // A negative time counts as 0. With a longer one the object stays for a while, but _isBroken
    // already makes it ignore collisions.
    Destroy(object(), std::max(0.0f, _destoryTime));
}

Ref<CreatureBody> GadgetBom::HandleCollision(const Collision& collision, bool stay) {
    if (_isBroken || !VoskGameSystem::isFighting()) {
        return nullptr;
    }
    const float speed = collision.relativeVelocity.magnitude();
    // Wear is a rate per second, the impact speed scaled by the own body's multiplier, or by 1
    // without a body. At speed 8 and multiplier 1, one step takes 8 times the step length off
    // _tough.
    const float wear = speed * (collision.ownBody ? PhysicsUtil::RigidBodyModeDamageMultiplyer(*collision.ownBody) : 1);
    const SceneObject& other = collision.otherCollider->object();
    const ContactPoint& contact = collision.firstContact();

    if (!stay && other.HasTag("Attack") && CheckContactsOtherG(collision, nullptr, false)) {
        AddVelocityDamage(wear);
        EffectsManager::CommonEffect(CommonEffets::GuardGadgetMetal, contact.point, contact.normal, eTEAM_ID::P0);
    }
    const eTEAM_ID otherTeam = LayerUtil::GetTeam(other.layer());
    const bool isEnemy = otherTeam != eTEAM_ID::UNDEF && teamId() != eTEAM_ID::UNDEF && otherTeam != teamId();
    // Lasting contact counts here as well, step after step, while the attack branch above takes
    // just the first touch. A side of UNDEF is no enemy.
    if (isEnemy && speed > _explodeThresouldSpeed) {
        AddVelocityDamage(wear);
    }
    // _hitEffect serves as a switch; the effect shown is Crash. A surface without a team also sets
    // it off, since UNDEF differs from the bomb's side.
    if (_hitEffect != CommonEffets::None && otherTeam != teamId() && state() != eSTATE::Idle && !stay) {
        EffectsManager::CommonEffect(CommonEffets::Crash, contact.point, contact.normal, eTEAM_ID::P0);
    }
    return GadgetMultiHandle::HandleCollision(collision, stay);
}

void GadgetBom::ThrowHit(CreatureBody& body, CommonEffets effect, const Collision& collision) {
    // The local copy does not burst on this path. Another copy needs networkForce to get past the
    // ownership test in Break.
    if (!isLocal()) {
        Break(true, true);
    }
    GadgetMultiHandle::ThrowHit(body, effect, collision);
}

void GadgetBomThrow::ListFields(FieldList& fields) {
    GadgetBom::ListFields(fields);
    fields.Add("throwModule", throwModule);
}

void GadgetBomThrow::OnCreate() {
    throwModule.Setup(this);
    GadgetBom::OnCreate();
}

float GadgetBomThrow::Range() const {
    float range = GadgetBom::Range();
    // The result can be ignored, because GetRange leaves range untouched when it returns false.
    throwModule.GetRange(range);
    return range;
}

bool GadgetBomThrow::ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) {
    constexpr float kThrowDistance = 5;
    // Hyper mode skips the tests of direction, distance and AI level. The AI must not be null
    // here.
    if (ai->isHyper()) {
        throwing = true;
        return true;
    }
    return throwModule.ModifyAiPurge(throwing, ai, ai->transform().forward(), kThrowDistance);
}

void GadgetBomTorch::ListFields(FieldList& fields) {
    GadgetBom::ListFields(fields);
    fields.Add("_flameEffect", _flameEffect);
    fields.Add("_torchEffect", _torchEffect);
    fields.Add("_bulletPrefab", _bulletPrefab);
    fields.Add("_muzzlePos", _muzzlePos);
    fields.Add("_bulletSpeed", _bulletSpeed);
    fields.Add("_fireInterval", _fireInterval);
    fields.Add("_staminaWastePerSec", _staminaWastePerSec);
}

void GadgetBomTorch::OnStart() {
    _consume.Setup(this, _staminaWastePerSec, false);
    GadgetBom::OnStart();
}

void GadgetBomTorch::PlayEffect(const Ref<ParticleController>& effect, bool playing) const {
    if (effect) {
        effect->SetPlaying(playing);
    }
}

void GadgetBomTorch::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    PlayEffect(_torchEffect, true);
    GadgetBom::Equip(parent, team, lerp, handType);
}

bool GadgetBomTorch::OnPurge(bool throwing) {
    PlayEffect(_torchEffect, false);
    GadgetBom::OnPurge(throwing);
    return true;
}

bool GadgetBomTorch::TriggerStayAction() {
    // Without fuel the wick goes out and nothing is fired; a flame still showing dies through the
    // countdown in OnStep.
    if (!_consume.Consume(1)) {
        PlayEffect(_torchEffect, false);
        return false;
    }
    const float now = BattleManager::RealTime();
    // _prevFireTime starts far in the past, so the first press can fire at once. At an interval of
    // 0.5 the next puff leaves on the first step more than 0.5 seconds later.
    if (now - _prevFireTime > _fireInterval && _bulletPrefab && _muzzlePos) {
        _prevFireTime = now;
        Invoke();
        if (const Ref<Bullet> puff =
                PoolManager::PopInstanceC(_bulletPrefab, _muzzlePos->position(), _muzzlePos->rotation())) {
            puff->SetTeamId(teamId());
            puff->object().SetLayer(teamId() == eTEAM_ID::P0 ? Layer::kP0GadgetInner : Layer::kP1GadgetInner);
            if (const Ref<RigidBody> body = puff->GetComponent<RigidBody>()) {
                body->SetVelocity(_muzzlePos->forward() * _bulletSpeed);
            }
        }
    }
    // Renewed in every step of fire, also between puffs, so the flame does not flicker. After the
    // last one OnStep counts 2, 1, 0 and puts it out at 0.
    _actionCount = 2;
    PlayEffect(_flameEffect, true);
    return true;  // the arm does not guard while it fires
}

void GadgetBomTorch::OnStep() {
    if (_actionCount > 0 && --_actionCount == 0) {
        PlayEffect(_flameEffect, false);
    }
    GadgetBom::OnStep();
}

/// Holds the trigger while a rival stands within the fire's reach, and the fuel lasts.
bool GadgetBomTorch::GetAiTrigger(bool& trigger, Ref<VoskAi> ai) {
    constexpr float kReach = 4;
    // energy() is the fuel here, not the toughness that GadgetBom reports.
    trigger = energy() > 0 && ai && ai->targetDistance() < kReach;
    return true;
}

}  // namespace zentrox
