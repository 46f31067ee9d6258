#include "bake/sound/music/score.h"

#include <algorithm>

#include "bake/sound/filter.h"
#include "bake/sound/mastering.h"
#include "bake/sound/reverb.h"

namespace zentrox::bake {
namespace {

constexpr float kPhraseSeconds = 3;  ///< music is as loud as its loudest stretch of this length
constexpr float kBeatSeconds = 0.4f;
constexpr float kTrackLoudness = -24;
constexpr double kSeamSeconds = 0.05;

double SecondsPerStep(const Score& score) { return 60.0 / score.tempo / kStepsPerBeat; }

Waveform RecordTrack(const Track& track, double secondsPerStep) {
    Waveform sound = Perform(track.instrument, track.notes, secondsPerStep);
    if (track.highpass > 0) {
        Filter(Filter::Kind::HighPass, track.highpass).Apply(sound);
    }
    sound.Amplify(GainOfDecibels(kTrackLoudness + track.level - Loudness(sound, kBeatSeconds)));
    return sound;
}

/// Fades the end of a sound into the frames of `source` that come just before `sourceEnd`, so that whatever follows
/// there can follow the sound without a click.
void BlendEnding(Waveform& sound, const Waveform& source, std::size_t sourceEnd) {
    const std::size_t seam = std::min({FramesIn(kSeamSeconds), sound.frames(), sourceEnd});
    for (std::size_t i = 0; i < seam; ++i) {
        const float share = static_cast<float>(i + 1) / seam;
        const std::size_t to = sound.frames() - seam + i;
        const std::size_t from = sourceEnd - seam + i;
        sound.left[to] = std::lerp(sound.left[to], source.left[from], share);
        sound.right[to] = std::lerp(sound.right[to], source.right[from], share);
    }
}

}  // namespace

Waveform PlayThrough(const Score& score) {
    Waveform mix;
    Waveform sentToHall;
    for (const Track& track : score.tracks) {
        if (!track.notes.empty()) {
            const Waveform sound = RecordTrack(track, SecondsPerStep(score));
            mix.Add(sound, 0, 1, track.pan);
            sentToHall.Add(sound, 0, track.reverb);
        }
    }
    mix.Add(Reverberate(sentToHall, score.hallSeconds));
    return mix;
}

Recording RecordLooping(const Score& score, float loudness) {
    Waveform mix = PlayThrough(score);
    MatchLoudness(mix, loudness, kPhraseSeconds);

    // The loop opens with the ring of the intro's last notes, which passes well enough for that of its own.
    const std::size_t introFrames = FramesIn(score.introSteps * SecondsPerStep(score));
    const std::size_t loopFrames = FramesIn(score.loopSteps * SecondsPerStep(score));
    Recording recording{mix.Slice(0, introFrames), mix.Slice(introFrames, loopFrames)};
    BlendEnding(recording.loop, mix, introFrames);
    return recording;
}

}  // namespace zentrox::bake
