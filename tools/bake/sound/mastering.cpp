/*
 * Measures and sets the level of baked waveforms and shapes their ends, changing the caller's
 * sound in place except when measuring. The loudness measure works on a filtered copy, and
 * matching alternates between a gain step based on that measure and the limiter, since each
 * disturbs the other's result. Trimming and loop making stand apart from this and change the
 * length of the sound too.
 */
#include "bake/sound/mastering.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "bake/sound/filter.h"

namespace zentrox::bake {
namespace {

/// The power of each frame as the ear weighs it.
Samples HeardPower(Waveform sound) {
    constexpr float kBassHertz = 100;
    constexpr float kPresenceHertz = 1500;
    constexpr float kPresenceBoost = 0.6f;

    Filter(Filter::Kind::HighPass, kBassHertz, 0.5f).Apply(sound);
    Waveform presence = sound;
    Filter(Filter::Kind::HighPass, kPresenceHertz, 0.5f).Apply(presence);
    // What lies well above the presence corner is counted again at 0.6, so its amplitude weighs
    // about 1.6 times, or 4 dB more.
    sound.Add(presence, 0, kPresenceBoost);

    Samples power(sound.frames());
    for (std::size_t i = 0; i < power.size(); ++i) {
        power[i] = (sound.left[i] * sound.left[i] + sound.right[i] * sound.right[i]) / 2;
    }
    return power;
}

/// 1 for the same wave twice, 0 for unrelated ones, -1 for opposites.
float Correlation(const Samples& first, const Samples& second) {
    const auto dot = [](const Samples& a, const Samples& b) {
        return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
    };
    const double scale = std::sqrt(dot(first, first) * dot(second, second));
    // Silence on either side makes the scale 0 and counts as unrelated, which avoids a division by
    // 0.
    return scale > 0 ? static_cast<float>(dot(first, second) / scale) : 0;
}

}  // namespace

float Loudness(const Waveform& sound, float seconds) {
    const Samples power = HeardPower(sound);
    const std::size_t window = FramesIn(seconds);

    double sum = 0;
    double loudest = 0;
    for (std::size_t i = 0; i < power.size(); ++i) {
        sum += power[i] - (i >= window ? power[i - window] : 0);
        loudest = std::max(loudest, sum);
    }
    // A sound shorter than the window is still divided by the full window, so it measures quieter
    // than its own average.
    return DecibelsOfGain(static_cast<float>(std::sqrt(loudest / window)));
}

void Limit(Waveform& sound) {
    constexpr float kAttackPerFrame = 1 / (0.002f * kSampleRate);
    constexpr float kReleasePerFrame = 1 / (0.03f * kSampleRate);
    const float ceiling = GainOfDecibels(kPeakCeilingDecibels);

    Samples gains(sound.frames());
    float gain = 1;
    for (std::size_t i = 0; i < gains.size(); ++i) {
        // Including the ceiling keeps the ratio below at 1 or less, so quiet frames are not
        // boosted.
        const float peak = std::max({std::abs(sound.left[i]), std::abs(sound.right[i]), ceiling});
        gain = std::min(gain + (1 - gain) * kReleasePerFrame, ceiling / peak);
        gains[i] = gain;
    }

    // Walking backwards lets the gain sink ahead of each peak instead of jumping at it.
    gain = 1;
    for (std::size_t i = gains.size(); i-- > 0;) {
        // The gain stays at or below what the first pass allowed, so the ceiling still holds. A
        // peak at twice the ceiling needs a gain of 0.5, which is approached over the 1 ms before
        // it.
        gain = std::min(gain + kAttackPerFrame, gains[i]);
        sound.left[i] *= gain;
        sound.right[i] *= gain;
    }
}

void MatchLoudness(Waveform& sound, float decibels, float seconds) {
    // Limiting gives back some of each rise, so the level is approached in rounds.
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        sound.Amplify(GainOfDecibels(decibels - Loudness(sound, seconds)));
        // Limiting ends each round, so the ceiling wins over the wanted loudness.
        Limit(sound);
    }
}

void TrimTail(Waveform& sound) {
    constexpr float kInaudibleDecibels = -54;  ///< below the sound's own peak
    constexpr double kFadeSeconds = 0.005;

    const float floor = sound.peak() * GainOfDecibels(kInaudibleDecibels);
    std::size_t end = sound.frames();
    // The floor is about 0.002 of the peak. In pure silence it is 0, no frame lies below it, and
    // the length stays.
    while (end > 0 && std::abs(sound.left[end - 1]) < floor && std::abs(sound.right[end - 1]) < floor) {
        --end;
    }
    sound.Resize(end);

    const std::size_t fade = std::min(FramesIn(kFadeSeconds), end);
    for (std::size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / fade;
        sound.left[end - 1 - i] *= gain;
        sound.right[end - 1 - i] *= gain;
    }
}

void CrossFadeIntoLoop(Waveform& sound, std::size_t frames) {
    const std::size_t overlap = frames / 4;
    sound.Resize(frames + overlap);

    // Tones add up to more than noises do, and the level must stay even for both.
    const float likeness = std::max(Correlation(sound.Slice(0, overlap).left, sound.Slice(frames, overlap).left), 0.0f);

    for (std::size_t i = 0; i < overlap; ++i) {
        const float share = static_cast<float>(i) / overlap;
        // Keeps the summed power even. Halfway, unrelated sounds give a level of 0.707 and two
        // gains of 0.707, while identical ones give 1 and 0.5. Opposites are clamped to 0
        // beforehand, as a likeness of -1 would make the level 0 here.
        const float level = std::sqrt(1 - 2 * share * (1 - share) * (1 - likeness));
        const float rising = share / level;
        const float falling = (1 - share) / level;
        sound.left[i] = sound.left[i] * rising + sound.left[frames + i] * falling;
        sound.right[i] = sound.right[i] * rising + sound.right[frames + i] * falling;
    }
    sound.Resize(frames);
}

}  // namespace zentrox::bake
