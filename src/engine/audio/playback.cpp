#include "engine/audio/playback.h"

#include <cmath>

#include "engine/audio/output/audio_device.h"

namespace zentrox {

void Playback::Seek(double position) {
    Silence();
    _position = position;
}

void Playback::Advance(double seconds, VoiceMix mix, AudioDevice* device) {
    WrapIf(mix.loop);
    if (device && !isOver()) {
        mix.gain *= _volume;
        Sound(mix, *device);
    }
    _wasLooping = mix.loop;

    const double waited = std::min(_delay, seconds);
    _delay -= waited;
    _position += (seconds - waited) * mix.pitch;
    WrapIf(mix.loop);
    if (isOver()) {
        // Speakers run a little behind the audio clock: let the voice finish by itself.
        _voice.reset();
    }
}

void Playback::WrapIf(bool loop) {
    if (loop) {
        _position = std::fmod(_position, _clip->length());
    }
}

void Playback::Silence() {
    if (const auto voice = _voice.lock()) {
        voice->Stop();
    }
    _voice.reset();
    _needsVoice = true;
}

void Playback::Sound(const VoiceMix& mix, AudioDevice& device) {
    const auto voice = _voice.lock();

    // A looping stream has already queued what lies beyond the clip's end, and a loop that found no free voice is
    // worth another try.
    const bool queuedTooMuch = voice && voice->isStreamed() && _wasLooping && !mix.loop;
    if (queuedTooMuch || (!voice && mix.loop)) {
        Silence();
    }

    if (_needsVoice) {
        _voice = device.StartVoice(*_clip, {_position, _delay}, mix);
        _needsVoice = false;
    } else if (voice) {
        voice->SetMix(mix);
    }
}

}  // namespace zentrox
