/*
 * Plays clips through a small ring of audio sources that OnStart creates, and turns one master
 * volume into the levels of two mixers. Cursor, Cancel and Decide play on the current source
 * without moving the ring on, so the next sound replaces them; other clips move it on afterwards.
 * Until OnStart has filled the list of sources, the play methods make no sound. The master volume
 * is static and so outlives the manager of any one scene.
 */
#include "framework/sound/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "framework/math/math.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/sound/system_sounds.h"
#include "input/control_manager.h"

namespace zentrox {
namespace {

constexpr const char* c_seVol = "seVol";

/// Battle sounds are heard from the camera's distance, which takes more than this off them again.
constexpr float kEffectsBoost = 2;

// An index outside the list, such as the -1 of Invalid, gives no clip.
AssetRef<AudioClip> ClipAt(const std::vector<AssetRef<AudioClip>>& clips, int index) {
    return index >= 0 && index < std::ssize(clips) ? clips[index] : nullptr;
}

}  // namespace

REGISTER_COMPONENT(SoundManager);

void SoundManager::ListFields(FieldList& fields) {
    fields.Add("_sounds", _sounds);
    fields.Add("audioMixier", audioMixier);
    fields.Add("audioMixier2D", audioMixier2D);
    fields.Add("_audioMixerGroup2D", _audioMixerGroup2D);
}

void SoundManager::OnStart() {
    // This comes before OnTimeScaleChange, which reads the volume set here.
    SetMasterVolume(PlayerPrefsWrapper::HasKey(c_seVol) ? PlayerPrefsWrapper::GetFloat(c_seVol, 1) : 1);

    // A battle that was left while paused has left the effects silenced.
    OnTimeScaleChange();

    // The count is also the modulus in Play, so the ring's index stays within the filled list.
    for (int count = 0; count < NUM_SOURCES; ++count) {
        _audioSources.push_back(object().AddComponent<AudioSource>());
        _audioSources.back()->SetMixer(_audioMixerGroup2D);
    }
}

void SoundManager::PlaySystemSound(eSystemSound sound, float volume) {
    if (const Ref<SoundManager> manager = InstanceIfExist()) {
        manager->Play(sound, volume);
    }
}

void SoundManager::PointerDicide() {
    if (isExists() && ControlManager::mouseAndKeyboadOrTouch()) {
        Instance()->PlayCertainly(eSystemSound::Decide, 1);
    }
}

void SoundManager::SaveVolumes() {
    // The volume is still negative if no manager has started, and the stored one is then left
    // alone.
    if (m_masterVolume >= 0) {
        PlayerPrefsWrapper::SetFloat(c_seVol, m_masterVolume);
    }
}

void SoundManager::SetMasterVolume(float volume) {
    // The field starts at -1, so the first manager gets past this test and sets both mixers.
    if (volume == m_masterVolume) {
        return;
    }
    m_masterVolume = volume;
    ApplyEffectsVolume(volume);
    Audio::SetMixerVolume(audioMixier2D, Math::Mag2DB(volume));
}

// Only the effects mixer is touched, so menu sounds stay audible during a pause. The floor of 0
// covers the -1 held before the first start.
void SoundManager::OnTimeScaleChange() { ApplyEffectsVolume(Time::scale() == 0 ? 0 : std::max(m_masterVolume, 0.0f)); }

void SoundManager::ApplyEffectsVolume(float volume) const {
    Audio::SetMixerVolume(audioMixier, Math::Mag2DB(kEffectsBoost * volume));
}

void SoundManager::Play(eSystemSound sound, float volume) {
    const AssetRef<AudioClip> clip = ClipOf(sound);
    if (!clip) {
        return;
    }
    if (sound == eSystemSound::Cursor || sound == eSystemSound::Cancel || sound == eSystemSound::Decide) {
        PlayOnCurrentSource(clip, volume);
    } else {
        Play(clip, volume);
    }
}

void SoundManager::Play(const AssetRef<AudioClip>& clip, float volume) {
    PlayOnCurrentSource(clip, volume);
    // With two sources the index goes 0, 1, 0, so a second clip sounds beside the first and a
    // third cuts the first off.
    _audioSourceIndex = (_audioSourceIndex + 1) % NUM_SOURCES;
}

void SoundManager::PlayRound(int index, float volume) {
    if (const AssetRef<AudioClip> clip = _sounds ? ClipAt(_sounds->_roundVoices, index) : nullptr) {
        Play(clip, volume);
    }
}

// Bypasses the ring: the first source is used whatever the index is, and its clip and volume
// settings stay as they were set.
void SoundManager::PlayCertainly(eSystemSound sound, float volume) {
    if (!_audioSources.empty()) {
        _audioSources.front()->PlayOneShot(ClipOf(sound), volume);
    }
}

AssetRef<AudioClip> SoundManager::ClipOf(eSystemSound sound) const {
    return _sounds ? ClipAt(_sounds->_systemSounds, ToInt(sound)) : nullptr;
}

void SoundManager::PlayOnCurrentSource(const AssetRef<AudioClip>& clip, float volume) {
    if (_audioSources.empty()) {
        return;
    }
    AudioSource& source = *_audioSources[_audioSourceIndex];
    source.SetClip(clip);
    source.SetVolume(volume);
    source.Play();
}

}  // namespace zentrox
