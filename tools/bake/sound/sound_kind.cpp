/*
 * Registers the kind of recipe that ends in .sound.yaml: each one is rendered with its job's id as
 * random seed and becomes one .ogg file, mono unless `stereo` is set.
 */
#include "bake/kind.h"
#include "bake/sound/sound_recipe.h"
#include "bake/sound/vorbis_encoder.h"

namespace zentrox::bake {
namespace {

std::vector<Output> BakeSound(const Job& job) {
    const Channels channels = job.recipe["stereo"].Bool(false) ? Channels::Stereo : Channels::Mono;
    return {{".ogg", EncodeVorbis(RenderSound(job.recipe, job.id), channels)}};
}

const bool registered = RegisterKind({.suffix = ".sound.yaml", .bake = BakeSound, .code = {"sound"}});

}  // namespace
}  // namespace zentrox::bake
