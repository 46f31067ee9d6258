/*
 * Adds a thrown spin to the two-hand weapon, then forms that a tap switches, then blade areas that
 * do not cut. The spin lives in a module that is told of state changes and purges, and gets the
 * first say over each step of flight. The owner's copy picks the next form and sends it, and the
 * others show it through RecvForm.
 */
#include "gadgets/kinds/gadget_twohand_shuriken.h"

#include "battle/effects/effects_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "gadgets/gadget_messages.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetTwohandShuriken);
REGISTER_COMPONENT(GadgetTwohandShurikenTr);
REGISTER_COMPONENT(GadgetTwoHandBardiche);

void GadgetTwohandShuriken::ListFields(FieldList& fields) {
    GadgetTwohand::ListFields(fields);
    fields.Add("_shuriken", _shuriken);
}

void GadgetTwohandShuriken::OnCreate() {
    _shuriken.Setup(this);
    GadgetTwohand::OnCreate();
}

void GadgetTwohandShuriken::OnChangeState(eSTATE state) {
    _shuriken.OnChangeState();
    GadgetTwohand::OnChangeState(state);
}

// The spin is set before the base lets go, while the arm and its punch can still be asked. An odd
// number of true terms reverses it: an outer grip, punching, on the right side gives true, and the
// same on the left gives false.
bool GadgetTwohandShuriken::OnPurge(bool throwing) {
    // The grip, the stroke and the side each turn the spin round.
    if (throwing && parentArm()) {
        _shuriken.SetSpinReversed((_handType == eHandType::Outer) ^ parentArm()->isPunching() ^ isRight());
    }
    GadgetTwohand::OnPurge(throwing);
    _shuriken.OnPurge();
    return true;
}

void GadgetTwohandShuriken::FixedUpdateOnPurged() {
    if (!_shuriken.FixedUpdateOnPurged()) {
        GadgetTwohand::FixedUpdateOnPurged();
    }
}

void GadgetTwohandShurikenTr::ListFields(FieldList& fields) {
    GadgetTwohandShuriken::ListFields(fields);
    fields.Add("_anim", _anim);
    fields.Add("_animState", _animState);
    fields.Add("_trSound", _trSound);
}

void GadgetTwohandShurikenTr::OnCreate() {
    GadgetTwohandShuriken::OnCreate();
    RegisterMessageHandler(&GadgetTwohandShurikenTr::RecvForm, GadgetMsgIds::MsgExState, eSender::Owner);
}

bool GadgetTwohandShurikenTr::OnPurge(bool throwing) {
    _ai = nullptr;
    return GadgetTwohandShuriken::OnPurge(throwing);
}

void GadgetTwohandShurikenTr::TriggerReleaseAction() {
    // The empty check also keeps the modulo below from dividing by zero. With three forms, 2 wraps
    // to 0.
    if (!isLocal() || !tapModule.TriggerReleaseAction() || _animState.empty()) {
        return;
    }
    ShowForm((_form + 1) % static_cast<int>(_animState.size()));
    Invoke();

    MessageWriter writer = SendMessageStart(GadgetMsgIds::MsgExState);
    // Sends the form itself and not a step to the next, so a copy lands on the right one whatever
    // it showed before.
    writer.WriteByte(_form);
    SendMessageEnd(writer, eNetworkChannels::Reliable);
}

// The index has to lie within _animState, since it is used unchecked here.
void GadgetTwohandShurikenTr::ShowForm(int form) {
    constexpr float kChangeSeconds = 0.5f;
    _form = form;
    EffectsManager::SoundEffect(_trSound, position());
    _anim->CrossFade(_animState[form], kChangeSeconds);
}

bool GadgetTwohandShurikenTr::isAiSpinning() const { return _ai && _ai->myBody()->currentSkill() == eSkills::COPTER; }

/// For the spin skill the computer opens the blade out and holds it high.
bool GadgetTwohandShurikenTr::GetAiTrigger(bool& trigger, Ref<VoskAi> ai) {
    // Kept even when the skill is not running, because ModifyAiArmVelocity asks the same computer
    // later; OnPurge drops it.
    _ai = ai;
    if (!isAiSpinning()) {
        return false;
    }
    trigger = _aiTaps.GetAiTrigger(_form == 0);
    return true;
}

bool GadgetTwohandShurikenTr::ModifyAiArmVelocity(Vector3& input, int right, Vector3 currentPositionRatio,
                                                  eARMSTATE armState) {
    if (isAiSpinning() && currentPositionRatio.y < 0.5f) {
        input.y = 1;
        return true;
    }
    return GadgetTwohandShuriken::ModifyAiArmVelocity(input, right, currentPositionRatio, armState);
}

void GadgetTwoHandBardiche::ListFields(FieldList& fields) {
    GadgetTwohandShurikenTr::ListFields(fields);
    fields.Add("_nonAttackBoxBlade", _nonAttackBoxBlade);
    fields.Add("_bladeRoot", _bladeRoot);
}

bool GadgetTwoHandBardiche::IsNonAttackBox(const Collision& collision) const {
    // The blade's boxes are tested in the frame of _bladeRoot, so they follow it as the form
    // changes; without that root only the base's test counts.
    return GadgetTwohandShurikenTr::IsNonAttackBox(collision) ||
           (_bladeRoot && LiesWithin(collision, _nonAttackBoxBlade, *_bladeRoot));
}

}  // namespace zentrox
