#pragma once

#include <functional>

#include "engine/platform/application.h"

namespace zentrox {

/// Starts the engine's layers, runs the frame, and stops them again. There is one for the life of a program.
class Engine {
public:
    /// Throws when the machine lacks something that the game cannot do without.
    explicit Engine(LaunchOptions options);
    /// Runs the quit, disable and destroy hooks.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// One sixtieth of a second of the game. Without `draw` only the picture is left out.
    void RunFrame(bool draw = false);

    /// Runs frames until the application quits, calling `beforeFrame` ahead of each. With a window, or when `paced`,
    /// they keep to the real clock, and a slow machine drops pictures.
    void Run(const std::function<void()>& beforeFrame, bool paced = false);

private:
    void RunSteps();
};

}  // namespace zentrox
