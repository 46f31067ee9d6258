/*
 * Drives a two-handed saw whose running state, _chainActive, steers its glow, sound, animation,
 * damage and hold on the arms. On the local copy a trigger with fuel calls Invoke, and OnStep
 * turns isInvoked() into that state; other copies get it through RecvState. A change runs
 * OnChainActive, which sends the message from the local copy and recolours the blade on whichever
 * copy it runs. Collisions read the state to choose between a plain hit and a cut.
 */
#include "gadgets/powered/gadget_chainsaw.h"

#include "battle/effects/effects_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/physics/layer_util.h"
#include "gadgets/breakables/breakable_interfaces.h"
#include "gadgets/gadget_messages.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetChainsaw);

void GadgetChainsaw::ListFields(FieldList& fields) {
    GadgetTwohand::ListFields(fields);
    fields.Add("_animator", _animator);
    fields.Add("_audios", _audios);
    fields.Add("audioSource", audioSource);
    fields.Add("_light", _light);
    fields.Add("_consume", _consume);
    fields.Add("_blades", _blades);
    fields.Add("_bladeRenderer", _bladeRenderer);
    fields.Add("_emissionColor", _emissionColor);
    fields.Add("_damMult", _damMult);
}

void GadgetChainsaw::OnCreate() {
    GadgetTwohand::OnCreate();
    _chainActive.changed().Subscribe(this, &GadgetChainsaw::OnChainActive);
    RegisterMessageHandler(&GadgetChainsaw::RecvState, GadgetMsgIds::MsgExState, eSender::Owner);
    _consume.Setup(this);
    if (audioSource) {
        audioSource->SetMinDistance(EffectsManager::defaultMinDistance);
        audioSource->SetSpatialBlend(EffectsManager::defaultSpatialBlend);
    }
    if (_light) {
        _light->object().SetActive(false);
    }
}

void GadgetChainsaw::OnChainActive(bool active) {
    if (isOnlineAndLocal()) {
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgExState);
        writer.WriteByte(active ? 1 : 0);
        // A lost stop would leave the chain running on the other copies, with no later message to
        // end it until the next change. A lost start merely leaves it still there, so it can go
        // the cheaper way.
        SendMessageEnd(writer, active ? eNetworkChannels::Unreliable : eNetworkChannels::Reliable);
    }
    if (_bladeRenderer) {
        for (const AssetRef<Material>& material : _bladeRenderer->materials()) {
            // Black emission turns the glow off.
            material->SetColor("_EmissionColor", active ? _emissionColor : Color::black);
        }
    }
}

void GadgetChainsaw::SetArmsRecovering(bool recovering) const {
    const Ref<ArmController> arms = armController();
    for (int index = 0; arms && index < ArmController::kArmCount; ++index) {
        if (const Ref<PhysicsRotationSyncerArm> arm = arms->GetArmPhysics(index)) {
            // The flag is the reverse of the argument: recovering false sets stopRecov to true.
            arm->stopRecov = !recovering;
        }
    }
}

void GadgetChainsaw::TriggerAction() {
    // The press itself invokes once and starts the sound; TriggerStayAction keeps the chain going
    // after that.
    if (_consume.Consume(1)) {
        if (audioSource && !_audios.isPlaying()) {
            _audios.Play(audioSource);
        }
        Invoke();
    }
}

bool GadgetChainsaw::TriggerStayAction() {
    if (_consume.Consume(1)) {
        Invoke();
    }
    // True even without fuel. The chain stops all the same, because nothing calls Invoke any more.
    return true;
}

bool GadgetChainsaw::OnPurge(bool throwing) {
    // OnStep touches the arms only while the saw is held, so a saw dropped while running would
    // otherwise leave stopRecov set on them.
    SetArmsRecovering(true);
    return GadgetTwohand::OnPurge(throwing);
}

void GadgetChainsaw::OnStep() {
    // Set first, so that the arms below follow this step's state and not the last one's.
    if (isLocal()) {
        _chainActive.Set(isInvoked());
    }
    _consume.Step();
    if (isEquiped()) {
        SetArmsRecovering(!chainActive());
    }
    GadgetTwohand::OnStep();
    // Acts on the step that reaches 0 and not on later ones. A bite sets 2, so the sparks go out
    // on the second step after the last one.
    if (_collided > 0 && --_collided == 0 && _light) {
        _light->object().SetActive(false);
    }
}

void GadgetChainsaw::OnFrame() {
    if (_animator) {
        _animator->SetSpeed(chainActive() ? 1 : 0);
    }
    _audios.Update(chainActive());
}

float GadgetChainsaw::GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody) {
    const float speed = GadgetTwohand::GetCustomAttackSpeed(body, relativeVelocity, damagedBody);
    // A speed of 6 with _damMult 1.5 counts as 9; the default of 1 changes nothing.
    return chainActive() ? speed * _damMult : speed;
}

Ref<CreatureBody> GadgetChainsaw::HandleCollision(const Collision& collision, bool stay) {
    // The part that touches must be an attack collider, so the saw's other colliders break
    // nothing. The breakable is looked for up through the parents, as the collider may sit on a
    // child.
    if (chainActive() && collision.ownCollider && IsAttackCollider(*collision.ownCollider) && collision.otherObject) {
        if (const Ref<IBreakable> breakable = collision.otherObject->GetComponentInParent<IBreakable>()) {
            // Without networkForce the target may refuse: a GadgetBom bursts here only on its
            // local copy.
            breakable->Break(true, false);
        }
    }
    const Ref<CreatureBody> damaged = GadgetTwohand::HandleCollision(collision, stay);
    // The sparks fly as the teeth bite, in the moments after a fresh hit, not all through a long grind.
    if (damaged && chainActive() && isDisplacementShown() && _light) {
        _collided = 2;
        _light->SetPosition(collision.firstContact().point);
        _light->object().SetActive(true);
    }
    return damaged;
}

/// Runs the chain when a rival's body lies along the edge, and lets it rest on a low tank.
bool GadgetChainsaw::GetAiTrigger(bool& trigger, Ref<VoskAi> /*ai*/) {
    constexpr float kEmpty = 0.1f;
    constexpr float kLeastToStart = 0.5f;
    constexpr float kReach = 3;
    // Two limits keep the chain from stuttering on a nearly empty tank. At 0.3 a running chain
    // goes on, down to 0.1, while a stopped one waits for 0.5.
    if (energy() < kEmpty || (!chainActive() && energy() < kLeastToStart)) {
        trigger = false;
        return true;
    }
    // Without both points, or without a hit, trigger keeps the value that the caller passed in.
    if (_blades[0] && _blades[1]) {
        const Vector3 from = _blades[0]->position();
        const Vector3 along = _blades[1]->position() - from;
        // The sweep goes half as far again as the edge is long: points 2 apart give a length of 3.
        const RayHit hit = Physics::SphereCast(from, kReach, along.normalized(), along.magnitude() * 1.5f,
                                               LayerGameUtil::GetAttackLayerMaskOnlyBody(teamId()));
        if (hit.collider) {
            trigger = true;
        }
    }
    return true;
}

}  // namespace zentrox
