#pragma once

#include "input/input_base.h"

namespace zentrox {

/// A player's input that other code sets, for measuring creatures.
// TODO(input): derives from InputPlayer.
class InputPlayerDummy : public InputBase {};

}  // namespace zentrox
