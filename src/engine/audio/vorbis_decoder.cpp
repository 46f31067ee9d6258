/*
 * Decodes Ogg Vorbis through vorbisfile into interleaved 16-bit samples. `Open` hands out a
 * decoder only once its format has been checked; `Seek` then counts in frames but `Read` in single
 * samples, two per frame in stereo.
 */
#include "engine/audio/vorbis_decoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <bit>

#include <vorbis/vorbisfile.h>

namespace zentrox {

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(const std::filesystem::path& file) {
    auto opened = std::make_unique<OggVorbis_File>();
    if (ov_fopen(file.c_str(), opened.get()) != 0) {
        return nullptr;
    }
    // Wrapped before the checks, so that a rejected file is still closed by the destructor's
    // `ov_clear`.
    auto decoder = std::make_unique<VorbisDecoder>(std::move(opened));
    // `ov_pcm_total` reports failure as a negative number, which the test for frames turns away
    // too.
    return decoder->channels() <= 2 && decoder->frames() > 0 ? std::move(decoder) : nullptr;
}

VorbisDecoder::VorbisDecoder(std::unique_ptr<OggVorbis_File> opened) : _file(std::move(opened)) {}

VorbisDecoder::~VorbisDecoder() { ov_clear(_file.get()); }

int VorbisDecoder::channels() const { return ov_info(_file.get(), 0)->channels; }

int VorbisDecoder::sampleRate() const { return static_cast<int>(ov_info(_file.get(), 0)->rate); }

std::int64_t VorbisDecoder::frames() const { return ov_pcm_total(_file.get(), 0); }

void VorbisDecoder::Seek(std::int64_t frame) { ov_pcm_seek(_file.get(), frame); }

std::size_t VorbisDecoder::Read(std::span<std::int16_t> samples) {
    constexpr bool kBigEndian = std::endian::native == std::endian::big;
    constexpr bool kSigned = true;

    std::span<std::int16_t> rest = samples;
    // `ov_read` may return far less than it is asked for, so it is called until the span is full.
    // A gap in the data is skipped; the end (0) or another error (negative) stops the reading.
    while (!rest.empty()) {
        const long bytes =
            ov_read(_file.get(), reinterpret_cast<char*>(rest.data()), static_cast<int>(rest.size_bytes()), kBigEndian,
                    sizeof(std::int16_t), kSigned, nullptr);
        if (bytes == OV_HOLE) {
            continue;
        }
        if (bytes <= 0) {
            break;
        }
        rest = rest.subspan(bytes / sizeof(std::int16_t));
    }
    return samples.size() - rest.size();
}

}  // namespace zentrox
