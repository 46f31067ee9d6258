#pragma once

#include "input/ai/input_ai.h"

namespace zentrox {

/// A human player's input: the touch controls while they are active, and otherwise the controller. TODO(input)
class InputPlayerTouch : public InputAi {
public:
    void SetPlayerId(int /*playerId*/) {}
};

}  // namespace zentrox
