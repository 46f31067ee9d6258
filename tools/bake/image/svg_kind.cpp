/*
 * Draws an SVG source and bakes it into one PNG, after refusing elements that the drawing would
 * drop.
 */
#include <SDL_image.h>

#include "bake/files.h"
#include "bake/image/encode_png.h"
#include "bake/kind.h"

namespace zentrox::bake {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// The rasteriser skips these without a word, which would leave the author guessing.
void RejectUnsupportedElements(const std::string& svg) {
    // The tags are left open so that an element with attributes matches too. It is a plain text
    // search, so longer names with the same start and elements inside XML comments are refused as
    // well.
    for (const std::string element : {"<text", "<use", "<clipPath", "<mask", "<filter", "<pattern", "<image"}) {
        if (svg.find(element) != std::string::npos) {
            throw BakeError(element + "> is not supported: use paths, shapes, strokes and gradients");
        }
    }
}

std::vector<Output> BakeSvg(const Job& job) {
    const std::string svg = ReadBytes(job.sourceFile);
    RejectUnsupportedElements(svg);

    SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    // An empty file gives no stream; nothing is drawn then, and the check below reports it.
    const Surface drawn(stream ? IMG_LoadSVG_RW(stream) : nullptr, SDL_FreeSurface);
    if (stream) {
        SDL_RWclose(stream);
    }
    if (!drawn) {
        throw BakeError(std::string("cannot draw it: ") + SDL_GetError());
    }

    std::vector<uint8_t> rgba(static_cast<size_t>(drawn->w) * drawn->h * 4);
    // The drawing may pad its rows or order its channels differently, while EncodePng takes RGBA
    // rows of exactly four times the width.
    SDL_ConvertPixels(drawn->w, drawn->h, drawn->format->format, drawn->pixels, drawn->pitch, SDL_PIXELFORMAT_RGBA32,
                      rgba.data(), drawn->w * 4);
    return {{".png", EncodePng(drawn->w, drawn->h, rgba)}};
}

const bool registered = RegisterKind({.suffix = ".svg", .bake = BakeSvg, .code = {"image"}});

}  // namespace
}  // namespace zentrox::bake
