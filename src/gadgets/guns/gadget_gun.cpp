/*
 * Turns trigger taps into instant ray shots, with the local copy deciding and its peers replaying.
 * An ended tap reaches TriggerGun, which checks CanShoot, pays ammo and stamina, kicks the body
 * and calls Shoot, or starts a reload when the gun is empty. Shoot casts the ray, deals the damage
 * and sends the end point with a hit code, from which RecvShoot rebuilds the shot. A reload is a
 * coroutine whose handle doubles as the flag that blocks shots and further reloads. For a computer
 * player, OnFrame requests an aiming ray and GetAiTrigger reads its result.
 */
#include "gadgets/guns/gadget_gun.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "creatures/appearance/damage_fx.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/effects/particle_emitter.h"
#include "framework/physics/layer_util.h"
#include "framework/pools/pool_manager.h"
#include "gadgets/breakables/breakable_interfaces.h"
#include "gadgets/effects/line_effects.h"
#include "gadgets/gadget_messages.h"
#include "gadgets/guns/laser_pointer.h"
#include "input/ai/vosk_ai.h"
#include "net/network_manager_for_objects.h"
#include "net/network_platform_identity.h"
#include "online/regulation.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetGun);

namespace {

// An unset clip is silent. Without a source the clip plays as a loose effect at `position`, so a
// gun that has no AudioSource is still heard.
void PlayClip(Ref<AudioSource> source, const AssetRef<AudioClip>& clip, Vector3 position) {
    if (!clip) {
        return;
    }
    source ? source->PlayOneShot(clip) : EffectsManager::SoundEffect(clip, position);
}

}  // namespace

void GadgetGun::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_muzzlePos", _muzzlePos);
    fields.Add("_forcePos", _forcePos);
    fields.Add("_recoilSpeed", _recoilSpeed);
    fields.Add("_muzzleEffect", _muzzleEffect);
    fields.Add("_source", _source);
    fields.Add("_fire", _fire);
    fields.Add("_empty", _empty);
    fields.Add("_reload", _reload);
    fields.Add("_bulletLine", _bulletLine);
    fields.Add("_recoilTime", _recoilTime);
    fields.Add("_ammo", _ammo);
    fields.Add("_animator", _animator);
    fields.Add("_reloadState", _reloadState);
    fields.Add("_staminaDamage", _staminaDamage);
    fields.Add("_staminaDamageBody", _staminaDamageBody);
    fields.Add("_laserPoiner", _laserPoiner);
    fields.Add("_bulletDamageRatio", _bulletDamageRatio);
    fields.Add("_reloadTime", _reloadTime);
    fields.Add("_originalReloadLength", _originalReloadLength);
    fields.Add("_reloadStamina", _reloadStamina);
    fields.Add("_shootStamina", _shootStamina);
}

void GadgetGun::OnCreate() {
    Gadget::OnCreate();
    _tapModule.canRenda = true;
    // The count held here becomes the full magazine that Reloading() restores, so it has to be
    // taken before the first shot lowers `_ammo`.
    _defaultAmmo = _ammo;
    RegisterMessageHandler(&GadgetGun::RecvShoot, GadgetMsgIds::MsgFire, eSender::Owner);
    RegisterMessageHandler(&GadgetGun::RecvReload, GadgetMsgIds::MsgReload, eSender::Owner);
}

void GadgetGun::OnGetParent(Ref<RigidBody> body) {
    Gadget::OnGetParent(body);
    // Looked up again at each change of parent and null without an arm, so users of `_parentBody`
    // must test it.
    _parentBody = parentArm() ? parentArm()->GetComponentInParent<CreatureBody>() : nullptr;
}

float GadgetGun::bulletDamage() const { return BattleParam::punchDamage * _bulletDamageRatio; }

bool GadgetGun::CanShoot() const {
    // Both comparisons are strict. With a recoil time of 0.5 and a last shot at 10.0, the gun is
    // still blocked at 10.5 and free just after; an arm with exactly `_shootStamina` left cannot
    // fire.
    return BattleManager::RealTime() > _prevShootTime + _recoilTime && !isReloading() && parentArm() &&
           parentArm()->stamina() > _shootStamina;
}

void GadgetGun::TriggerReleaseAction() {
    if (TapEnded()) {
        TriggerGun();
    }
}

void GadgetGun::TriggerGun() {
    // The gate covers the reload below too: an empty gun also waits out its recoil time and needs
    // an arm. Peers stop here and get their shots through RecvShoot.
    if (!CanShoot() || !isLocal()) {
        return;
    }
    if (_ammo > 0) {
        --_ammo;
        ConsumeStamina();
        // The kick is left out while the holder is being counted out as the loser. A gun with no
        // `_parentBody` still kicks.
        if (equipRigidbody() && _forcePos && !(_parentBody && _parentBody->isLoserCounting())) {
            equipRigidbody()->AddForceAt(-_forcePos->forward() * _recoilSpeed, _forcePos->position(),
                                         Push::VelocityChange);
        }
        _prevShootTime = BattleManager::RealTime();
        PlayFireEffect();
        Shoot(muzzlePos()->forward());
        return;
    }
    // Reloading asks for more than firing does: a known holder who is not being counted out, and
    // more stamina. With the default costs an arm at 0.2 can still fire (0.05) but cannot reload
    // (0.3).
    if (_parentBody && !_parentBody->isLoserCounting() && parentArm() && parentArm()->stamina() > _reloadStamina) {
        if (isOnlineAndLocal()) {
            SendReload();
        }
        Reload();
    }
}

void GadgetGun::ConsumeStamina() {
    if (parentArm()) {
        parentArm()->StaminaDamage(_shootStamina, {.nonzero = true, .ignoreMul = true});
    }
}

void GadgetGun::PlayFireEffect() {
    PlayClip(_source, _fire, position());
    if (const Ref<ParticleEmitter> flash = muzzleEffect()) {
        flash->Play();
    }
}

// A null `end` marks a miss, and the pooled line then keeps its own length. `direction` need not
// be of unit length: RecvShoot passes the whole way from muzzle to end.
void GadgetGun::DrawTracer(Vector3 direction, const Vector3* end) const {
    if (!_bulletLine) {
        return;
    }
    const Vector3 from = muzzlePos()->position();
    const Ref<SceneObject> line = PoolManager::PopInstance(_bulletLine, from, Quaternion::Look(direction));
    const Ref<LineFadeout> tracer = line ? line->GetComponent<LineFadeout>() : nullptr;
    if (tracer && end) {
        tracer->SetPositions(from, *end);
    }
}

void GadgetGun::Shoot(Vector3 direction) {
    // The pointer gets the direction before the ray is cast, so any change it makes reaches the
    // ray, the tracer and the end point sent to peers.
    if (_laserPoiner) {
        _laserPoiner->Modify(direction);
    }
    const Vector3 from = muzzlePos()->position();
    const RayHit hit = Physics::Raycast(from, direction, maxDistance, LayerGameUtil::GetAttackLayerMask(teamId()));
    if (!hit) {
        if (isOnlineAndLocal()) {
            // Peers use a missed shot's end only for its direction, so a point at full range along
            // the ray is enough.
            SendShoot(from + direction.normalized() * maxDistance, kMissed);
        }
        DrawTracer(direction, nullptr);
        return;
    }
    DrawTracer(direction, &hit.point);

    const Collider& collider = *hit.collider;
    bool guarded = false;
    int16_t code = kHitGround;
    if (hit.body && LayerUtil::IsBody(hit.body->object().layer())) {
        const Ref<PhysicsRotationSyncerArm> arm = hit.body->GetComponentInParent<PhysicsRotationSyncerArm>();
        guarded = Regulation::gunGuardable() && arm && arm->isGuarding();
        // Hit gets no creature here because the damage is dealt further down. Passing one would
        // hurt it twice.
        guarded ? HitGuard(hit.point, hit.normal) : Hit(hit.point, hit.normal, nullptr);
        code = kHitBody;
    } else {
        HitGround(hit.point, hit.normal);
    }

    const Ref<Gadget> gadget = collider.GetComponentInParent<Gadget>();
    // A gadget has to be breakable itself; for anything else the search goes up from the collider.
    if (IBreakable* breakable =
            gadget ? dynamic_cast<IBreakable*>(gadget.get()) : collider.GetComponentInParent<IBreakable>().get()) {
        breakable->Break(false, true);
    }

    // This branch returns before the creature lookup, so a shot stopped by a gadget deals no body
    // damage, even when the gadget is in a creature's hand. Peers are told kHitBody, whose 0 makes
    // them show a blast without looking for a creature.
    if (gadget) {
        EffectsManager::CommonEffect(CommonEffets::Sword, hit.point, hit.normal, eTEAM_ID::P0);
        if (isOnlineAndLocal()) {
            SendShoot(hit.point, guarded ? kGuarded : kHitBody);
        }
        if (isLocal() && _staminaDamage > 0) {
            gadget->SendStaminaDamage(_staminaDamage);
        }
        return;
    }

    // A guarded shot drops the creature and so its damage, but the marks below are still made.
    const Ref<CreatureBody> creature = guarded ? nullptr : collider.GetComponentInParent<CreatureBody>();
    if (creature) {
        creature->AddDamage(bulletDamage(), true, transform(), nullptr, 1);
    }
    if (const Ref<DamageFX> marks = collider.GetComponentInParent<DamageFX>()) {
        constexpr float kMarkRadius = 0.15f;
        marks->DealDamage(hit.collider, hit.body, hit.point, kMarkRadius, 1, 1, 1, 0);
    }
    if (isOnlineAndLocal()) {
        if (creature) {
            const Ref<NetworkPlatformIdentity> identity = creature->GetComponent<NetworkPlatformIdentity>();
            // The network id lets each peer find the same creature. Without an identity the code
            // falls back to 0, a body hit with no creature named.
            code = identity ? identity->networkId() : kHitBody;
        } else if (guarded) {
            code = kGuarded;
        }
        SendShoot(hit.point, code);
    }
}

void GadgetGun::Hit(Vector3 point, Vector3 normal, Ref<CreatureBody> creature) {
    if (const Ref<SceneObject> blast = EffectsManager::CommonEffect(CommonEffets::Expl, point, normal, eTEAM_ID::P0)) {
        // Explosion layers are chosen from two sides only: P0 keeps its own, and every other team
        // shares P1's.
        blast->SetLayer(LayerUtil::GetExplLayer(teamId() == eTEAM_ID::P0 ? eTEAM_ID::P0 : eTEAM_ID::P1));
    }
    if (creature) {
        creature->AddDamage(bulletDamage(), true, transform(), nullptr, _staminaDamageBody);
    }
}

void GadgetGun::HitGuard(Vector3 point, Vector3 normal) {
    EffectsManager::CommonEffect(CommonEffets::InEffectivePunch, point, normal, eTEAM_ID::P0);
}

void GadgetGun::HitGround(Vector3 point, Vector3 normal) {
    EffectsManager::CommonEffect(CommonEffets::HitGround, point, normal, eTEAM_ID::P0);
}

void GadgetGun::SendShoot(Vector3 end, int16_t code) {
    MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgFire);
    // RecvShoot reads this byte and drops it, but it must stay: both ends rely on the order byte,
    // vector, 16-bit code.
    writer.WriteByte(1);
    writer.WriteVector3(end);
    writer.WriteInt16(code);
    SendMessageEnd(writer, eNetworkChannels::Unreliable);
}

void GadgetGun::RecvShoot(MessageReader& reader) {
    reader.ReadByte();
    const Vector3 end = reader.ReadBoundedVector3();
    const int16_t code = reader.ReadInt16();

    PlayFireEffect();
    // The tracer starts at this copy's own muzzle, which may stand a little apart from the
    // owner's, and runs to the owner's end point.
    const Vector3 from = muzzlePos()->position();
    const Vector3 shot = end - from;
    if (code == kMissed) {
        DrawTracer(shot, nullptr);
        return;
    }
    DrawTracer(shot, &end);
    if (code == kGuarded || code == kHitGround) {
        // The reversed shot stands in for the surface normal and is not of unit length: from (0,
        // 1, 0) to (0, 1, 10) it is (0, 0, -10).
        code == kGuarded ? HitGuard(end, -shot) : HitGround(end, -shot);
        return;
    }
    if (code < 0) {
        return;
    }
    Ref<CreatureBody> creature;
    // Code 0 names no creature, so it skips the lookup and only the blast is shown.
    if (const Ref<NetworkManagerForObjects> network = NetworkManagerForObjects::Instance(); network && code > 0) {
        const Ref<NetworkPlatformIdentity> identity = network->GetObject(code);
        creature = identity ? identity->GetComponent<CreatureBody>() : nullptr;
    }
    // The shot's normal does not travel: a replayed blast stands straight up.
    Hit(end, Vector3::up, creature);
}

void GadgetGun::SendReload() {
    MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgReload);
    SendMessageEnd(writer, eNetworkChannels::Unreliable);
}

void GadgetGun::Reload() {
    // A gun without an animator or a reload state is never refilled here, since only Reloading()
    // restores `_ammo`.
    if (isReloading() || !_animator || _reloadState.empty()) {
        PlayClip(_source, _empty, position());
        return;
    }
    _animator->Play(_reloadState, 0);
    _reloading = StartRoutine(Reloading());
    PlayClip(_source, _reload, position());
}

Routine GadgetGun::Reloading() {
    const float end = BattleManager::RealTime() + _reloadTime;
    if (parentArm() && isLocal()) {
        parentArm()->StaminaDamage(_reloadStamina, {.nonzero = true, .ignoreMul = true});
    }
    // Gives the animator a frame to enter the reload state. Otherwise the IsInState loop below
    // could end at once and refill the gun for nothing.
    co_await NextFrame{};
    // Fits the clip to the reload time: a clip of 4 seconds with `_reloadTime` 2 plays at speed 2.
    // A time of 0 keeps speed 1 and waits for the state to end.
    _animator->SetSpeed(_reloadTime > 0 ? _originalReloadLength / _reloadTime : 1);
    if (_reloadTime > 0) {
        while (BattleManager::RealTime() < end) {
            co_await NextFrame{};
        }
    } else {
        while (_animator->IsInState(_reloadState)) {
            co_await NextFrame{};
        }
    }
    // Rounds return only at the end, together with the cleared handle, so a reload that is cut
    // short leaves the gun empty.
    _reloading = {};
    _ammo = _defaultAmmo;
    _animator->SetSpeed(1);
}

void GadgetGun::OnFrame() {
    const Ref<RaycastManager> rays = RaycastManager::Instance();
    // The pause before aiming again shrinks with the level: 2 seconds at level 1, half a second at
    // level 4. Level 0, held until GetAiTrigger first runs, counts as 1 and avoids a division by
    // zero.
    if (rays && canShoot() && BattleManager::RealTime() - _prevShootTime > 2.0f / std::max(1, aiLevel)) {
        const Ref<Transform> muzzle = muzzlePos();
        rays->RequestRaycast(raycastId, muzzle->position(), muzzle->forward(), maxDistance,
                             LayerGameUtil::GetAttackLayerMask(teamId()));
    } else {
        // Without this GetAiTrigger could act on a ray from before the last shot.
        raycastId.SetInvalid();
    }
}

/// The barrel's ray says when to fire, and the trigger is tapped for it, since a held one never fires.
bool GadgetGun::GetAiTrigger(bool& trigger, Ref<VoskAi> ai) {
    aiLevel = ai->aiLevel();
    bool onTarget = false;
    if (const Ref<RaycastManager> rays = RaycastManager::Instance();
        rays && raycastId.isValid() && rays->HasResult(raycastId)) {
        const RayHit& hit = rays->GetRaycastResult()[raycastId._index];
        onTarget = hit.distance > 0 && hit.collider && LayerUtil::IsBody(hit.collider->object().layer());
    }
    trigger = _aiTaps.GetAiTrigger(onTarget);
    return true;
}

}  // namespace zentrox
