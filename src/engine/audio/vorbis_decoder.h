#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

struct OggVorbis_File;

namespace zentrox {

/// Reads the sound in an Ogg file, which may be a video.
class VorbisDecoder {
public:
    /// Null when the file cannot be read or holds no mono or stereo Vorbis sound.
    static std::unique_ptr<VorbisDecoder> Open(const std::filesystem::path& file);

    explicit VorbisDecoder(std::unique_ptr<OggVorbis_File> opened);
    ~VorbisDecoder();

    int channels() const;
    int sampleRate() const;
    std::int64_t frames() const;

    void Seek(std::int64_t frame);
    /// Fills `samples`, channels interleaved, as far as the sound lasts. Answers how many it wrote.
    std::size_t Read(std::span<std::int16_t> samples);

private:
    std::unique_ptr<OggVorbis_File> _file;
};

}  // namespace zentrox
