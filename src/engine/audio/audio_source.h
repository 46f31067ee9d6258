#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace zentrox {

class AudioDevice;
class Playback;
struct VoiceMix;

/// Plays one clip at a time, and any number of one-shots over it. It ignores the time scale, falls silent when it is
/// disabled, and plays nothing while it is.
class AudioSource : public Component {
public:
    static constexpr int kPriority = -1000;

    AudioSource();
    ~AudioSource() override;

    const AssetRef<AudioClip>& clip() const { return _clip; }
    /// Another clip than the present one stops the source.
    void SetClip(AssetRef<AudioClip> clip);

    /// Starts the clip over, from its beginning or from a time that was set while it was stopped.
    void Play() { PlayDelayed(0); }
    /// Sources that are told in the same frame keep their distance to the sample.
    void PlayDelayed(double seconds);
    void PlayScheduled(double audioClock) { PlayDelayed(audioClock - Audio::clock()); }
    /// Plays a clip to its end beside whatever else the source plays. `volume` scales the source's own.
    void PlayOneShot(const AssetRef<AudioClip>& clip, float volume = 1);
    /// Stops the one-shots too.
    void Stop();

    /// Also true while a delayed start is waiting, or a one-shot sounds.
    bool isPlaying() const { return _playback || !_oneShots.empty(); }

    /// Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    float volume() const { return _volume; }
    void SetVolume(float volume) { _volume = Clamp01(volume); }
    /// A factor on both speed and pitch.
    float pitch() const { return _pitch; }
    void SetPitch(float pitch) { _pitch = pitch; }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    AudioMixer mixer() const { return _mixer; }
    void SetMixer(AudioMixer mixer) { _mixer = mixer; }

    /// From 0, heard alike everywhere, to 1, heard from its place.
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend) { _spatialBlend = Clamp01(blend); }
    /// Within this distance the source is at full volume; at twice the distance, at half.
    float minDistance() const { return _minDistance; }
    void SetMinDistance(float distance) { _minDistance = distance; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;

    static void AdvanceAll(double seconds, AudioDevice* device);
    void Advance(double seconds, AudioDevice* device);
    VoiceMix Mix() const;

    AssetRef<AudioClip> _clip;
    AudioMixer _mixer = AudioMixer::Effects;
    float _volume = 1;
    float _pitch = 1;
    float _spatialBlend = 0;
    float _minDistance = 1;
    bool _loop = false;
    bool _playOnEnable = false;

    float _startTime = 0;  ///< where the next `Play` begins
    std::unique_ptr<Playback> _playback;
    std::vector<std::unique_ptr<Playback>> _oneShots;
};

}  // namespace zentrox
