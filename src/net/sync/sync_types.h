#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The world axes on which a replica is corrected. WARP also lets it jump when it has strayed too far.
FLAGS_ENUM(eAxisFlag, int, None = 0, X = 1, Y = 2, Z = 4, WARP = 8, Sleep = 16, ZX = 5, XYZ = 7, All = 15);

/// With NormalForce, a fast spin does not weaken the pull towards the received position.
FLAGS_ENUM(eSpinMode, int, None = 0, NormalForce = 1, Precise = 2, ForcePrecise = 3);

}  // namespace zentrox
