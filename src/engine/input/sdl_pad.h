#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/input/gamepad.h"

namespace zentrox {

/// A pad that SDL has opened.
class SdlPad : public PadOutput {
public:
    /// Takes the controller over, and closes it in the end.
    explicit SdlPad(SDL_GameController* controller);

    PadModel model() const;

    void Rumble(float left, float right) override;

    static void QueueAxis(const SDL_ControllerAxisEvent& event);
    static void QueueButton(const SDL_ControllerButtonEvent& event);
    void QueueMotion(const SDL_ControllerSensorEvent& event);

    /// The element that SDL calls "a", "dpup", "leftx" or "righttrigger".
    static std::optional<PadElement> ElementNamed(const std::string& name);
    /// SDL's sticks count downwards, ours upwards.
    static float ValueFromSdl(PadElement element, float value);

private:
    std::unique_ptr<SDL_GameController, decltype(&SDL_GameControllerClose)> _controller;
    Vector3 _acceleration;
};

}  // namespace zentrox
