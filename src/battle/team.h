#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The side of a creature, gadget or message. Every device sees its own side as `P0`; as a winner, `NUM` is nobody.
NAMED_ENUM(eTEAM_ID, int, P0, P1, NUM, UNDEF = 255);

}  // namespace zentrox
