#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The role that a finger gets as it lands. The first two are also the indices of the arms.
NAMED_ENUM(eTouchType, int, Left, Right, Center, Skill, Struggle, Pause, Num);

/// A way on a walk pad. `INVARID` asks to stand still, and `UNDEF` leaves the walk as it is.
NAMED_ENUM(eDirection, int, NONE, UP, RIGHT, LEFT, DOWN, INVARID, UNDEF);

constexpr eTouchType TouchOfArm(int right) { return right ? eTouchType::Right : eTouchType::Left; }

}  // namespace zentrox
