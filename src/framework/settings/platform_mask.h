#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// Platforms as peers and the account service know them.
FLAGS_ENUM(ePlafromMask, int, STANDALONE = 1, Android = 2, iOS = 4, PS4 = 8, XboxOne = 16, Switch = 32);

/// Platforms as rows of data name them.
FLAGS_ENUM(ePlatforms, uint32_t, Standalone = 1, OSX = 2, iOS = 4, Android = 8, PS4 = 16, Switch = 32);

namespace PlatformMask {

/// What peers are told that this player plays on.
constexpr int GetPlatform() { return ToInt(ePlafromMask::STANDALONE); }
/// Whether a mask of the title data is meant for this build, which goes by the phone's bit in both editions.
constexpr bool Check(ePlafromMask mask) { return HasFlag(mask, ePlafromMask::Android); }

}  // namespace PlatformMask

namespace Platforms {

/// No row is singled out for this build.
constexpr bool IsPlatform(ePlatforms) { return false; }

}  // namespace Platforms

}  // namespace zentrox
