#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The stages of the campaign, in their order. `Invarid` stands for none.
NAMED_ENUM(eStages, int, Ring, City, Castle, Table, Japan, Market, Beach, Extra, Invarid = -1);

}  // namespace zentrox
