#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// One of an object's own axes.
NAMED_ENUM(eAXIS, int, NONE, X, Y, Z, NUM);

}  // namespace zentrox
