/*
 * Plays clips for the enabled sources, one frame at a time. `AdvanceAll` visits those that are
 * playing; `Advance` works out gain, pitch and pan once with `Mix`, passes them to the one-shots
 * and the main playback, and drops those that are over. Settings changed during play are therefore
 * heard from the next advance on.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/playback.h"
#include "engine/scene/actions.h"

namespace zentrox {
namespace {

constexpr float kLowestPitch = 0.01f;
constexpr float kHighestPitch = 8;

std::vector<Ref<AudioSource>> enabledSources;

// NaN needs its own case, because `clamp` would pass it through. A pitch of 0 or below becomes
// 0.01.
float PlayablePitch(float pitch) { return std::isnan(pitch) ? 1 : std::clamp(pitch, kLowestPitch, kHighestPitch); }

}  // namespace

REGISTER_COMPONENT(AudioSource);

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::ListFields(FieldList& fields) {
    fields.Add("clip", _clip);
    fields.Add("mixer", _mixer);
    fields.Add("volume", _volume);
    fields.Add("pitch", _pitch);
    fields.Add("spatialBlend", _spatialBlend);
    fields.Add("minDistance", _minDistance);
    fields.Add("loop", _loop);
    fields.Add("playOnEnable", _playOnEnable);
}

void AudioSource::ListActions(ActionList& actions) {
    actions.Add("Play", this, &AudioSource::Play);
    actions.Add("Stop", this, &AudioSource::Stop);
}

void AudioSource::OnEnable() {
    enabledSources.emplace_back(this);
    if (_playOnEnable) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    std::erase(enabledSources, this);
}

void AudioSource::SetClip(AssetRef<AudioClip> clip) {
    if (clip != _clip) {
        _clip = std::move(clip);
        // One-shots play on; only the main clip ends.
        _playback.reset();
    }
}

void AudioSource::PlayDelayed(double seconds) {
    if (_clip && isActiveAndEnabled()) {
        // The start time is used up: after `SetTime(3)` on a stopped source, the first `Play`
        // begins at 3 and the next at 0. A scheduled time already past gives a negative delay,
        // which becomes 0.
        _playback = std::make_unique<Playback>(_clip, std::exchange(_startTime, 0), std::max(seconds, 0.0));
    }
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& clip, float volume) {
    if (clip && isActiveAndEnabled()) {
        _oneShots.push_back(std::make_unique<Playback>(clip, 0, 0, volume));
    }
}

void AudioSource::Stop() {
    _playback.reset();
    _oneShots.clear();
}

float AudioSource::time() const { return _playback ? static_cast<float>(_playback->position()) : _startTime; }

void AudioSource::SetTime(float seconds) {
    // Written so that NaN, like a negative time, gives 0.
    const float time = seconds > 0 ? seconds : 0;
    if (_playback) {
        _playback->Seek(time);
    } else {
        _startTime = time;
    }
}

void AudioSource::AdvanceAll(double seconds, AudioDevice* device) {
    for (const Ref<AudioSource>& source : enabledSources) {
        if (source->isPlaying()) {
            source->Advance(seconds, device);
        }
    }
}

void AudioSource::Advance(double seconds, AudioDevice* device) {
    VoiceMix mix = Mix();
    for (const auto& oneShot : _oneShots) {
        oneShot->Advance(seconds, mix, device);
    }
    std::erase_if(_oneShots, [](const auto& oneShot) { return oneShot->isOver(); });

    if (_playback) {
        // Set after the one-shots have had the mix, so that the source's looping concerns the main
        // clip alone.
        mix.loop = _loop;
        _playback->Advance(seconds, mix, device);
        if (_playback->isOver()) {
            _playback.reset();
        }
    }
}

VoiceMix AudioSource::Mix() const {
    VoiceMix mix{.gain = _volume * Audio::MixerGain(_mixer), .pitch = PlayablePitch(_pitch)};

    const Ref<AudioListener> listener = AudioListener::current();
    if (listener && _spatialBlend > 0) {
        const Vector3 offset = transform().position() - listener->transform().position();
        // Never below `_minDistance`, which caps the gain at full volume nearby; the last term
        // prevents a division by zero when the others are 0.
        const float distance = std::max({offset.magnitude(), _minDistance, kShortestDirection});
        // With a minimum of 1 and a distance of 4, the factor is 0.25 at full blend and 0.625 at a
        // blend of 0.5.
        mix.gain *= Lerp(1.0f, _minDistance / distance, _spatialBlend);
        // Within the minimum distance the pan moves towards the middle: 0.5 to the right with a
        // minimum of 1 gives 0.5, not 1.
        mix.pan = _spatialBlend * Dot(offset, listener->transform().right()) / distance;
    }
    return mix;
}

}  // namespace zentrox
