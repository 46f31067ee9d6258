#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class AudioSource;

/// A scene's music player: two sources that take turns, fades on real time, and the music volume.
class BgmManager : public SingletonBehaviour<BgmManager> {
public:
    static constexpr float DEFALUT_VOLUME = 0.4f;

    static float realMasterVolume() { return m_masterVolume; }
    static void SaveVolumes();

    /// From 0 to 1, for the whole run.
    float masterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);
    /// Lowers this scene's music for a while, without touching the setting.
    float volumeMultiplier() const { return _volumeMultiplier; }
    void SetVolumeMultiplier(float multiplier);
    /// The mixer's level in decibels.
    float masterVolumeForDebug() const { return Audio::MixerVolume(bgmMixier); }

    /// Plays `intro`, which may be empty, from `startTime` and then repeats `loop`.
    void Play(const AssetRef<AudioClip>& intro, const AssetRef<AudioClip>& loop, float startTime, float fadeSeconds);
    /// Repeats one clip. With a fade, the music that was playing blends into it.
    void Play(const AssetRef<AudioClip>& clip, float startTime = 0, float fadeSeconds = 0);
    /// Starts the loop source once an intro's length has passed.
    Routine PlayDerayed(AssetRef<AudioClip> intro);
    void FadeOut(float seconds);
    void Stop();

    /// Of both sources.
    void SetVolume(float volume);
    float timeInLoop() const;

    Ref<AudioSource> currentSource() const { return _sourceIndex == 0 ? m_source : m_source2(); }
    Ref<AudioSource> prevSource() const { return _sourceIndex == 0 ? m_source2() : m_source; }
    Ref<AudioSource> m_source2() const { return m_sourceIntro; }
    /// Makes the other source the current one.
    void Next() { _sourceIndex = 1 - _sourceIndex; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    void ApplyMixerVolume() const;
    Routine FadeIn(Ref<AudioSource> source, float seconds);
    Routine FadeOutAndClear(Ref<AudioSource> source, float seconds);

    static inline float m_masterVolume = -1;  ///< negative until the first manager starts

    Ref<AudioSource> m_source;
    Ref<AudioSource> m_sourceIntro;
    AudioMixer bgmMixier = AudioMixer::Music;
    int _sourceIndex = 0;
    float _volumeMultiplier = 1;
    RoutineHandle fadeCoroutine;
};

}  // namespace zentrox
