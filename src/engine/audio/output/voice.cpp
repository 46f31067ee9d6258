/*
 * Plays one clip through an OpenAL source, either from a single attached buffer or from a queue of
 * short buffers decoded as the sound goes on. Nothing here starts the source: `needsStart` tells
 * the caller when to play it. A stream should be given `Feed` before it is asked, since that drops
 * the buffers already played and decodes the next. `_queue` mirrors the source's own queue, oldest
 * first, and the two must change together.
 */
#include "engine/audio/output/voice.h"

#include <cmath>

#include <AL/al.h>
#include <AL/alext.h>

#include "engine/audio/vorbis_decoder.h"

namespace zentrox {
namespace {

// Together these keep two seconds ready, enough to play through the loading of a scene.
constexpr int kChunksPerSecond = 4;
constexpr std::size_t kQueuedChunks = 8;

constexpr float kHighestGain = 10;
constexpr float kWidestPan = 0.6f;  ///< sine of the angle at which a sound is wholly on one side

int SourceValue(unsigned source, ALenum property) {
    ALint value = 0;
    alGetSourcei(source, property, &value);
    return value;
}

}  // namespace

SampleBuffer::SampleBuffer(std::span<const std::int16_t> samples, int channels, int sampleRate) {
    alGenBuffers(1, &_name);
    alBufferData(_name, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), sampleRate);
}

SampleBuffer::~SampleBuffer() { alDeleteBuffers(1, &_name); }

Voice::Voice(const VoiceMix& mix) : _loop(mix.loop) {
    alGenSources(1, &_source);
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(_source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    // OpenAL clamps a source's gain to this limit, which is 1 by default, so louder mixes would be
    // cut without it.
    alSourcef(_source, AL_MAX_GAIN, kHighestGain);
}

Voice::Voice(const SampleBuffer& wholeClip, double startSeconds, const VoiceMix& mix) : Voice(mix) {
    alSourcei(_source, AL_BUFFER, static_cast<ALint>(wholeClip.name()));
    alSourcef(_source, AL_SEC_OFFSET, static_cast<float>(startSeconds));
    SetMix(mix);
}

Voice::Voice(std::unique_ptr<VorbisDecoder> stream, VoiceStart start, const VoiceMix& mix) : Voice(mix) {
    _stream = std::move(stream);
    if (start.position > 0) {
        _stream->Seek(std::llround(start.position * _stream->sampleRate()));
    }

    // OpenAL cannot schedule a start, but it can play exactly the right amount of silence first.
    const std::int64_t silentFrames = std::llround(start.delay * mix.pitch * _stream->sampleRate());
    // Silence is played at the voice's pitch too, hence the factor: half a second at pitch 2 and
    // 44100 Hz takes 44100 frames.
    if (silentFrames > 0) {
        Queue(std::vector<std::int16_t>(silentFrames * _stream->channels()));
    }
    SetMix(mix);
}

// The source goes before `_queue` is destroyed, because OpenAL refuses to delete a buffer that a
// source still holds.
Voice::~Voice() { alDeleteSources(1, &_source); }

void Voice::SetMix(const VoiceMix& mix) {
    const float side = mix.pan * kWidestPan;
    // The position stays at distance 1, so panning does not change the loudness: pan 1 gives x =
    // 0.6 and z = -0.8.
    alSource3f(_source, AL_POSITION, side, 0, -std::sqrt(1 - side * side));
    alSourcef(_source, AL_GAIN, mix.gain);
    alSourcef(_source, AL_PITCH, mix.pitch);
    // A looping source would repeat its queue and never release a buffer, so streams loop in
    // `QueueNextChunk` instead.
    alSourcei(_source, AL_LOOPING, mix.loop && !_stream);
    _loop = mix.loop;
}

void Voice::Stop() {
    alSourceStop(_source);
    _stopped = true;
}

void Voice::Feed() {
    if (!_stream || _stopped) {
        return;
    }
    for (int played = SourceValue(_source, AL_BUFFERS_PROCESSED); played > 0; --played) {
        ALuint name = 0;
        alSourceUnqueueBuffers(_source, 1, &name);
        _queue.erase(_queue.begin());
    }

    bool hasMore = true;
    while (hasMore && _queue.size() < kQueuedChunks) {
        hasMore = QueueNextChunk();
    }
}

bool Voice::needsStart() const {
    if (_stopped) {
        return false;
    }
    // A stream that ran dry may start again; a whole clip starts only from its initial state, so
    // it is not replayed at its end.
    return _stream ? !_queue.empty() && !isSounding() : SourceValue(_source, AL_SOURCE_STATE) == AL_INITIAL;
}

bool Voice::isFinished() const { return !isSounding() && !needsStart(); }

bool Voice::isSounding() const { return SourceValue(_source, AL_SOURCE_STATE) == AL_PLAYING; }

void Voice::Queue(std::span<const std::int16_t> samples) {
    _queue.push_back(std::make_unique<SampleBuffer>(samples, _stream->channels(), _stream->sampleRate()));
    const ALuint name = _queue.back()->name();
    alSourceQueueBuffers(_source, 1, &name);
}

bool Voice::QueueNextChunk() {
    std::vector<std::int16_t> chunk(_stream->sampleRate() / kChunksPerSecond * _stream->channels());
    std::size_t count = _stream->Read(chunk);
    // One rewind per call: a stream that yields nothing even from its beginning ends the loop in
    // `Feed`.
    if (count == 0 && _loop) {
        _stream->Seek(0);
        count = _stream->Read(chunk);
    }
    if (count > 0) {
        Queue(std::span(chunk).first(count));
    }
    return count > 0;
}

}  // namespace zentrox
