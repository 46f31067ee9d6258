/*
 * Runs a one-claw beam sword and a two-ended staff, leaving the beam to a saber module and the
 * trigger to a shared tap switch. A release that counts as a tap reaches Switch, which flips the
 * beam and invokes the gadget if the flip took. The computer works through the same tap, pressing
 * on one call and letting go on the next. Each step advances the saber before the base gadget, and
 * state messages from the owner go straight to the saber.
 */
#include "gadgets/energy/gadget_esword.h"

#include "creatures/body/creature_body.h"
#include "gadgets/gadget_messages.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetESword);
REGISTER_COMPONENT(GadgetESwordTwin);

bool EnergyBladeSwitch::GetAiTrigger(bool& trigger, const LightSaberModule& saber, const VoskAi& ai, int right) {
    constexpr float kLeastToLight = 0.1f;
    constexpr float kFullEnough = 0.9f;
    // The last call pressed, so this one lets go before anything new is weighed. It returns true
    // with trigger false, which is a decision to release.
    if (_prevTrigger) {
        trigger = _prevTrigger = false;
        return true;
    }
    const bool inReach = ai.IsEnemyInAttackRange(right);
    // A lit beam with no enemy in range is put out at energy 0.5 but left on at 0.95. An unlit one
    // needs an enemy in range and more than 0.1, unless the body is hyper, which lights it
    // whatever the range or energy.
    const bool press = saber.bladeOn()
                           ? !inReach && saber.energy() < kFullEnough
                           : (inReach && saber.energy() > kLeastToLight) || (ai.myBody() && ai.myBody()->isHyper());
    if (!press) {
        return false;
    }
    trigger = _prevTrigger = true;
    return true;
}

namespace {

/// A switch that took is the blade's special action.
void Switch(Gadget& gadget, LightSaberModule& saber) {
    const bool wasOn = saber.bladeOn();
    saber.SetBladeOn(!wasOn);
    // The saber may turn the request down, so the state is read back before the action is counted.
    if (saber.bladeOn() != wasOn) {
        gadget.Invoke();
    }
}

}  // namespace

void GadgetESword::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_lightSaber", _lightSaber);
    fields.Add("_shuriken", _shuriken);
}

void GadgetESword::OnCreate() {
    _shuriken.Setup(this);
    Gadget::OnCreate();
    _lightSaber.Init(this);
    RegisterMessageHandler(&GadgetESword::RecvBlade, GadgetMsgIds::MsgExState, eSender::Owner);
}

void GadgetESword::OnDestroy() {
    // Reverses the order of OnCreate: the saber goes while the base gadget is still set up.
    _lightSaber.Release();
    Gadget::OnDestroy();
}

void GadgetESword::OnGetParent(Ref<RigidBody> body) {
    Gadget::OnGetParent(body);
    // Overrides whatever the last holder's taps left, before the saber learns of its new body.
    _lightSaber.SetBladeOn(defaultBlade());
    _lightSaber.OnGetParent(body);
}

void GadgetESword::OnChangeState(eSTATE state) {
    _shuriken.OnChangeState();
    Gadget::OnChangeState(state);
}

void GadgetESword::FixedUpdateOnPurged() {
    // The spin module has first say over a thrown sword's motion; the base step runs when it
    // declines.
    if (!_shuriken.FixedUpdateOnPurged()) {
        Gadget::FixedUpdateOnPurged();
    }
}

void GadgetESword::OnStep() {
    _lightSaber.Step(state(), consumeRatio());
    Gadget::OnStep();
}

bool GadgetESword::OnPurge(bool throwing) {
    // The base may refuse the purge, and then the spin must not start.
    if (!Gadget::OnPurge(throwing)) {
        return false;
    }
    _shuriken.OnPurge();
    return true;
}

CommonEffets GadgetESword::GetAttackEffect(bool stay, Ref<Collider> collider) const {
    return stay ? CommonEffets::CollideLarge : Gadget::GetAttackEffect(stay, collider);
}

void GadgetESword::TriggerAction() { _switch.TriggerAction(); }

void GadgetESword::TriggerReleaseAction() {
    // The tap is tested first, so the tap module hears of each release even while the blade is in
    // transition and the toggle is dropped.
    if (_switch.TriggerReleaseAction() && !_lightSaber.isBladeTansiting()) {
        Switch(*this, _lightSaber);
    }
}

bool GadgetESword::GetAiTrigger(bool& trigger, Ref<VoskAi> ai) {
    return ai && _switch.GetAiTrigger(trigger, _lightSaber, *ai, Right());
}

void GadgetESwordTwin::ListFields(FieldList& fields) {
    GadgetTwohandTwin::ListFields(fields);
    fields.Add("_lightSaber", _lightSaber);
}

void GadgetESwordTwin::OnCreate() {
    GadgetTwohandTwin::OnCreate();
    _lightSaber.Init(this);
    _lightSaber.bladeObjectActivation = true;
    RegisterMessageHandler(&GadgetESwordTwin::RecvBlade, GadgetMsgIds::MsgExState, eSender::Owner);
}

void GadgetESwordTwin::OnDestroy() {
    _lightSaber.Release();
    GadgetTwohandTwin::OnDestroy();
}

void GadgetESwordTwin::OnGetParent(Ref<RigidBody> body) {
    GadgetTwohandTwin::OnGetParent(body);
    _lightSaber.OnGetParent(body);
}

void GadgetESwordTwin::OnStep() {
    // Opens the way for one more staying hit; it has to come before the step's contacts are
    // counted.
    frameCollideCount = 0;
    _lightSaber.Step(state(), 1);
    GadgetTwohandTwin::OnStep();
}

CommonEffets GadgetESwordTwin::GetAttackEffect(bool stay, Ref<Collider> collider) const {
    return stay ? CommonEffets::CollideLarge : GadgetTwohandTwin::GetAttackEffect(stay, collider);
}

/// A beam that stays in a body counts once a step, and slowly.
float GadgetESwordTwin::GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody) {
    constexpr float kStaySpeed = 5;
    if (damagedBody.HasContacts(body)) {
        // The first staying contact of a step gets speed 5 and later ones get -1. The count
        // belongs to the staff, not to the damaged body.
        return frameCollideCount++ == 0 ? kStaySpeed : -1;
    }
    return GadgetTwohandTwin::GetCustomAttackSpeed(body, relativeVelocity, damagedBody);
}

void GadgetESwordTwin::TriggerAction() { _switch.TriggerAction(); }

void GadgetESwordTwin::TriggerReleaseAction() {
    if (_switch.TriggerReleaseAction()) {
        Switch(*this, _lightSaber);
    }
}

bool GadgetESwordTwin::GetAiTrigger(bool& trigger, Ref<VoskAi> ai) {
    return ai && _switch.GetAiTrigger(trigger, _lightSaber, *ai, Right());
}

}  // namespace zentrox
