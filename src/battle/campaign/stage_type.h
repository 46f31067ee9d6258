#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The stages of the campaign, in their order.
NAMED_ENUM(eStages, int, Ring, City, Castle, Table, Japan, Market, Beach, Extra);

}  // namespace zentrox
