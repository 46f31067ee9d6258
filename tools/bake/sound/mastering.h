#pragma once

#include "bake/sound/waveform.h"

namespace zentrox::bake {

/// No baked sample is louder. The rest is headroom for the overshoot that lossy coding adds.
constexpr float kPeakCeilingDecibels = -2.5f;

/// How loud the loudest `seconds` of a sound seem, in decibels below full scale.
/// Like the ear, the measure makes little of deep bass and much of the upper middle.
float Loudness(const Waveform& sound, float seconds);

/// Turns a sound down smoothly around every peak that passes the ceiling.
void Limit(Waveform& sound);

/// Brings a sound to a loudness, as nearly as the ceiling allows.
void MatchLoudness(Waveform& sound, float decibels, float seconds);

/// Cuts off the inaudible end and fades the last moment, so that the sound stops without a click.
void TrimTail(Waveform& sound);

/// Makes a steady sound repeat seamlessly every `frames` by fading what follows that point into the start.
void CrossFadeIntoLoop(Waveform& sound, std::size_t frames);

}  // namespace zentrox::bake
