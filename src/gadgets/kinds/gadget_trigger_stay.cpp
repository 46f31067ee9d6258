#include "gadgets/kinds/gadget_trigger_stay.h"

#include "engine/audio/audio_source.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetTriggerStay);

void GadgetTriggerStay::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_audio", _audio);
}

void GadgetTriggerStay::OnStart() {
    if (_audio) {
        _loopAudio.emplace(_audio, this);
    }
    Gadget::OnStart();
}

void GadgetTriggerStay::TriggerAction() {
    if (_loopAudio) {
        _loopAudio->Play();
    }
    Gadget::TriggerAction();
    Invoke();
}

bool GadgetTriggerStay::TriggerStayAction() {
    Gadget::TriggerStayAction();
    Invoke();
    return true;
}

void GadgetTriggerStay::AudioStop() {
    if (_loopAudio) {
        _loopAudio->Fadeout(kFadeSeconds);
    }
}

void GadgetTriggerStay::OnStep() {
    // The count runs down on the owner's copy once the trigger is let go, and the other copies are told it.
    if (invokeSteps() == 1) {
        TriggerDeactivateAction();
    }
    Gadget::OnStep();
}

}  // namespace zentrox
