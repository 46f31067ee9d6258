#pragma once

#include <cstdint>
#include <span>

#include "engine/core/enum.h"
#include "engine/core/event.h"

namespace zentrox {

/// The groups of sources that have a volume of their own.
NAMED_ENUM(AudioMixer, int, Effects, Interface, Music);

/// The sound of the whole program. A window plays through the speakers, if there are any; a headless run is silent
/// unless it is recorded. Either way sources keep the same time.
class Audio {
public:
    /// Seconds. It ignores the time scale and moves once a frame.
    static double clock();

    /// Decibels, 0 at first; -80 and below is silence. A mixer keeps its volume from scene to scene.
    static float MixerVolume(AudioMixer mixer);
    static void SetMixerVolume(AudioMixer mixer, float decibels);
    /// The same as a factor.
    static float MixerGain(AudioMixer mixer);

    /// From now on the sound goes to `listener` instead of the speakers: each frame's, in stereo at 44,100 Hz with the
    /// channels interleaved. The same run gives the same samples. Throws when OpenAL has no loopback device.
    static void Capture(Callback<std::span<const std::int16_t>> listener);

private:
    friend class Engine;

    static void Start();
    static void Stop();
    /// Sounds what the sources ask for, and moves them on by a frame.
    static void EndFrame();
};

}  // namespace zentrox
