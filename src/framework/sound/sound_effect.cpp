/*
 * Each enabling hands the clip to the effects manager with the object's position at that moment,
 * so later movement is not passed on.
 */
#include "framework/sound/sound_effect.h"

#include "battle/effects/effects_manager.h"

namespace zentrox {

REGISTER_COMPONENT(SoundEffect);

void SoundEffect::ListFields(FieldList& fields) { fields.Add("_audioClip", _audioClip); }

void SoundEffect::OnEnable() { EffectsManager::SoundEffect(_audioClip, transform().position()); }

}  // namespace zentrox
