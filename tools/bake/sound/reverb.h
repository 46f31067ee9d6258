#pragma once

#include "bake/sound/waveform.h"

namespace zentrox::bake {

/// What a room answers to a sound, without the sound itself and at about the same energy.
/// The answer falls by 60 dB in `seconds`, and is that much longer than the sound.
Waveform Reverberate(const Waveform& sound, float seconds);

}  // namespace zentrox::bake
