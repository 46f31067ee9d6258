#include "engine/engine.h"

#include <chrono>
#include <thread>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/math/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_drawing.h"
#include "engine/ui/ui_events.h"

namespace zentrox {

using Phase = RoutineScheduler::Phase;

Engine::Engine(LaunchOptions options) {
    Application::Launch(std::move(options));
    Random() = RandomStream(Application::options().seed);
    if (!Application::isHeadless()) {
        Window::Open();
    }
    Input::Start();
    Audio::Start();
    Physics::LoadSettings();
    Graphics::SetUiSource(BuildUiLayers);
}

Engine::~Engine() {
    Application::Quit();
    Lifecycle::NotifyQuit();
    Scenes::UnloadEverything();
    Lifecycle::EndFrame();
    Audio::Stop();
    Input::Stop();
    Graphics::Stop();
    Window::Close();
}

void Engine::RunSteps() {
    while (Time::NextStep()) {
        Physics::RestorePoses();
        Lifecycle::Call(Hook::Step);
        Physics::Step(Time::kStepSeconds);
        RoutineScheduler::Resume(Phase::Step);
    }
    Physics::InterpolatePoses(Time::stepFraction());
}

void Engine::RunFrame(bool draw) {
    Time::BeginFrame();
    Window::Refresh();
    Input::BeginFrame();
    Scenes::AdvanceLoads();
    Lifecycle::StartDue();
    UiEvents::Dispatch();

    RunSteps();

    Lifecycle::Call(Hook::Frame);
    RoutineScheduler::Resume(Phase::Frame);
    Animator::AdvanceAll();

    // Late hooks, such as the menu cursor's, read settled places; what they change is settled before it is drawn.
    Canvas::LayOutAll();
    Lifecycle::Call(Hook::LateFrame);
    Canvas::LayOutAll();
    if (draw) {
        Graphics::DrawFrame();
    }

    RoutineScheduler::Resume(Phase::EndOfFrame);
    Audio::EndFrame();
    Lifecycle::EndFrame();
}

void Engine::Run(const std::function<void()>& beforeFrame, bool paced) {
    // Further behind than this, after a load for instance, the game carries on from the present.
    constexpr double kLongestCatchUp = 0.25;
    constexpr int kMostDroppedInARow = 8;

    const bool hasWindow = !Application::isHeadless();
    double frameEnd = Time::realNow();
    int droppedCount = 0;
    while (!Application::isQuitting()) {
        frameEnd = std::max(frameEnd, Time::realNow() - kLongestCatchUp) + Time::kFrameSeconds;
        const bool isLate = Time::realNow() > frameEnd && droppedCount < kMostDroppedInARow;
        droppedCount = isLate ? droppedCount + 1 : 0;

        beforeFrame();
        RunFrame(hasWindow && !isLate);
        if (hasWindow || paced || Time::isHeldToRealTime()) {
            std::this_thread::sleep_for(std::chrono::duration<double>(frameEnd - Time::realNow()));
        } else {
            // Unpaced frames must not run the deadline ahead of the clock, or the first paced one would wait for it.
            frameEnd = Time::realNow();
        }
    }
}

}  // namespace zentrox
