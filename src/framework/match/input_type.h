#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// Who steers a player slot. `LocalNum` counts the kinds that run on this device.
NAMED_ENUM(eInputType, int, Local, Cpu, Netw, Replay, Teacher, LocalNum = 2);

}  // namespace zentrox
