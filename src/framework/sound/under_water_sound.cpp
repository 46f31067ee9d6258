/*
 * Turns the movement of a transform since the last frame into the volume of an audio source.
 * OnStart records the first position, so the first frame does not measure a jump from elsewhere.
 */
#include "framework/sound/under_water_sound.h"

#include "engine/audio/audio_source.h"

namespace zentrox {

REGISTER_COMPONENT(UnderWaterSound);

void UnderWaterSound::ListFields(FieldList& fields) {
    fields.Add("_transform", _transform);
    fields.Add("_volumeSpeed", _volumeSpeed);
    fields.Add("_audioSource", _audioSource);
}

void UnderWaterSound::OnStart() {
    if (!_transform) {
        _transform = transform();
    }
    if (!_audioSource) {
        _audioSource = GetComponent<AudioSource>();
    }
    _prevPos = _transform->position();
}

void UnderWaterSound::OnFrame() {
    const Vector3 position = _transform->position();
    const Vector3 moved = position - std::exchange(_prevPos, position);
    // Moving 0.5 units in 0.025 seconds with a _volumeSpeed of 10 gives 0.25 / 0.025 / 10 = 1. A
    // frame without elapsed time is silent, which avoids dividing by zero.
    _audioSource->SetVolume(Time::delta() > 0 ? moved.sqrMagnitude() / Time::delta() / _volumeSpeed : 0);
}

}  // namespace zentrox
