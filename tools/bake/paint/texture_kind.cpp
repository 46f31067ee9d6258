/*
 * Bakes a texture recipe into a colour PNG and, if a layer has bump, a normal map. BakeTexture
 * samples Paint once per pixel, row by row, and keeps the heights in the same order for NormalMap.
 */
#include <glm/glm.hpp>

#include "bake/image/encode_png.h"
#include "bake/kind.h"
#include "bake/paint/paint.h"

namespace zentrox::bake {
namespace {

constexpr int kLargestSide = 4096;  ///< pixels

std::vector<uint8_t> NormalMap(const std::vector<float>& heights, glm::ivec2 size) {
    // Neighbours wrap round the edges so the normal map tiles like the colours. Adding the size
    // first keeps -1 from giving a negative remainder.
    const auto height = [&](int x, int y) { return heights[(y + size.y) % size.y * size.x + (x + size.x) % size.x]; };
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const glm::vec2 rise(height(x + 1, y) - height(x - 1, y), height(x, y + 1) - height(x, y - 1));
            // The difference spans two pixels, so this gives height per texture width: at 512
            // pixels, a difference of 0.01 is a slope of 2.56.
            AppendNormal(rgba, rise * (0.5f * static_cast<float>(size.x)));
        }
    }
    return rgba;
}

std::vector<Output> BakeTexture(const Job& job) {
    const glm::ivec2 size(job.recipe["size"].Vec2(glm::vec2(512)));
    if (std::min(size.x, size.y) < 1 || std::max(size.x, size.y) > kLargestSide) {
        job.recipe["size"].Fail("expected 1 to 4096 pixels");
    }
    const Paint paint(job.recipe, Canvas::Tile);

    std::vector<uint8_t> colors;
    std::vector<float> heights;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            // Samples lie at pixel centres: four pixels across give 0.125, 0.375, 0.625 and 0.875.
            const glm::vec2 uv = (glm::vec2(x, y) + 0.5f) / glm::vec2(size);
            const Coat coat = paint.At({glm::vec3(uv, 0), glm::vec3(0, 0, 1), uv});
            AppendColor(colors, coat.color);
            heights.push_back(coat.bump);
        }
    }

    std::vector<Output> outputs = {{".png", EncodePng(size.x, size.y, colors)}};
    if (paint.hasBump()) {
        outputs.push_back({"_normal.png", EncodePng(size.x, size.y, NormalMap(heights, size))});
    }
    return outputs;
}

// Initialising this constant is what registers the kind; its value is not read here.
const bool registered = RegisterKind({.suffix = ".texture.yaml", .bake = BakeTexture, .code = {"paint"}});

}  // namespace
}  // namespace zentrox::bake
