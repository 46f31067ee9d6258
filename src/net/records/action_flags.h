#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// What a creature's controls are doing, as bits.
FLAGS_ENUM(ActionFlags, std::uint32_t, None = 0, EnemyCounting = 1 << 0, LeftCraw = 1 << 1, RightCraw = 1 << 2,
           EnemyLeftCraw = 1 << 3, EnemyRightCraw = 1 << 4, Collided = 1 << 5, PunchingLeft = 1 << 6,
           PunchingRight = 1 << 7, TriggerLeft = 1 << 8, TriggerRight = 1 << 9, PunchingRealL = 1 << 10,
           PunchingRealR = 1 << 11, OnGround = 1 << 12, Dash = 1 << 13, Jump = 1 << 14);

}  // namespace zentrox
