#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// What the legs are doing. Known outside as `LegController::STATE`.
NAMED_ENUM(LegState, uint8_t, WALK, PREPARE_DASH, DASH, DASH_END);

}  // namespace zentrox
