#pragma once

#include "input/ai/input_ai.h"

namespace zentrox {

/// The computer's input for an upright creature, which can also twist at the waist.
class InputHumanAi : public InputAi {
public:
    virtual Vector3 spineRot() { return {}; }
};

}  // namespace zentrox
