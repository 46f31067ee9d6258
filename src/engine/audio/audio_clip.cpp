/*
 * Opens an Ogg Vorbis file to learn its length and remembers the path for playback; `Read` turns a
 * failed attempt into an exception, `FromFile` into null.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/vorbis_decoder.h"

namespace zentrox {

AssetRef<AudioClip> AudioClip::FromFile(const std::filesystem::path& file) {
    auto clip = std::make_shared<AudioClip>();
    return clip->TryRead(file) ? clip : nullptr;
}

void AudioClip::Read(const std::filesystem::path& file) {
    if (!TryRead(file)) {
        throw DataError("expected mono or stereo Ogg Vorbis");
    }
}

bool AudioClip::TryRead(const std::filesystem::path& file) {
    const auto decoder = VorbisDecoder::Open(file);
    if (!decoder) {
        return false;
    }
    _file = file;
    // The cast keeps the fraction: 66,150 frames at 44,100 a second are 1.5 seconds.
    _length = static_cast<double>(decoder->frames()) / decoder->sampleRate();
    return true;
}

}  // namespace zentrox
