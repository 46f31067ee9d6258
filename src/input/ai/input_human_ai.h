#pragma once

#include "input/input_base.h"

namespace zentrox {

/// The computer's input for an upright creature, which can also twist at the waist.
/// TODO(input): derives from InputAi.
class InputHumanAi : public InputBase {
public:
    virtual Vector3 spineRot() { return {}; }
};

}  // namespace zentrox
