#pragma once

#include "engine/core/callback.h"
#include "engine/scene/component.h"

namespace zentrox {

class AudioSource;

/// A battle sound that is switched on and faded off, such as a motor's. It remembers its volume across the fades.
class AudioSourceWrapper {
public:
    /// Gives the source the battle's usual reach. `parent` runs the fade-outs.
    AudioSourceWrapper(Ref<AudioSource> audio, Ref<Component> parent);
    ~AudioSourceWrapper() { StopFadeOut(); }
    AudioSourceWrapper(const AudioSourceWrapper&) = delete;
    AudioSourceWrapper& operator=(const AudioSourceWrapper&) = delete;

    float volume() const { return _volume; }
    void SetVolume(float volume);
    Vector3 position() const;
    void SetPosition(Vector3 position);
    bool isPlaying() const;

    /// Cancels a fade-out; a source that is playing carries on.
    void Play();
    void Stop();
    /// Does nothing unless the source is playing and no fade-out runs.
    void Fadeout(float seconds, Callback<> onFinish = {});
    void StopFadeOut() { _fadeoutCoroutine.Stop(); }

private:
    Routine FadeToSilence(float seconds, Callback<> onFinish);

    Ref<AudioSource> _audio;
    Ref<Component> _parentScript;
    RoutineHandle _fadeoutCoroutine;
    float _volume = 1;
};

}  // namespace zentrox
