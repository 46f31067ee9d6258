/*
 * Turns contacts into wear and wear into a single break. Collisions feed the toughness count, and
 * once it runs out the local copy, or a forced call, announces the break when online and carries
 * it out. Other copies get there through the message handler registered in Setup. Both routes end
 * in the same routine, which marks the gadget broken, spawns effects and debris, and schedules
 * removal.
 */
#include "gadgets/modules/break_module.h"

#include "battle/effects/effects_manager.h"
#include "engine/physics/collider.h"
#include "framework/physics/layer_util.h"
#include "framework/physics/physics_util.h"
#include "framework/pools/pool_manager.h"
#include "gadgets/gadget_messages.h"

namespace zentrox {

void BreakModule::ListFields(FieldList& fields) {
    fields.Add("_tough", _tough);
    fields.Add("_explodeThresouldSpeed", _explodeThresouldSpeed);
    fields.Add("_destoryTime", _destoryTime);
    fields.Add("_connmonEffect", _connmonEffect);
    fields.Add("_explodePrefab", _explodePrefab);
    fields.Add("_effectPosition", _effectPosition);
}

void BreakModule::Setup(Ref<Gadget> gadget) {
    GadgetModule::Setup(gadget);
    gadget->RegisterMessageHandler({this, &BreakModule::RecvBreak}, GadgetMsgIds::MSG_BREAK, eSender::Anyone);
    // The ratio of toughness divides by this snapshot, so the fields must be loaded before Setup
    // and no wear may come earlier.
    _toughOrg = _tough;
}

void BreakModule::OnCollision(const Collision& collision) {
    if (!EffectsManager::isExists() || !collision.ownBody || collision.ownBody->isKinematic()) {
        return;
    }
    const float speed = collision.relativeVelocity.magnitude();
    const float wear = speed * PhysicsUtil::RigidBodyModeDamageMultiplyer(*collision.ownBody);
    const SceneObject& other = collision.otherCollider->object();

    if (other.HasTag("Attack") && _gadget->CheckContactsOtherG(collision, nullptr, false)) {
        const ContactPoint& contact = collision.firstContact();
        AddVelocityDamage(wear);
        EffectsManager::CommonEffect(CommonEffets::GuardGadgetMetal, contact.point, contact.normal, eTEAM_ID::P0,
                                     {.speed = speed});
    }

    const eTEAM_ID team = LayerUtil::GetTeam(other.layer());
    // An undefined team on either side never counts as an enemy.
    const bool isEnemy = team != eTEAM_ID::UNDEF && _gadget->teamId() != eTEAM_ID::UNDEF && team != _gadget->teamId();
    if (isEnemy && speed > _explodeThresouldSpeed) {
        AddVelocityDamage(wear);
    }
}

void BreakModule::AddVelocityDamage(float rate) {
    if (_isBroken) {
        return;
    }
    // With a step of 0.02 s, for example, a rate of 50 takes off 1, so a toughness of 10 lasts
    // about ten such contacts.
    _tough -= Time::kStepSeconds * rate;
    if (_tough <= 0) {
        // A copy that is not local gets no further than the ownership test in Break: its toughness
        // may fall below zero while it waits for the message.
        Break(true, false);
    }
}

void BreakModule::Break(bool effect, bool networkForce) {
    if (_isBroken || !(_gadget->isLocal() || networkForce)) {
        return;
    }
    if (_gadget->isOnline()) {
        Log::Info("SendBreak:{0}", _gadget->name());
        MessageWriter writer = _gadget->SendMessageStart(GadgetMsgIds::MSG_BREAK);
        writer.WriteBool(effect);
        _gadget->SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
    BreakReal(effect);
}

void BreakModule::RecvBreak(MessageReader& reader) {
    const bool effect = reader.ReadBool();
    Log::Info("RecvBreak:{0}", _gadget->name());
    if (!_isBroken) {
        BreakReal(effect);
    }
}

void BreakModule::BreakReal(bool effect) {
    // Removal is delayed, so contacts can still arrive; the flag keeps them from breaking the
    // gadget again.
    _isBroken = true;
    if (effect && _connmonEffect != CommonEffets::None) {
        const Transform& place = _effectPosition ? *_effectPosition : _gadget->transform();
        if (const auto blast =
                EffectsManager::CommonEffect(_connmonEffect, place.position(), place.up(), eTEAM_ID::P0)) {
            blast->SetLayer(LayerUtil::GetExplLayer(_gadget->teamId()));
        }
    }
    // Debris does not depend on `effect`, which silences only the blast above.
    if (_explodePrefab) {
        const Transform& place = _breakPosition ? *_breakPosition : _gadget->transform();
        PoolManager::PopInstance(_explodePrefab, place.position(), place.rotation());
    }
    Destroy(_gadget->object(), std::max(0.0f, _destoryTime));
}

}  // namespace zentrox
