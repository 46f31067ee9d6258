#pragma once

#include <optional>
#include <string>

#include "engine/input/gamepad.h"

namespace zentrox {

/// SDL's numbering, names and senses of pad elements, which the play scripts speak too.
namespace sdl_pad_names {

/// The element of one of SDL's button numbers.
std::optional<PadElement> ElementOfButton(int button);
/// The element that SDL calls "a", "dpup", "leftx" or "righttrigger".
std::optional<PadElement> ElementNamed(const std::string& name);
/// SDL's sticks count downwards, ours upwards.
float ValueFromSdl(PadElement element, float value);

}  // namespace sdl_pad_names
}  // namespace zentrox
