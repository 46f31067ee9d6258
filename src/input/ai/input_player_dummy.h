#pragma once

#include "input/input_base.h"

namespace zentrox {

/// A player's input that other code sets, for measuring creatures.
// TODO(input): derives from InputPlayer.
class InputPlayerDummy : public InputBase {
public:
    Vector3 _dummyLocalInput;  ///< the way to walk, as if a stick were held so
};

}  // namespace zentrox
