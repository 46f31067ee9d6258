/*
 * Moves pictures between files, memory and pixel arrays with the help of SDL_image. Decode looks
 * at the size in the header before handing the bytes to Read, and Load goes to Read directly. Read
 * turns whatever SDL loaded into tightly packed RGBA rows, and Save lends those rows back to SDL.
 */
#include "engine/render/picture.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include <SDL2/SDL_image.h>

namespace zentrox {
namespace {

constexpr int kJpegQuality = 92;

using SurfacePointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The width and height that a PNG's or a JPEG's header gives, without decoding it; nothing for other data.
std::optional<std::pair<int64_t, int64_t>> HeaderSize(std::span<const uint8_t> bytes) {
    // Big-endian, as both formats store their numbers: 0x02 0x80 is 640. The 64-bit type leaves
    // room for the shift by 16 in big32.
    const auto big16 = [&](size_t at) { return (int64_t{bytes[at]} << 8) | bytes[at + 1]; };
    const auto big32 = [&](size_t at) { return (big16(at) << 16) | big16(at + 2); };
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The eight signature bytes are followed by a chunk's length and its type at 12, then by width
    // and height of four bytes each, which makes 24.
    if (bytes.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin()) &&
        std::memcmp(&bytes[12], "IHDR", 4) == 0) {
        return std::pair{big32(16), big32(20)};
    }
    if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) {
        return std::nullopt;
    }
    // The markers of a JPEG up to its frame's, which holds the size: each but the lone ones names its length.
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xff) {
            return std::nullopt;
        }
        const uint8_t marker = bytes[at + 1];
        // Extra 0xff bytes may pad the space before a marker, so step one byte and look again.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length after them.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        // 0xc4, 0xc8 and 0xcc lie in the range of the frame markers but do not start a frame, so
        // their bytes hold no size.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (at + 9 > bytes.size()) {
                return std::nullopt;
            }
            // After marker, length and one byte of precision comes the height, then the width; the
            // pair has the width first.
            return std::pair{big16(at + 7), big16(at + 5)};
        }
        // The length counts its own two bytes but not the marker's: a segment of length 16 at 2 is
        // followed by the next marker at 20.
        at += 2 + static_cast<size_t>(big16(at + 2));
    }
    return std::nullopt;
}

std::optional<Picture> Read(SDL_RWops* source) {
    // The 1 makes SDL_image close the source, also when loading fails, so callers need not.
    const SurfacePointer loaded(source ? IMG_Load_RW(source, 1) : nullptr, SDL_FreeSurface);
    // RGBA32 means the byte order r, g, b, a on any machine, which is the layout of Pixel.
    const SurfacePointer rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
                              SDL_FreeSurface);
    if (!rgba) {
        return std::nullopt;
    }

    Picture picture(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so each starts at a multiple of the pitch and is copied by itself.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::memcpy(&picture.at(0, y), row, rgba->w * sizeof(Pixel));
    }
    return picture;
}

}  // namespace

Picture::Picture(int width, int height, Pixel fill)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height, fill) {}

std::optional<Picture> Picture::Decode(std::span<const uint8_t> bytes, int64_t largestPixelCount) {
    // Data without a PNG or JPEG size ends here, even if SDL_image could read its format; Load has
    // no such limit on formats.
    const auto size = HeaderSize(bytes);
    if (!size || size->first <= 0 || size->second <= 0 || size->first * size->second > largestPixelCount) {
        return std::nullopt;
    }
    return Read(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

std::optional<Picture> Picture::Load(const std::filesystem::path& file) {
    return Read(SDL_RWFromFile(file.c_str(), "rb"));
}

bool Picture::Save(const std::filesystem::path& file) const {
    // SDL has no read-only surfaces; saving does not write to the pixels.
    const SurfacePointer surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(_pixels.data()), _width, _height, 32,
                                           _width * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) {
        return false;
    }
    if (file.extension() == ".jpg" || file.extension() == ".jpeg") {
        return IMG_SaveJPG(surface.get(), file.c_str(), kJpegQuality) == 0;
    }
    return IMG_SavePNG(surface.get(), file.c_str()) == 0;
}

void Picture::Paste(const Picture& other, int x, int y) {
    // The loops run over the overlap in this picture's coordinates. A picture of height 5 pasted
    // at y = -2 fills rows 0 to 2 from its own rows 2 to 4.
    for (int row = std::max(y, 0); row < std::min(y + other._height, _height); ++row) {
        for (int column = std::max(x, 0); column < std::min(x + other._width, _width); ++column) {
            at(column, row) = other.at(column - x, row - y);
        }
    }
}

void Picture::FlipVertically() {
    // Stops at the middle, or the rows would be swapped back. Of five rows, 0 trades with 4 and 1
    // with 3, while 2 stays.
    for (int y = 0; y < _height / 2; ++y) {
        std::swap_ranges(&at(0, y), &at(0, y) + _width, &at(0, _height - 1 - y));
    }
}

}  // namespace zentrox
