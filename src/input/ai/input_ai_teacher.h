#pragma once

#include "input/ai/input_ai.h"

namespace zentrox {

/// The tutorial's teacher, which lessons steer. TODO(campaign)
class InputAiTeacher : public InputAi {};

}  // namespace zentrox
