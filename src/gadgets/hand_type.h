#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// Which way a claw's grip faces, or which way a gadget wants it to.
NAMED_ENUM(eHandType, int, Any, Inner, Outer);

}  // namespace zentrox
