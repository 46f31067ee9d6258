#pragma once

#include "input/input_base.h"

namespace zentrox {

/// A player's input for an upright creature, used in debugging. No template carries one.
class InputHumanPlayer : public InputBase {
public:
    /// The stick that turns the camera is doing something else.
    bool suspendRot() const { return false; }
};

}  // namespace zentrox
