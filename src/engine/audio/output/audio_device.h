#pragma once

#include <memory>
#include <vector>

#include "engine/audio/output/voice.h"

namespace zentrox {

class AudioClip;

/// Where voices are mixed: the speakers, or a loopback device that is mixed on demand.
class AudioDevice {
public:
    static constexpr int kLoopbackSampleRate = 44100;
    static constexpr int kLoopbackChannels = 2;

    /// Both are null when there is no such device.
    static std::unique_ptr<AudioDevice> OpenSpeakers();
    static std::unique_ptr<AudioDevice> OpenLoopback();

    virtual ~AudioDevice() = default;

    /// A voice that begins with the next `Update` and sounds to its end, whether the caller keeps it or not.
    /// Null when too many are sounding or the clip's file has gone.
    virtual std::shared_ptr<Voice> StartVoice(const AudioClip& clip, VoiceStart start, const VoiceMix& mix) = 0;

    /// Feeds the streams, and starts all new voices on one and the same sample.
    virtual void Update() = 0;

    /// The loopback device's next frames, channels interleaved.
    virtual std::vector<std::int16_t> Render(int frames) = 0;
};

}  // namespace zentrox
