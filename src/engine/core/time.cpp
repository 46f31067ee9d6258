/*
 * Advances the scaled clock once a frame and lets fixed physics steps catch up with it.
 */
#include "engine/core/time.h"

#include <chrono>

#include "engine/core/math/scalar.h"

namespace zentrox {

double Time::realNow() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

float Time::stepFraction() { return Clamp01(static_cast<float>(_scaledTime - StepTime(_stepCount)) / kStepSeconds); }

void Time::BeginFrame() {
    ++_frameCount;
    _frameDelta = kFrameSeconds * _scale;
    _previousScaledTime = _scaledTime;
    _scaledTime += static_cast<double>(_scale) / kFramesPerSecond;
}

bool Time::NextStep() {
    constexpr double kRounding = 1e-7;
    // At scale 1, six frames span five steps. The tolerance keeps rounding in the summed clock
    // from delaying a due step by a frame.
    _inStep = StepTime(_stepCount + 1) <= _scaledTime + kRounding;
    if (_inStep) {
        ++_stepCount;
    }
    return _inStep;
}

}  // namespace zentrox
