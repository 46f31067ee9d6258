/*
 * Maps SDL's button numbers and element names to `PadElement` by offset, and turns the y axes of
 * the sticks around.
 */
#include "engine/input/sdl_pad_names.h"

#include <SDL.h>

namespace zentrox::sdl_pad_names {
namespace {

// PadElement lists SDL's axes and then its buttons, each in SDL's order.
constexpr int kFirstButton = static_cast<int>(PadElement::FaceDown);
static_assert(kFirstButton == SDL_CONTROLLER_AXIS_MAX);
static_assert(static_cast<int>(PadElement::DPadRight) == kFirstButton + SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

}  // namespace

std::optional<PadElement> ElementOfButton(int button) {
    // Button 0 becomes `FaceDown`. Buttons after `DPadRight`, and SDL's -1 for an invalid one,
    // have no element.
    if (button < 0 || button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
        return std::nullopt;
    }
    return static_cast<PadElement>(kFirstButton + button);
}

std::optional<PadElement> ElementNamed(const std::string& name) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis != SDL_CONTROLLER_AXIS_INVALID) {
        return static_cast<PadElement>(axis);
    }
    // Reached when no axis has the name. An unknown name yields -1 here, and so no element.
    return ElementOfButton(SDL_GameControllerGetButtonFromString(name.c_str()));
}

float ValueFromSdl(PadElement element, float value) {
    return element == PadElement::LeftStickY || element == PadElement::RightStickY ? -value : value;
}

}  // namespace zentrox::sdl_pad_names
