#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace zentrox {

/// Eight bits a channel.
struct Pixel {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Pixel&) const = default;
};

/// sRGB pixels in memory with straight alpha. Row 0 is the top one, as in picture files.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Pixel fill = {});

    /// The most pixels that `Decode` makes of data from elsewhere, 64 MiB of them in memory.
    static constexpr int64_t kLargestDecodedPixels = int64_t{4096} * 4096;
    /// Reads PNG or JPEG data; nothing when it is neither, or when its header gives more pixels than
    /// `largestPixelCount`, which are not decoded: a few bytes can ask for gigabytes.
    static std::optional<Picture> Decode(std::span<const uint8_t> bytes,
                                         int64_t largestPixelCount = kLargestDecodedPixels);
    static std::optional<Picture> Load(const std::filesystem::path& file);

    /// Writes a JPEG for ".jpg" and ".jpeg", else a PNG. False when the file cannot be written.
    [[nodiscard]] bool Save(const std::filesystem::path& file) const;

    int width() const { return _width; }
    int height() const { return _height; }
    Pixel& at(int x, int y) { return _pixels[static_cast<size_t>(y) * _width + x]; }
    const Pixel& at(int x, int y) const { return _pixels[static_cast<size_t>(y) * _width + x]; }
    std::span<Pixel> pixels() { return _pixels; }
    std::span<const Pixel> pixels() const { return _pixels; }

    /// Copies `other` in with its top left corner at (x, y); what sticks out is dropped.
    void Paste(const Picture& other, int x, int y);
    void FlipVertically();

    bool operator==(const Picture&) const = default;

private:
    int _width = 0;
    int _height = 0;
    std::vector<Pixel> _pixels;
};

}  // namespace zentrox
