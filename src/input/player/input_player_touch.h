#pragma once

#include "input/player/input_player.h"

namespace zentrox {

/// A player's input that also follows the touch controls.
// TODO(touch): the answers from the touch controls.
class InputPlayerTouch : public InputPlayer {
public:
    /// The enemy under the player's finger.
    Ref<CreatureBody> touchTarget() const { return nullptr; }
};

}  // namespace zentrox
