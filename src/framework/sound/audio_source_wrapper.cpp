/*
 * Keeps a remembered volume apart from the source's momentary level, so that a fade can lower the
 * source and `Play` can restore it. The fade is a routine on the parent that uses this object,
 * hence the destructor stops it.
 */
#include "framework/sound/audio_source_wrapper.h"

#include "battle/effects/effects_manager.h"
#include "engine/audio/audio_source.h"

namespace zentrox {

AudioSourceWrapper::AudioSourceWrapper(Ref<AudioSource> audio, Ref<Component> parent)
    : _audio(audio), _parentScript(parent) {
    _audio->SetSpatialBlend(_audio->spatialBlend() * EffectsManager::defaultSpatialBlend);
    _audio->SetMinDistance(EffectsManager::defaultMinDistance);
}

void AudioSourceWrapper::SetVolume(float volume) {
    _volume = volume;
    _audio->SetVolume(volume);
}

Vector3 AudioSourceWrapper::position() const { return _audio->transform().position(); }

void AudioSourceWrapper::SetPosition(Vector3 position) { _audio->transform().SetPosition(position); }

bool AudioSourceWrapper::isPlaying() const { return _audio->isPlaying(); }

void AudioSourceWrapper::Play() {
    // Must come first: a fade left running would lower the volume again and stop the source.
    StopFadeOut();
    _audio->SetEnabled(true);
    _audio->SetVolume(_volume);
    if (!isPlaying()) {
        _audio->Play();
    }
}

void AudioSourceWrapper::Stop() { _audio->Stop(); }

// When the source is not playing, `onFinish` is dropped without being called.
void AudioSourceWrapper::Fadeout(float seconds, Callback<> onFinish) {
    if (isPlaying() && !_fadeoutCoroutine) {
        _fadeoutCoroutine = _parentScript->StartRoutine(FadeToSilence(seconds, std::move(onFinish)));
    }
}

Routine AudioSourceWrapper::FadeToSilence(float seconds, Callback<> onFinish) {
    float ratio = 1;
    while (ratio > 0) {
        // With 2 seconds and frames of 0.5, the ratio goes 0.75, 0.5, 0.25, 0; a length of zero
        // goes silent in one step.
        ratio = seconds > 0 ? Clamp01(ratio - Time::delta() / seconds) : 0;
        _audio->SetVolume(ratio * _volume);
        co_await NextFrame{};
    }
    _audio->Stop();
    onFinish();
}

}  // namespace zentrox
