#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// How many fight, and on which sides. The last two only describe online rooms.
NAMED_ENUM(eMatchRule, int, Any, Vs_Solo, Vs_Tag, Coop, Variable);

}  // namespace zentrox
