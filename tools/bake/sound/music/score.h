#pragma once

#include <string>
#include <vector>

#include "bake/sound/music/notation.h"
#include "bake/sound/music/sampler.h"
#include "bake/sound/waveform.h"

namespace zentrox::bake {

/// An instrument, its place in the mix, and all that it plays.
struct Track {
    Instrument instrument;
    float level = 0;     ///< decibels beside the other tracks; each is measured, so equal levels sound equally loud
    float pan = 0;       ///< -1 (left) to 1 (right)
    float reverb = 0.2;  ///< gain of what is sent to the hall
    float highpass = 0;  ///< hertz below which the track makes room for the bass
    std::vector<Note> notes;
};

/// A piece of music: an intro that is played once, then a part that repeats.
struct Score {
    float tempo = 120;         ///< beats a minute
    float hallSeconds = 1.6f;  ///< how long the hall rings
    int introSteps = 0;
    int loopSteps = 0;
    std::vector<Track> tracks;
};

struct Recording {
    Waveform intro;
    Waveform loop;
};

/// Plays a score through once and lets it ring out, at no particular level.
Waveform PlayThrough(const Score& score);

/// Records a score at a loudness, such that both the intro's end and the loop's own run seamlessly into the loop.
Recording RecordLooping(const Score& score, float loudness);

}  // namespace zentrox::bake
