/*
 * Turns a tap into a timed thrust. The release of the trigger goes through Shoot() on the owning
 * copy to ShootReal(), which notes the start time, and the fire message leads to the same
 * ShootReal() where it is received. From then on UpdatePile() derives state, pile position and
 * energy from the time gone by, so no message is needed to end the thrust or the return. The
 * attack overrides ask isThrusting(), which HandleCollision() ends at the first damaged creature.
 * For the computer, OnFrame() requests a ray whose result GetAiTrigger() reads.
 */
#include "gadgets/powered/gadget_pile.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/collider.h"
#include "engine/render/effects/particle_emitter.h"
#include "framework/math/math.h"
#include "framework/physics/layer_util.h"
#include "framework/pools/pool_manager.h"
#include "gadgets/gadget_messages.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetPile);

using ePILE_STATE = GadgetPile::ePILE_STATE;

void GadgetPile::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_shootSe", _shootSe);
    fields.Add("_hitSe", _hitSe);
    fields.Add("_hitParticle", _hitParticle);
    fields.Add("_shotParticle", _shotParticle);
    fields.Add("_shotPatrileLR", _shotPatrileLR);
    fields.Add("_pileLongTime", _pileLongTime);
    fields.Add("_pileReturnTime", _pileReturnTime);
    fields.Add("_pile", _pile);
    fields.Add("_handle", _handle);
    fields.Add("pileLocalPositions", pileLocalPositions);
}

void GadgetPile::OnCreate() {
    // The distance between the two stops is also the length of the computer's aiming ray, so
    // moving a stop changes how far it looks for a target. Stops at z 0 and z 2 give 2.
    pileLength = (pileLocalPositions[1] - pileLocalPositions[0]).magnitude();
    Gadget::OnCreate();
    RegisterMessageHandler(&GadgetPile::RecvShoot, GadgetMsgIds::MsgFire, eSender::Owner);
}

void GadgetPile::OnGetParent(Ref<RigidBody> body) {
    Gadget::OnGetParent(body);
    _body = body ? body->GetComponentInParent<CreatureBody>() : nullptr;
}

/// The sleeve rolls about its track so that the grip bar lies across the claw, and the vents face out on either side.
void GadgetPile::SetRight(int right, bool reverse) {
    constexpr float kModelTurn = 90;
    constexpr float kHandleTurn = 64;
    Gadget::SetRight(right, reverse);
    // Any _handOfs but 1 counts as the other side: 1 turns the sleeve by +90 and the handle by +64
    // degrees, the rest by -90 and -64.
    const float side = _handOfs == 1 ? 1 : -1;
    if (transform().childCount() > 0) {
        transform().child(0).SetLocalRotation(Quaternion::Euler(0, 0, side * kModelTurn));
    }
    if (_handle) {
        _handle->SetLocalRotation(Quaternion::Euler(0, side * kHandleTurn, 0));
    }
}

void GadgetPile::TriggerAction() {
    if (isLocal()) {
        tapModule.TriggerAction();
    }
}

void GadgetPile::TriggerReleaseAction() {
    // The tap module is asked first so that it hears of each release, even one during the return;
    // placed behind the other tests, short-circuiting would hide those releases from it.
    if (tapModule.TriggerReleaseAction() && _state == ePILE_STATE::None && !(_body && _body->isLoserCounting())) {
        Shoot();
    }
}

void GadgetPile::Shoot() {
    if (!isLocal()) {
        return;
    }
    ShootReal();
    if (isOnline()) {
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgFire);
        SendMessageEnd(writer, eNetworkChannels::PreferReliable);
    }
}

void GadgetPile::ShootReal() {
    // Clearing the flag arms the new thrust; left set, isThrusting() would stay false. The state
    // is not tested here, so a shot message that arrives during the return starts the thrust over.
    _pileHit = false;
    _state = ePILE_STATE::Longen;
    _triggetTime = BattleManager::RealTime();
    if (_shotParticle) {
        _shotParticle->Play();
    }
    if (const Ref<ParticleEmitter>& side = _shotPatrileLR[Right() == 1 ? 1 : 0]) {
        side->Play();
    }
    if (_shootSe) {
        EffectsManager::SoundEffect(_shootSe, position());
    }
}

void GadgetPile::UpdatePile() {
    if (_state == ePILE_STATE::None) {
        return;
    }
    // With 0.2 s out and 3.8 s back, t = 0.1 puts the pile halfway out with energy 0.5, t = 2.1
    // halfway back with energy 0.5 again, and past 4.0 it rests with energy 1.
    const float t = BattleManager::RealTime() - _triggetTime;
    Vector3 at;
    // This test has to come first: with a return time of 0 it takes each t past the thrust, so the
    // division by _pileReturnTime below is never reached.
    if (t > _pileLongTime + _pileReturnTime) {
        _state = ePILE_STATE::None;
        at = pileLocalPositions[0];
        _energy = 1;
    } else if (t > _pileLongTime) {
        _state = ePILE_STATE::Return;
        const float r = Clamp01((t - _pileLongTime) / _pileReturnTime);
        at = Lerp(pileLocalPositions[1], pileLocalPositions[0], r);
        _energy = r;
    } else {
        const float r = Clamp01(t / _pileLongTime);
        at = Lerp(pileLocalPositions[0], pileLocalPositions[1], r);
        _energy = 1 - r;
    }
    if (_pile) {
        _pile->SetLocalPosition(at);
    }
}

void GadgetPile::OnStep() {
    Gadget::OnStep();
    // OnFrame() makes the same call. That cannot speed the pile up, since its place is worked out
    // anew from the clock and not advanced by each call.
    UpdatePile();
}

void GadgetPile::OnFrame() {
    UpdatePile();
    const Ref<RaycastManager> rays = RaycastManager::Instance();
    if (!rays || _state != ePILE_STATE::None || !isEquiped()) {
        // With an invalid handle GetAiTrigger() sees no target, so a result from before the shot
        // cannot cause a tap while the pile is out.
        raycastId.SetInvalid();
        return;
    }
    const Ref<Transform> tip = _tipTransform ? _tipTransform : Ref<Transform>(&transform());
    rays->RequestRaycast(raycastId, tip->position(), tip->forward(), pileLength,
                         LayerGameUtil::GetAttackLayerMask(teamId()));
}

eAttackType GadgetPile::continuous() const {
    return isThrusting() ? eAttackType::Enter | eAttackType::EnterFixed : eAttackType::Enter;
}

float GadgetPile::GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody) {
    constexpr float kThrustSpeed = 120;
    const float speed = Gadget::GetCustomAttackSpeed(body, relativeVelocity, damagedBody);
    // The constant is a floor: 30 becomes 120, while 150 stays 150.
    return isThrusting() ? std::max(speed, kThrustSpeed) : speed;
}

Ref<CreatureBody> GadgetPile::HandleCollision(const Collision& collision, bool stay) {
    const bool thrusting = isThrusting();
    const Ref<CreatureBody> damaged = Gadget::HandleCollision(collision, stay);
    if (!thrusting || !damaged) {
        return damaged;
    }
    // Set only after the base call, so that isThrusting() still holds while this contact is
    // handled. A contact that damages no creature has returned above and leaves the thrust live
    // for the next one.
    _pileHit = true;
    if (_hitSe) {
        EffectsManager::SoundEffect(_hitSe, position());
    }
    if (_hitParticle) {
        if (const Ref<SceneObject> blast =
                PoolManager::PopInstance(_hitParticle, collision.firstContact().point, rotation())) {
            blast->SetLayer(LayerUtil::GetExplLayer(teamId()));
        }
    }
    return damaged;
}

/// The computer taps when the pile's track points at a body, and never holds the trigger, which would not shoot.
bool GadgetPile::GetAiTrigger(bool& trigger, Ref<VoskAi> /*ai*/) {
    bool onTarget = false;
    if (const Ref<RaycastManager> rays = RaycastManager::Instance();
        rays && raycastId.isValid() && rays->HasResult(raycastId)) {
        const RayHit& hit = rays->GetRaycastResult()[raycastId._index];
        onTarget = hit.distance > 0 && hit.collider && LayerUtil::IsBody(hit.collider->object().layer());
    }
    trigger = tapAiModule.GetAiTrigger(onTarget);
    return true;
}

bool GadgetPile::ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) {
    constexpr int kMostThrowingLevel = 2;
    if (purgeOnDown() && _body && _body->isLoserCounting() && ai && ai->aiLevel() <= kMostThrowingLevel) {
        throwing = true;
        return true;
    }
    return false;
}

}  // namespace zentrox
