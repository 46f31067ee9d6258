#include "engine/render/picture.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <SDL2/SDL_image.h>

namespace zentrox {
namespace {

constexpr int kJpegQuality = 92;

using SurfacePointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::optional<Picture> Read(SDL_RWops* source) {
    const SurfacePointer loaded(source ? IMG_Load_RW(source, 1) : nullptr, SDL_FreeSurface);
    const SurfacePointer rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
                              SDL_FreeSurface);
    if (!rgba) {
        return std::nullopt;
    }

    Picture picture(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::memcpy(&picture.at(0, y), row, rgba->w * sizeof(Pixel));
    }
    return picture;
}

}  // namespace

Picture::Picture(int width, int height, Pixel fill)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height, fill) {}

std::optional<Picture> Picture::Decode(std::span<const uint8_t> bytes) {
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
    for (int row = std::max(y, 0); row < std::min(y + other._height, _height); ++row) {
        for (int column = std::max(x, 0); column < std::min(x + other._width, _width); ++column) {
            at(column, row) = other.at(column - x, row - y);
        }
    }
}

void Picture::FlipVertically() {
    for (int y = 0; y < _height / 2; ++y) {
        std::swap_ranges(&at(0, y), &at(0, y) + _width, &at(0, _height - 1 - y));
    }
}

}  // namespace zentrox
