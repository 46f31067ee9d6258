/*
 * Turns a .picture.yaml recipe into one PNG by filling a Shot from it and having the engine take
 * the picture.
 */
#include "bake/image/encode_png.h"
#include "bake/kind.h"
#include "engine/assets/asset.h"
#include "engine/render/studio/studio.h"

namespace zentrox::bake {
namespace {

std::vector<Output> BakePicture(const Job& job) {
    // The folder is set on the class, not on an object, so two of these bakes must not overlap;
    // readsBakedAssets has them run one at a time.
    Assets::SetFolder(job.outputFolder);
    Shot shot;
    FieldList::Of(shot).Read(Json::Parse(job.recipe.raw().dump()), {});

    const Picture picture = TakePicture(shot);
    const std::span<const Pixel> pixels = picture.pixels();
    // front() needs at least one pixel, and EncodePng counts on four bytes for each, starting at
    // r.
    return {{".png", EncodePng(picture.width(), picture.height(), {&pixels.front().r, pixels.size_bytes()})}};
}

// No recipe names the stock materials and the standard shaders, so they count as code.
const bool registered = RegisterKind({
    .suffix = ".picture.yaml",
    .bake = BakePicture,
    .code = {"picture", "../../src/engine/render", "../../content/materials.material.yaml", "../../content/materials",
             "../../content/studio", "../../content/shaders/include", "../../content/shaders/post",
             "../../content/shaders/lit.glsl", "../../content/shaders/sky.glsl", "../../content/shaders/unlit.glsl"},
    .readsBakedAssets = true,
});

}  // namespace
}  // namespace zentrox::bake
