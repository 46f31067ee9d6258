/*
 * Burns a flame that pushes the gadget while its trigger is held, and keeps it burning through a
 * throw. A press sets triggerTime, and TriggerStayAction then pays for the flame from _consume in
 * each held step, lights or quenches it through SetJetPlaying and applies the thrust. The owner
 * decides whether it burns and sends changes; other copies follow through RecvJet and apply thrust
 * from the flame's state. After a throw, FixedUpdateOnPurged keeps the flame lit and OnStep pushes
 * the loose body, until OnThrowFinish or the Idle state puts it out.
 */
#include "gadgets/vehicles/gadget_jet.h"

#include "creatures/appearance/mesh_effects.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "framework/math/math.h"
#include "gadgets/gadget_messages.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {
namespace {

constexpr float kStartCostFall = 4;  ///< of the start weight, a second
constexpr float kStartCost = 5;      ///< the extra rate at a fresh press
constexpr float kLooseFlight = 20;   ///< acceleration of a thrown jet

}  // namespace

REGISTER_COMPONENT(GadgetJet);

void GadgetJet::ListFields(FieldList& fields) {
    GadgetTriggerStay::ListFields(fields);
    fields.Add("_jetMesh", _jetMesh);
    fields.Add("_smokes", _smokes);
    fields.Add("_thrust", _thrust);
    fields.Add("_outofAreaRatio", _outofAreaRatio);
    fields.Add("_light", _light);
    fields.Add("_consume", _consume);
}

void GadgetJet::OnCreate() {
    _thrust.Setup(this);
    _consume.Setup(this);
    GadgetTriggerStay::OnCreate();
    RegisterMessageHandler(&GadgetJet::RecvJet, GadgetMsgIds::MsgExState, eSender::Owner);
}

void GadgetJet::OnStart() {
    // Without a mesh there is no effect object, and then SetJetPlaying does nothing and
    // isJetPlaying stays false, so such a jet gives no thrust.
    if (_jetMesh) {
        _jetEffect = std::make_unique<MeshRendererWrapper>(_jetMesh, this, true);
    }
    if (_light) {
        _light->SetEnabled(false);
    }
    GadgetTriggerStay::OnStart();
}

void GadgetJet::OnDestroy() {
    _jetEffect.reset();
    GadgetTriggerStay::OnDestroy();
}

void GadgetJet::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    GadgetTriggerStay::Equip(parent, team, lerp, handType);
    _parentCreature = parent->GetComponentInParent<CreatureBody>();
}

bool GadgetJet::isJetPlaying() const { return _jetEffect && _jetEffect->isPlaying(); }

void GadgetJet::SetJetPlaying(bool playing) {
    if (!_jetEffect) {
        return;
    }
    // Stands before the tests for an unchanged state, so the sound is stopped even when the flame
    // is already out.
    if (!playing) {
        AudioStop();
    }
    if (_smokes && _smokes->isPlaying() != playing) {
        playing ? _smokes->Play() : _smokes->Stop();
    }
    // Callers repeat the same value step after step. Leaving here keeps the loop sound from
    // restarting and sends one message a change, not one a step.
    if (_jetEffect->isPlaying() == playing) {
        return;
    }
    if (playing) {
        _jetEffect->Play();
        if (_loopAudio) {
            _loopAudio->Play();
        }
    } else {
        _jetEffect->Stop();
    }
    if (_light) {
        _light->SetEnabled(playing);
    }
    if (isOnlineAndLocal()) {
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgExState);
        writer.WriteByte(playing ? 1 : 0);
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
}

void GadgetJet::RecvJet(MessageReader& reader) {
    const uint8_t state = reader.ReadByte();
    if (state > 1) {
        return;  // not a state of the flame
    }
    SetJetPlaying(state == 1);  // sends nothing, as this copy is not the owner's
}

float GadgetJet::upVectorMultiply() const {
    if (!_parentCreature) {
        return 1;
    }
    // Passes 1 once up.y falls below 0.5, a lean of more than 60 degrees; lying flat gives 1.5.
    const float tilt = 1.5f - _parentCreature->cachedUp().y;
    const Ref<BodyController> posture = _parentCreature->bodyController();
    const float stamina = posture ? posture->bodyStamina() : 1;
    if (tilt > 1 && stamina < 1) {
        // At half stamina or less the full tilt price applies. At 0.75, fresh is 0.5 and its
        // square 0.25, so a holder lying flat pays 1.375.
        const float fresh = std::max(0.0f, 2 * stamina - 1);
        return Lerp(tilt, 1.0f, fresh * fresh);
    }
    return 1;
}

void GadgetJet::TriggerAction() {
    // Restarts the surcharge that TriggerStayAction wears off within a quarter of a second.
    triggerTime = 1;
    GadgetTriggerStay::TriggerAction();
}

bool GadgetJet::TriggerStayAction() {
    if (isLocal()) {
        triggerTime = std::max(0.0f, triggerTime - kStartCostFall * Time::delta());
        const bool canBurn = equipRigidbody() && _parentCreature && !_parentCreature->isLoserCounting();
        // Consume is reached only when the jet can burn, so a blocked jet spends nothing here.
        // With a step of 0.02 s, the first step of a press has triggerTime 0.92 and a rate of 5.6,
        // which falls to 1 as triggerTime reaches 0; tilt multiplies the whole.
        const bool burns = canBurn && _consume.Consume(upVectorMultiply() * (triggerTime * kStartCost + 1));
        if (burns) {
            _parentCreature->SetAnyMove(true);
        }
        SetJetPlaying(burns);
    }
    if (isJetPlaying()) {
        const bool outside = _parentCreature && _parentCreature->HasBodyFlag(CreatureBody::BodyFlags::AreaOver);
        _thrust.FixedUpdateThrust(outside ? _outofAreaRatio : 1);
    }
    return GadgetTriggerStay::TriggerStayAction();
}

// One thrown while it burned flies on its flame, which its flight keeps lit: putting it out here would only light it
// again in the same step, and tell the other copies both.
void GadgetJet::TriggerDeactivateAction() {
    if (!isInFlight()) {
        SetJetPlaying(false);
    }
}

void GadgetJet::OnStep() {
    GadgetTriggerStay::OnStep();
    _consume.Step();
    // A kinematic body would not answer to the force. As an acceleration, the push is the same for
    // a jet of any mass.
    if (isJetPlaying() && purgedRigidBody() && !purgedRigidBody()->isKinematic()) {
        purgedRigidBody()->AddForce(aimDirection() * kLooseFlight, Push::Acceleration);
    }
}

void GadgetJet::OnChangeState(eSTATE state) {
    GadgetTriggerStay::OnChangeState(state);
    if (state == eSTATE::Idle) {
        SetJetPlaying(false);
    }
}

void GadgetJet::OnThrowFinish() {
    SetJetPlaying(false);
    GadgetTriggerStay::OnThrowFinish();
}

void GadgetJet::FixedUpdateOnPurged() {
    // Repeated through the flight, which costs nothing once the flame is lit.
    if (isInFlight()) {
        SetJetPlaying(true);
    }
    GadgetTriggerStay::FixedUpdateOnPurged();
}

bool GadgetJet::GetAiTrigger(bool& trigger, Ref<VoskAi> ai) {
    constexpr float kFreshArm = 0.8f;
    constexpr float kTiredArm = 0.2f;
    const Ref<ArmController> arms = _parentCreature ? _parentCreature->armController() : nullptr;
    if (!arms || !parentArm()) {
        return true;
    }
    const float stamina = parentArm()->stamina();
    // Two thresholds keep the computer from flickering the flame: at stamina 0.5 it goes on
    // burning if lit, but is not lit afresh until above 0.8. Outside these limits trigger keeps
    // the value it came with.
    if (stamina > kFreshArm || (isJetPlaying() && stamina > kTiredArm)) {
        trigger = arms->IsPunchingState(Right()) || (ai && ai->GetArmState(Right()) == eARMSTATE::PreparePunch);
    }
    return true;
}

bool GadgetJet::ModifyAiPurge(bool& throwing, Ref<VoskAi> /*ai*/) {
    // The left jet declines, so this rule throws just the right one.
    if (isRight() && _parentCreature && _parentCreature->isCountZero()) {
        throwing = true;
        return true;
    }
    return false;
}

}  // namespace zentrox
