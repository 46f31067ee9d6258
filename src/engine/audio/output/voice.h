#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentrox {

class VorbisDecoder;

/// How a voice sounds at this moment.
struct VoiceMix {
    float gain = 1;
    float pan = 0;  ///< -1 (left) to 1 (right); stereo clips stay as they are
    float pitch = 1;
    bool loop = false;
};

/// Where in its clip a voice begins, and after how long a silence; both in seconds.
struct VoiceStart {
    double position = 0;
    double delay = 0;
};

/// Decoded sound in OpenAL's keeping.
class SampleBuffer {
public:
    SampleBuffer(std::span<const std::int16_t> samples, int channels, int sampleRate);
    ~SampleBuffer();
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;

    unsigned name() const { return _name; }

private:
    unsigned _name = 0;
};

/// One sounding clip: an OpenAL source, fed from a whole buffer or from a file as it goes.
class Voice {
public:
    Voice(const SampleBuffer& wholeClip, double startSeconds, const VoiceMix& mix);
    Voice(std::unique_ptr<VorbisDecoder> stream, VoiceStart start, const VoiceMix& mix);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    unsigned source() const { return _source; }
    bool isStreamed() const { return _stream != nullptr; }

    void SetMix(const VoiceMix& mix);
    void Stop();

    /// Keeps a stream's queue full.
    void Feed();
    /// True before the voice has begun and after a stream has run dry.
    bool needsStart() const;
    bool isFinished() const;

private:
    explicit Voice(const VoiceMix& mix);

    bool isSounding() const;
    void Queue(std::span<const std::int16_t> samples);
    bool QueueNextChunk();

    unsigned _source = 0;
    bool _loop = false;
    bool _stopped = false;
    std::unique_ptr<VorbisDecoder> _stream;
    std::vector<std::unique_ptr<SampleBuffer>> _queue;
};

}  // namespace zentrox
