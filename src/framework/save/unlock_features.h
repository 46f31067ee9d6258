#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// What progress in the campaign opens up.
FLAGS_ENUM(eUnlockFeatures, int, None = 0, Reserved = 1, TwoParty = 2, ThreeParty = 4, Hyper = 8, Excalibur = 16,
           Vorsuhameha = 32, Genkidama = 64, Impact = 128, Copter = 256, Kaioh = 512);

}  // namespace zentrox
