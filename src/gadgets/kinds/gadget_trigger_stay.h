#pragma once

#include <optional>

#include "framework/sound/audio_source_wrapper.h"
#include "gadgets/gadget.h"

namespace zentrox {

class AudioSource;

/// A gadget that works for as long as its trigger is held, with a sound that loops meanwhile. A press starts the
/// sound, and every held step keeps the gadget invoked; in the last step of the invoke after the trigger is let go,
/// the gadget stops and the sound fades.
class GadgetTriggerStay : public Gadget {
public:
    static constexpr float kFadeSeconds = 0.5f;  ///< of the loop, once the trigger is let go

    void TriggerAction() override;
    bool TriggerStayAction() override;
    /// The trigger has been let go. The loop fades.
    virtual void TriggerDeactivateAction() { AudioStop(); }
    void AudioStop();

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;

    Ref<AudioSource> _audio;  ///< plays the loop
    std::optional<AudioSourceWrapper> _loopAudio;
};

}  // namespace zentrox
