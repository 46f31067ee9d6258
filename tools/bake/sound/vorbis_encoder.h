#pragma once

#include <string>

#include "bake/sound/waveform.h"

namespace zentrox::bake {

enum class Channels { Mono = 1, Stereo = 2 };

/// The bytes of an Ogg Vorbis file that decodes to exactly as many frames as the sound has.
/// A mono file holds the left channel.
std::string EncodeVorbis(const Waveform& sound, Channels channels);

}  // namespace zentrox::bake
