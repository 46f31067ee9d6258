#pragma once

#include <SDL.h>

#include <memory>

#include "engine/input/gamepad.h"

namespace zentrox {

/// A pad that SDL has opened.
class SdlPad : public PadOutput {
public:
    /// Takes the controller over, and closes it in the end.
    explicit SdlPad(SDL_GameController* controller);

    PadDescription model() const;

    void Rumble(float left, float right) override;

    static void QueueAxis(const SDL_ControllerAxisEvent& event);
    static void QueueButton(const SDL_ControllerButtonEvent& event);
    void QueueMotion(const SDL_ControllerSensorEvent& event);

private:
    std::unique_ptr<SDL_GameController, decltype(&SDL_GameControllerClose)> _controller;
    Vector3 _acceleration;
};

}  // namespace zentrox
