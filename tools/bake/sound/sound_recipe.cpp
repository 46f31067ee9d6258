/*
 * Turns a sound effect's recipe into a finished waveform. The readers fill synthesizer structures
 * field by field, passing each structure's own default as the fallback, so defaults live in one
 * place. MixLayers renders and levels every layer, and RenderSound carries the mix through a fixed
 * chain: saturation, room, subsonic cut, mono, loudness, then loop or tail. Later steps rely on
 * earlier ones; the loudness, for instance, is matched on the channels that will really be heard.
 */
#include "bake/sound/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "bake/sound/mastering.h"
#include "bake/sound/music/score_reader.h"
#include "bake/sound/reverb.h"
#include "bake/sound/synthesizer.h"

namespace zentrox::bake {
namespace {

constexpr float kDefaultLoudness = -16;    ///< decibels
constexpr float kListeningSeconds = 0.2f;  ///< the ear sums a short sound's energy over about this long
constexpr float kSubsonicHertz = 28;

// A fallback of 0 makes the number mandatory, because 0 itself fails the test.
float Positive(const Recipe& number, float fallback) {
    const float value = number.Float(fallback);
    if (value <= 0) {
        number.Fail("must be above 0");
    }
    return value;
}

std::vector<float> ReadNumbers(const Recipe& list) {
    std::vector<float> numbers;
    for (const Recipe& item : list.Items()) {
        numbers.push_back(item.Float());
    }
    return numbers;
}

std::vector<float> ReadPositives(const Recipe& list, std::vector<float> fallback = {}) {
    std::vector<float> numbers;
    for (const Recipe& item : list.Items()) {
        numbers.push_back(Positive(item, 0));
    }
    return numbers.empty() ? fallback : numbers;
}

Modulation ReadModulation(const Recipe& recipe) {
    return recipe ? Modulation{recipe["rate"].Float(), recipe["depth"].Float()} : Modulation{};
}

Repeat ReadRepeat(const Recipe& recipe) {
    Repeat repeat;
    repeat.steps = ReadNumbers(recipe["steps"]);
    // Without a `count`, every step sounds once: three steps give three strikes, and no steps give
    // one.
    repeat.count = recipe["count"].Int(std::max<int>(repeat.steps.size(), 1));
    repeat.every = recipe["every"].Float(repeat.every);
    repeat.jitter = recipe["jitter"].Float(repeat.jitter);
    repeat.spread = recipe["spread"].Float(repeat.spread);
    repeat.fade = recipe["fade"].Float(repeat.fade);
    return repeat;
}

SynthLayer ReadSynthLayer(const Recipe& recipe) {
    SynthLayer layer;
    // The names must stay in the order of Wave's enumerators, because the position of the choice
    // is cast straight to one.
    layer.wave = static_cast<Wave>(recipe["wave"].Choice({"sine", "triangle", "saw", "square", "noise", "crackle"}));
    layer.pitch = ReadPositives(recipe["pitch"], layer.pitch);
    layer.glide = recipe["glide"].Float(layer.glide);

    layer.partials = ReadPositives(recipe["partials"], layer.partials);
    layer.damping = recipe["damping"].Float(layer.damping);
    layer.fm = ReadModulation(recipe["fm"]);
    layer.vibrato = ReadModulation(recipe["vibrato"]);
    layer.tremolo = ReadModulation(recipe["tremolo"]);

    layer.lowpass = ReadPositives(recipe["lowpass"]);
    layer.bandpass = ReadPositives(recipe["bandpass"]);
    layer.highpass = ReadPositives(recipe["highpass"]);
    layer.resonance = Positive(recipe["resonance"], layer.resonance);

    layer.attack = recipe["attack"].Float(layer.attack);
    layer.hold = recipe["hold"].Float(layer.hold);
    layer.decay = Positive(recipe["decay"], layer.decay);
    layer.drive = recipe["drive"].Float(layer.drive);
    layer.repeat = ReadRepeat(recipe["repeat"]);
    return layer;
}

Waveform MixLayers(const Recipe& recipe, std::string_view name) {
    std::seed_seq seed(name.begin(), name.end());
    // One generator hands a seed to each synthesized layer in turn, so the same name gives the
    // same sound. A layer put in before others shifts their seeds; a score layer draws none.
    std::mt19937 seeds(seed);
    const float transpose = recipe["transpose"].Float(0);

    Waveform mix;
    for (const auto& [layerName, layer] : recipe["layers"].Entries()) {
        const Waveform sound = layer["score"] ? PlayThrough(ReadPhrase(layer["score"]))
                                              : Synthesize(ReadSynthLayer(layer), transpose, seeds());
        // The division by the peak below needs a layer that is not silent.
        if (sound.peak() <= 0) {
            layer.Fail("is silent");
        }
        // Dividing by the peak puts every layer on the same scale: at -6 dB a layer peaks at about
        // 0.5, whether it was synthesized or played from a score.
        mix.Add(sound, FramesIn(layer["at"].Float(0)), GainOfDecibels(layer["gain"].Float(0)) / sound.peak());
    }
    if (mix.frames() == 0) {
        recipe["layers"].Fail("expected at least one layer");
    }
    return mix;
}

/// Rounds the peaks off, which binds the layers into one blow and lets it be louder under the same ceiling.
void Saturate(Waveform& sound, float drive) {
    // The peak is brought to `drive` first, so the bend does not depend on how loud the mix was. A
    // drive of 2 leaves a peak of tanh(2), about 0.96.
    sound.Amplify(drive / sound.peak());
    for (Samples* channel : {&sound.left, &sound.right}) {
        std::ranges::transform(*channel, channel->begin(), [](float sample) { return std::tanh(sample); });
    }
}

}  // namespace

Waveform RenderSound(const Recipe& recipe, std::string_view name) {
    Waveform sound = MixLayers(recipe, name);
    if (const Recipe drive = recipe["drive"]) {
        Saturate(sound, Positive(drive, 0));
    }
    if (const Recipe room = recipe["room"]) {
        // The answer has about the energy of the sound it was made from, so `gain` reads as the
        // room's level against the dry sound. Adding it also lengthens the sound by the room's
        // tail.
        sound.Add(Reverberate(sound, Positive(room["seconds"], 0)), 0, GainOfDecibels(room["gain"].Float()));
    }
    Filter(Filter::Kind::HighPass, kSubsonicHertz).Apply(sound);
    if (!recipe["stereo"].Bool(false)) {
        sound.MixDownToMono();
    }

    MatchLoudness(sound, recipe["loudness"].Float(kDefaultLoudness), kListeningSeconds);
    if (const Recipe loop = recipe["loop"]) {
        // The limiter comes after the cross-fade, so that it works on the samples the loop will
        // play.
        CrossFadeIntoLoop(sound, FramesIn(Positive(loop, 0)));
        Limit(sound);
    } else {
        TrimTail(sound);
    }
    return sound;
}

}  // namespace zentrox::bake
