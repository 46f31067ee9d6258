#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/output/voice.h"

namespace zentrox {

class AudioDevice;

/// One playing of a clip. Its playhead follows the audio clock and never the device, so the game sees the same thing
/// with speakers and without; a voice, when there is a device, only follows along.
class Playback {
public:
    Playback(AssetRef<AudioClip> clip, double position, double delay, float volume = 1)
        : _clip(std::move(clip)), _position(position), _delay(delay), _volume(volume) {}
    ~Playback() { Silence(); }
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    double position() const { return _position; }
    bool isOver() const { return _position >= _clip->length(); }

    void Seek(double position);

    /// Sounds for the next `seconds`. The device may be null.
    void Advance(double seconds, VoiceMix mix, AudioDevice* device);

private:
    void WrapIf(bool loop);
    /// Cuts the voice off; the next `Advance` starts a new one at the playhead.
    void Silence();
    void Sound(const VoiceMix& mix, AudioDevice& device);

    AssetRef<AudioClip> _clip;
    double _position;  ///< seconds into the clip
    double _delay;     ///< seconds still to wait
    float _volume;
    bool _wasLooping = false;
    bool _needsVoice = true;
    std::weak_ptr<Voice> _voice;
};

}  // namespace zentrox
