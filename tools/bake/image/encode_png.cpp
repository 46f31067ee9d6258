#include "bake/image/encode_png.h"

#include <SDL_image.h>

#include <memory>

#include "bake/value.h"

namespace zentrox::bake {

std::string EncodePng(int width, int height, std::span<const uint8_t> rgba) {
    // SDL wants a mutable pointer, but saving only reads through it.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                           SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);

    // The loader of the PNG library counts its users without a lock, so it is brought up once and kept.
    [[maybe_unused]] static const int formats = IMG_Init(IMG_INIT_PNG);

    constexpr size_t kHeaderRoom = 4096;
    std::string bytes(rgba.size() + rgba.size() / 8 + height + kHeaderRoom, '\0');
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool isSaved = surface && IMG_SavePNG_RW(surface.get(), stream, 0) == 0;
    bytes.resize(SDL_RWtell(stream));
    SDL_RWclose(stream);
    if (!isSaved) {
        throw BakeError(std::string("cannot encode the picture: ") + SDL_GetError());
    }
    return bytes;
}

}  // namespace zentrox::bake
