#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// What the computer means to do with one arm. `PreparePunch` is the wind-up, in which the arm swings outward.
NAMED_ENUM(eARMSTATE, int, Invarid = -1, Default = 0, PreparePunch = 1, Punching = 2, Guard = 3);

}  // namespace zentrox
