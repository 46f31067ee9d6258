/*
 * Plays voices through OpenAL, either to the speakers or into memory. `StartVoice` only adds a
 * voice to the list; `Update` feeds the voices, sets the new ones going and removes the finished.
 * On a loopback device `Render` must then be called to draw the mixed samples out.
 */
#include "engine/audio/output/audio_device.h"

#define AL_ALEXT_PROTOTYPES
#include <map>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/vorbis_decoder.h"

namespace zentrox {
namespace {

constexpr std::size_t kMostVoices = 96;
constexpr double kLongestWholeClip = 10;  ///< seconds; longer clips are streamed

class OpenAlDevice : public AudioDevice {
public:
    // Takes over the device handle and closes it if no context can be made. A null handle is
    // accepted and gives null, so the callers pass on what they opened unchecked.
    static std::unique_ptr<AudioDevice> Open(ALCdevice* device, const ALCint* attributes) {
        if (!device) {
            return nullptr;
        }
        ALCcontext* context = alcCreateContext(device, attributes);
        if (!context) {
            alcCloseDevice(device);
            return nullptr;
        }
        return std::make_unique<OpenAlDevice>(device, context);
    }

    OpenAlDevice(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
        // The context must be current before any `al` call, the next one included.
        alcMakeContextCurrent(context);
        // Sources work out their own fading with distance, because they can be partly positional.
        alDistanceModel(AL_NONE);
    }

    ~OpenAlDevice() override {
        // Voices go before the buffers they play from, as OpenAL refuses to delete a buffer that a
        // source still uses. Both need the context, so it goes after them.
        _voices.clear();
        _wholeClips.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    std::shared_ptr<Voice> StartVoice(const AudioClip& clip, VoiceStart start, const VoiceMix& mix) override {
        if (_voices.size() >= kMostVoices) {
            return nullptr;
        }
        // A 3-second clip plays from a shared buffer, but is streamed if its start is delayed; a
        // 12-second clip is streamed in either case.
        if (start.delay == 0 && clip.length() <= kLongestWholeClip) {
            const SampleBuffer* buffer = WholeClip(clip);
            return buffer ? _voices.emplace_back(std::make_shared<Voice>(*buffer, start.position, mix)) : nullptr;
        }
        auto stream = VorbisDecoder::Open(clip.file());
        return stream ? _voices.emplace_back(std::make_shared<Voice>(std::move(stream), start, mix)) : nullptr;
    }

    void Update() override {
        std::vector<ALuint> starting;
        for (const auto& voice : _voices) {
            voice->Feed();
            if (voice->needsStart()) {
                starting.push_back(voice->source());
            }
        }
        if (!starting.empty()) {
            // One call for all of them makes voices that are new in the same frame start on the
            // same sample.
            alSourcePlayv(static_cast<ALsizei>(starting.size()), starting.data());
        }
        // This also frees places under the limit of `kMostVoices`.
        std::erase_if(_voices, [](const auto& voice) { return voice->isFinished(); });
    }

    std::vector<std::int16_t> Render(int frames) override {
        // A frame holds one sample per channel, so 735 stereo frames need 1,470 samples.
        std::vector<std::int16_t> samples(frames * kLoopbackChannels);
        alcRenderSamplesSOFT(_device, samples.data(), frames);
        return samples;
    }

private:
    const SampleBuffer* WholeClip(const AudioClip& clip) {
        // Buffers stay until the device closes, at fixed addresses, so voices can go on using
        // them. A file that fails to open is not remembered and is tried again.
        if (!_wholeClips.contains(clip.file())) {
            const auto decoder = VorbisDecoder::Open(clip.file());
            if (!decoder) {
                return nullptr;
            }
            std::vector<std::int16_t> samples(decoder->frames() * decoder->channels());
            // Cuts off the rest if the decoder delivers less than announced.
            samples.resize(decoder->Read(samples));
            _wholeClips.try_emplace(clip.file(), samples, decoder->channels(), decoder->sampleRate());
        }
        return &_wholeClips.at(clip.file());
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::map<std::filesystem::path, SampleBuffer> _wholeClips;
    std::vector<std::shared_ptr<Voice>> _voices;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenSpeakers() { return OpenAlDevice::Open(alcOpenDevice(nullptr), nullptr); }

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback() {
    // clang-format off
    constexpr ALCint kFormat[]{
        // Pairs of name and value, ended by a zero. They must agree with the 16-bit stereo buffer
        // that `Render` fills.
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
        ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
        ALC_FREQUENCY, kLoopbackSampleRate,
        0,
    };
    // clang-format on
    return OpenAlDevice::Open(alcLoopbackOpenDeviceSOFT(nullptr), kFormat);
}

}  // namespace zentrox
