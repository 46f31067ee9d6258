/*
 * Plays a scene's music on two sources and fades them with routines. `_sourceIndex` says which
 * source is current; a crossfade flips it, cues the new clip there and fades the other one out.
 * Loudness has two layers: fades act on the volume of each source, while the setting and the
 * scene's multiplier go to the mixer together. New playback stops the running routines first,
 * because old fades would go on writing to the reused sources.
 */
#include "framework/sound/bgm_manager.h"

#include "engine/audio/audio_source.h"
#include "framework/math/math.h"
#include "framework/math/timers.h"
#include "framework/prefs/player_prefs_wrapper.h"

namespace zentrox {
namespace {

constexpr const char* c_strBgmVol = "bgmVol";

/// Readies a source to play a clip at full volume.
void Cue(AudioSource& source, const AssetRef<AudioClip>& clip, float startTime, bool loop) {
    source.Stop();
    source.SetClip(clip);
    source.SetTime(startTime);
    source.SetLoop(loop);
    source.SetVolume(1);
}

}  // namespace

REGISTER_COMPONENT(BgmManager);

void BgmManager::ListFields(FieldList& fields) {
    fields.Add("m_source", m_source);
    fields.Add("bgmMixier", bgmMixier);
    fields.Add("m_sourceIntro", m_sourceIntro);
}

void BgmManager::OnStart() {
    const bool isSaved = PlayerPrefsWrapper::HasKey(c_strBgmVol);
    m_masterVolume = isSaved ? PlayerPrefsWrapper::GetFloat(c_strBgmVol, DEFALUT_VOLUME) : DEFALUT_VOLUME;

    // Even when the volume is unchanged: the last scene's multiplier is still in the mixer.
    ApplyMixerVolume();
}

void BgmManager::SaveVolumes() {
    // A negative value means that no setting has been loaded yet, and must not overwrite the saved
    // one.
    if (m_masterVolume >= 0) {
        PlayerPrefsWrapper::SetFloat(c_strBgmVol, m_masterVolume);
    }
}

void BgmManager::SetMasterVolume(float volume) {
    if (volume != m_masterVolume) {
        m_masterVolume = volume;
        ApplyMixerVolume();
    }
}

void BgmManager::SetVolumeMultiplier(float multiplier) {
    if (multiplier != _volumeMultiplier) {
        _volumeMultiplier = multiplier;
        ApplyMixerVolume();
    }
}

void BgmManager::ApplyMixerVolume() const {
    // Squared, so that the slider's travel roughly follows loudness.
    Audio::SetMixerVolume(bgmMixier, Math::Mag2DB(m_masterVolume * m_masterVolume * _volumeMultiplier));
}

void BgmManager::Play(const AssetRef<AudioClip>& intro, const AssetRef<AudioClip>& loop, float startTime,
                      float fadeSeconds) {
    // The loop goes on `m_source`, so that has to be the current source for `timeInLoop` and later
    // crossfades.
    _sourceIndex = 0;
    StopAllRoutines();

    if (intro) {
        Cue(*m_sourceIntro, intro, startTime, false);
        m_sourceIntro->Play();
        Cue(*m_source, loop, 0, true);
        // A 10-second intro begun at 3 leaves 7 seconds until the loop.
        m_source->PlayDelayed(intro->length() - startTime);
    } else {
        // Passing the fade on would flip the sources, so it is withheld here and applied below.
        Play(loop, startTime, 0);
    }

    // Both sources fade in over the same time, so a fade longer than the intro carries on into the
    // loop.
    if (fadeSeconds > 0) {
        StartRoutine(FadeIn(m_sourceIntro, fadeSeconds));
        StartRoutine(FadeIn(m_source, fadeSeconds));
    }
}

void BgmManager::Play(const AssetRef<AudioClip>& clip, float startTime, float fadeSeconds) {
    // An earlier fade-out would end by clearing the source that is about to get the new clip.
    StopAllRoutines();
    if (fadeSeconds > 0) {
        Next();
    } else {
        Stop();
    }

    Cue(*currentSource(), clip, startTime, true);
    currentSource()->Play();

    if (fadeSeconds > 0) {
        StartRoutine(FadeOutAndClear(prevSource(), fadeSeconds));
        StartRoutine(FadeIn(currentSource(), fadeSeconds));
    }
}

Routine BgmManager::PlayDerayed(AssetRef<AudioClip> intro) {
    co_await RealSeconds(static_cast<float>(intro->length()));
    m_source->Play();
}

void BgmManager::FadeOut(float seconds) {
    StopAllRoutines();
    fadeCoroutine = StartRoutine(FadeOutAndClear(currentSource(), seconds));

    // During an intro the other source is the one that is heard.
    StartRoutine(FadeOutAndClear(prevSource(), seconds));
}

void BgmManager::Stop() {
    m_source->Stop();
    m_sourceIntro->Stop();
}

void BgmManager::SetVolume(float volume) {
    m_source->SetVolume(volume);
    m_sourceIntro->SetVolume(volume);
}

float BgmManager::timeInLoop() const { return currentSource()->time(); }

Routine BgmManager::FadeIn(Ref<AudioSource> source, float seconds) {
    const float volume = source->volume();
    const RatioTimer timer(seconds, [=](float ratio) { source->SetVolume(volume * ratio); });
    while (timer.Exec()) {
        co_await NextFrame{};
    }
}

Routine BgmManager::FadeOutAndClear(Ref<AudioSource> source, float seconds) {
    // Starts from the current level, so cutting in on a fade-in causes no jump up to full volume.
    const float volume = source->volume();
    const RatioTimer timer(seconds, [=](float ratio) { source->SetVolume(volume * (1 - ratio)); });
    while (timer.Exec()) {
        co_await NextFrame{};
    }
    source->SetClip(nullptr);
}

}  // namespace zentrox
