/*
 * Folds and unfolds a fan, and lets it fly as a spinning star when it is released open. A tap
 * flips _targetRatio at once and sends it to the other copies; Unfold then moves _ratio towards it
 * step by step, turning the ribs and swapping the colliders. Flight and AI decisions follow the
 * target through isSetOpen(), while colliders and hit effects follow the actual _ratio, so the two
 * can differ during a swing.
 */
#include "gadgets/powered/gadget_fan.h"

#include <cmath>

#include "battle/battle_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/physics/collider.h"
#include "gadgets/gadget_messages.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetFan);

void GadgetFan::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_fans", _fans);
    fields.Add("_angle", _angle);
    fields.Add("_shuriken", _shuriken);
    fields.Add("_coliClose", _coliClose);
    fields.Add("_coliOpen", _coliOpen);
}

void GadgetFan::OnCreate() {
    _shuriken.Setup(this);
    Gadget::OnCreate();
    RegisterMessageHandler(&GadgetFan::RecvMode, GadgetMsgIds::MsgMode, eSender::Owner);
}

void GadgetFan::OnStart() {
    Gadget::OnStart();
    // On a menu's stand it shows itself open.
    if (!BattleManager::Instance()) {
        // Just the target is set, so the fan unfolds over the next steps instead of jumping open.
        _targetRatio = 1;
    }
}

void GadgetFan::OnChangeState(eSTATE state) {
    _shuriken.OnChangeState();
    Gadget::OnChangeState(state);
}

void GadgetFan::TriggerAction() {
    if (isLocal()) {
        tapModule.TriggerAction();
    }
}

void GadgetFan::TriggerReleaseAction() {
    // TriggerAction records presses on the local copy alone. Elsewhere the press time stays 0, no
    // release counts as a tap, and the state changes only through RecvMode.
    if (!tapModule.TriggerReleaseAction()) {
        return;
    }
    _targetRatio = _targetRatio == 0 ? 1 : 0;
    if (isOnline()) {
        MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgMode);
        writer.WriteFloat(_targetRatio);
        SendMessageEnd(writer, eNetworkChannels::Reliable);
    }
}

void GadgetFan::RecvMode(MessageReader& reader) {
    const float target = reader.ReadFloat();
    if (std::isfinite(target)) {
        // Snapped to 0 or 1, so 0.7 becomes 1. A value in between would leave _ratio stuck
        // halfway, with isSetOpen() false.
        _targetRatio = target >= 0.5f ? 1 : 0;
    }
}

CommonEffets GadgetFan::GetAttackEffect(bool stay, Ref<Collider> collider) const {
    // Plain impact is for the fully closed fan; a partly open one already has the gadget's own
    // effect.
    return _ratio > 0 ? Gadget::GetAttackEffect(stay, collider) : CommonEffets::Impact;
}

bool GadgetFan::OnPurge(bool throwing) {
    if (!Gadget::OnPurge(throwing)) {
        return false;
    }
    if (isSetOpen()) {
        // Comes after the base release, because a state change makes OnChangeState put the centre
        // of mass back.
        _shuriken.OnPurge();
    }
    return true;
}

void GadgetFan::FixedUpdateOnPurged() {
    // A closed fan flies as a plain gadget, and so does an open one once the module returns false.
    if (!isSetOpen() || !_shuriken.FixedUpdateOnPurged()) {
        Gadget::FixedUpdateOnPurged();
    }
}

void GadgetFan::Unfold() {
    constexpr float kSwingPerSecond = 4;  ///< a whole swing takes a quarter of a second
    if (_ratio != _targetRatio) {
        const float most = kSwingPerSecond * Time::kStepSeconds;
        // The clamp shortens the last move to what is left, so _ratio lands exactly on the target
        // and the test for 1 below succeeds.
        _ratio += std::clamp(_targetRatio - _ratio, -most, most);
    }
    // The open collider needs the full spread; as soon as closing begins, the closed one takes
    // over.
    const bool open = _ratio >= 1;
    if (_coliOpen) {
        _coliOpen->SetEnabled(open);
    }
    if (_coliClose) {
        _coliClose->SetEnabled(!open);
    }
    const float spread = _angle * _ratio;
    const float count = static_cast<float>(_fans.size());
    for (size_t index = 0; index < _fans.size(); ++index) {
        if (_fans[index]) {
            // Five ribs at 150 degrees, fully open, stand at -75, -45, -15, 15 and 45. At ratio 0
            // they all lie at 0.
            const float degrees = spread / count * static_cast<float>(index) - spread / 2;
            _fans[index]->SetLocalRotation(Quaternion::Euler(0, 0, degrees));
        }
    }
}

void GadgetFan::OnStep() {
    Unfold();
    Gadget::OnStep();
}

/// The computer closes the fan to strike, and opens it between strikes.
bool GadgetFan::GetAiTrigger(bool& trigger, Ref<VoskAi> ai) {
    if (!ai) {
        return false;
    }
    const eARMSTATE arm = ai->GetArmState(Right());
    const Ref<CreatureBody> holder = parentArm() ? parentArm()->GetComponentInParent<CreatureBody>() : nullptr;
    const bool striking = arm == eARMSTATE::PreparePunch || arm == eARMSTATE::Punching ||
                          (holder && holder->isLoserCounting()) || isAttacking();
    // Equal means the fan is in the wrong state: open during a strike, or closed between strikes.
    if (striking == isSetOpen()) {
        // Gives true and false in turn, as a tap needs a release. That release flips isSetOpen(),
        // which ends the need for more taps.
        trigger = tapAiModule.GetAiTrigger(true);
        return true;
    }
    return false;
}

}  // namespace zentrox
