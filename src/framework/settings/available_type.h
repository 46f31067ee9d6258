#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The editions in which a catalogue row is offered.
NAMED_ENUM(eAvailableType, int, None = -1, All = 0, Retail = 1, Disabled = 3, DisableExhibition = 5, Dlc1 = 10,
           Dlc2 = 11);

}  // namespace zentrox
