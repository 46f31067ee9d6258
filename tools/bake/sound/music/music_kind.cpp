#include "bake/kind.h"
#include "bake/sound/music/score_reader.h"
#include "bake/sound/vorbis_encoder.h"

namespace zentrox::bake {
namespace {

/// Decibels. Music is baked hot, because the volume setting takes 16 dB off it by default.
constexpr float kMusicLoudness = -13.5f;

std::vector<Output> BakeMusic(const Job& job) {
    const Recording recording = RecordLooping(ReadPiece(job.recipe), job.recipe["loudness"].Float(kMusicLoudness));
    return {
        {".ogg", EncodeVorbis(recording.loop, Channels::Stereo)},
        {"_intro.ogg", EncodeVorbis(recording.intro, Channels::Stereo)},
    };
}

const bool registered = RegisterKind({.suffix = ".music.yaml", .bake = BakeMusic, .code = {"sound"}});

}  // namespace
}  // namespace zentrox::bake
