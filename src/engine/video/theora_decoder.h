#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace zentrox {

/// Reads the pictures of an Ogg Theora video, one after the other.
class TheoraDecoder {
public:
    /// Null when the file cannot be read or holds no Theora video.
    static std::unique_ptr<TheoraDecoder> Open(const std::filesystem::path& file);

    virtual ~TheoraDecoder() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual double framesPerSecond() const = 0;

    /// Moves on to the next picture. Answers false at the end.
    virtual bool DecodeFrame() = 0;
    /// The picture last decoded, as RGBA rows from the bottom.
    virtual std::vector<std::uint8_t> Pixels() const = 0;
};

}  // namespace zentrox
