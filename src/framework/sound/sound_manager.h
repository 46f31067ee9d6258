#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class AudioSource;
class SystemSounds;

/// Plays a scene's menu sounds and announcer calls, and owns the effects volume.
class SoundManager : public SingletonBehaviour<SoundManager> {
public:
    MEMBER_ENUM(eSystemSound, int, Ok, Ko, Cursor, Cancel, Decide, Warn, Ready, Go, Final, Timeup, YouWin, YouLose,
                Draw, Finish, NewRecord, Fight, KnouckOut, RingOut, Invalid = -1);

    /// Does nothing in a scene without a manager.
    static void PlaySystemSound(eSystemSound sound, float volume = 1);
    /// The sound of a click on a menu element. Pad presses make theirs through the menu cursor.
    static void PointerDicide();
    static void SaveVolumes();

    /// From 0 to 1, for the whole run.
    float masterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);

    /// Cursor, cancel and decide sounds are cut off by whatever comes next; the others get to finish beside it.
    void Play(eSystemSound sound, float volume = 1);
    void Play(const AssetRef<AudioClip>& clip, float volume = 1);
    /// Calls the round of that index, counted from 0.
    void PlayRound(int index, float volume = 1);
    /// Plays over whatever is sounding, and is not cut off.
    void PlayCertainly(eSystemSound sound, float volume = 1);

    /// Silences the battle's sounds while time stands still.
    void OnTimeScaleChange();

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    static constexpr int NUM_SOURCES = 2;

    AssetRef<AudioClip> ClipOf(eSystemSound sound) const;
    void PlayOnCurrentSource(const AssetRef<AudioClip>& clip, float volume);
    void ApplyEffectsVolume(float volume) const;

    static inline float m_masterVolume = -1;  ///< negative until the first manager starts

    AssetRef<SystemSounds> _sounds;
    AudioMixer audioMixier = AudioMixer::Effects;
    AudioMixer audioMixier2D = AudioMixer::Interface;
    AudioMixer _audioMixerGroup2D = AudioMixer::Interface;
    std::vector<Ref<AudioSource>> _audioSources;
    int _audioSourceIndex = 0;
};

}  // namespace zentrox
