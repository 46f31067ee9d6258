#include "bake/sound/reverb.h"

#include <array>
#include <cmath>

#include "bake/sound/filter.h"

namespace zentrox::bake {
namespace {

// Prime lengths, in frames, so that the echoes never fall together.
constexpr std::array kWallDelays{1123, 1361, 1583, 1847, 2089, 2381, 2683, 3001};
constexpr std::array kDiffuserDelays{149, 251, 419};

constexpr float kDiffusion = 0.6f;
constexpr float kWallBrightness = 0.6f;  ///< how far an echo follows its input in a frame; less is duller
constexpr float kLowestHertz = 160;      ///< bass stays dry, which keeps hits tight

class DelayLine {
public:
    explicit DelayLine(int frames) : _samples(frames) {}

    float output() const { return _samples[_position]; }

    void Push(float sample) {
        _samples[_position] = sample;
        _position = (_position + 1) % _samples.size();
    }

private:
    Samples _samples;
    std::size_t _position = 0;
};

/// Smears clicks into dense clusters without colouring them.
void Diffuse(Samples& samples) {
    for (const int delay : kDiffuserDelays) {
        DelayLine line(delay);
        for (float& sample : samples) {
            const float fed = sample + kDiffusion * line.output();
            sample = line.output() - kDiffusion * fed;
            line.Push(fed);
        }
    }
}

struct Wall {
    DelayLine line;
    float reflectance;
    float echo = 0;
};

double Energy(const Waveform& sound) {
    double sum = 0;
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        sum += sound.left[i] * sound.left[i] + sound.right[i] * sound.right[i];
    }
    return sum;
}

/// A feedback delay network: every wall hears every other one. Even walls are on the left.
void BounceBetweenWalls(Waveform& sound, float seconds) {
    std::vector<Wall> walls;
    for (const int delay : kWallDelays) {
        walls.push_back({DelayLine(delay), GainOfDecibels(-60.0f * delay / (seconds * kSampleRate))});
    }

    for (std::size_t frame = 0; frame < sound.frames(); ++frame) {
        float total = 0;
        for (Wall& wall : walls) {
            wall.echo += kWallBrightness * (wall.line.output() * wall.reflectance - wall.echo);
            total += wall.echo;
        }

        const std::array input{sound.left[frame], sound.right[frame]};
        std::array output{0.0f, 0.0f};
        for (std::size_t i = 0; i < walls.size(); ++i) {
            walls[i].line.Push(input[i % 2] + walls[i].echo - 2 * total / walls.size());
            output[i % 2] += i % 4 < 2 ? walls[i].echo : -walls[i].echo;
        }
        sound.left[frame] = output[0];
        sound.right[frame] = output[1];
    }
}

}  // namespace

Waveform Reverberate(const Waveform& sound, float seconds) {
    Waveform answer = sound;
    answer.Resize(sound.frames() + FramesIn(seconds));
    Filter(Filter::Kind::HighPass, kLowestHertz).Apply(answer);
    const double energy = Energy(answer);

    Diffuse(answer.left);
    Diffuse(answer.right);
    BounceBetweenWalls(answer, seconds);

    if (energy > 0) {
        answer.Amplify(static_cast<float>(std::sqrt(energy / Energy(answer))));
    }
    return answer;
}

}  // namespace zentrox::bake
