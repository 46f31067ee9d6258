#pragma once

#include <vector>

#include "bake/sound/music/notation.h"
#include "bake/sound/waveform.h"

namespace zentrox::bake {

/// One of the sampled General MIDI instruments, and the manner in which it is played.
struct Instrument {
    int program = 0;  ///< counted from 0
    bool isDrumKit = false;
    float gate = 0.92f;  ///< the share of its written length for which a note is held
};

/// Plays notes on an instrument, dry, until the last of them has died away.
Waveform Perform(const Instrument& instrument, const std::vector<Note>& notes, double secondsPerStep);

}  // namespace zentrox::bake
