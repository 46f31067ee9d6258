#pragma once

#include <atomic>
#include <utility>

namespace zentrox {

/// The game's clocks, in seconds. They move only between frames and steps, so a run does not depend on the machine.
class Time {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;
    /// The length of a physics step on the scaled clock.
    static constexpr float kStepSeconds = 0.02f;

    /// The scaled clock. Inside a physics step these are the step's.
    static float now() { return static_cast<float>(exactNow()); }
    static float delta() { return _inStep ? kStepSeconds : _frameDelta; }
    /// For deadlines, which a float would miss by a frame after some hours of play.
    static double exactNow() { return _inStep ? StepTime(_stepCount) : _scaledTime; }
    /// What `now` read during the frame before this one.
    static float previousFrameNow() { return static_cast<float>(_previousScaledTime); }

    /// The clock that ignores the time scale: "real time" to the game's rules.
    static float unscaledNow() { return static_cast<float>(exactUnscaledNow()); }
    static float unscaledDelta() { return kFrameSeconds; }
    static double exactUnscaledNow() { return static_cast<double>(_frameCount) / kFramesPerSecond; }

    /// The machine's own clock since the program began. It differs from run to run: keep it out of the game's rules.
    static double realNow();

    /// Headless frames follow each other as fast as they can, but while something waits on the world outside (a
    /// server's answer, say) they keep real time, so that the virtual clock cannot outrun it. Holds add up; any thread.
    static void HoldToRealTime(bool hold) { _realTimeHolds.fetch_add(hold ? 1 : -1, std::memory_order_relaxed); }
    static bool isHeldToRealTime() { return _realTimeHolds.load(std::memory_order_relaxed) > 0; }

    static float scale() { return _scale; }
    /// Takes effect with the next frame. At 0 no physics step runs.
    static void SetScale(float scale) { _scale = scale > 0 ? scale : 0; }

    static int frameCount() { return _frameCount; }
    static int stepCount() { return _stepCount; }
    static bool inStep() { return _inStep; }
    /// The scaled time of the latest physics step.
    static float stepNow() { return static_cast<float>(StepTime(_stepCount)); }
    /// How far the frame lies between the latest step and the next, from 0 to 1.
    static float stepFraction();

private:
    friend class Engine;

    static constexpr double StepTime(int step) { return step / 50.0; }

    static void BeginFrame();
    /// Enters the next physics step if the scaled clock has reached it; otherwise leaves the steps.
    static bool NextStep();

    static inline double _scaledTime = 0;
    static inline double _previousScaledTime = 0;
    static inline float _scale = 1;
    static inline float _frameDelta = kFrameSeconds;
    static inline int _frameCount = 0;
    static inline int _stepCount = 0;
    static inline bool _inStep = false;
    static inline std::atomic<int> _realTimeHolds = 0;
};

/// Holds headless frames to real time for as long as it lives (see `Time::HoldToRealTime`). Made empty; `Begin` holds.
class RealTimeHold {
public:
    RealTimeHold() = default;
    static RealTimeHold Begin() {
        RealTimeHold hold;
        hold._isHeld = true;
        Time::HoldToRealTime(true);
        return hold;
    }
    RealTimeHold(RealTimeHold&& other) noexcept : _isHeld(std::exchange(other._isHeld, false)) {}
    RealTimeHold& operator=(RealTimeHold&& other) noexcept {
        if (this != &other) {
            Release();
            _isHeld = std::exchange(other._isHeld, false);
        }
        return *this;
    }
    ~RealTimeHold() { Release(); }

    bool isHeld() const { return _isHeld; }

    void Release() {
        if (std::exchange(_isHeld, false)) {
            Time::HoldToRealTime(false);
        }
    }

private:
    bool _isHeld = false;
};

}  // namespace zentrox
