/*
 * Steps one source from intro to loop to finish by comparing the clip it holds with the three
 * fields. `Play` must bind the source before `Update` has any effect.
 */
#include "framework/sound/audio_in_loop_out.h"

#include "engine/audio/audio_source.h"

namespace zentrox {

void AudioInLoopOut::ListFields(FieldList& fields) {
    fields.Add("_intro", _intro);
    fields.Add("_loop", _loop);
    fields.Add("_finish", _finish);
}

void AudioInLoopOut::Play(Ref<AudioSource> source) {
    _audioSource = source;
    SwitchTo(_intro);
}

void AudioInLoopOut::Update(bool on) {
    if (!_audioSource) {
        return;
    }
    const AssetRef<AudioClip> current = _audioSource->clip();
    _audioSource->SetLoop(current == _loop);

    // If wanted again during the finish, the sound lets that clip end and then restarts at the
    // intro.
    if (on && !isPlaying()) {
        SwitchTo(current == _intro ? _loop : _intro);
    } else if (!on && current != _finish) {
        SwitchTo(_finish);
    }
}

bool AudioInLoopOut::isPlaying() const { return _audioSource && _audioSource->isPlaying(); }

void AudioInLoopOut::SwitchTo(const AssetRef<AudioClip>& clip) {
    _audioSource->SetClip(clip);
    _audioSource->Play();
}

}  // namespace zentrox
