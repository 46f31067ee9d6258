#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// How one link of a chain follows its target: by a torque that ignores or counts its mass, by its joint's drive, or
/// by a drive that also makes up for a parent link that is out of place.
NAMED_ENUM(TorqueMode, int, Accel, Force, JointDrive, JointDriveWorld);

/// How a chain follows its targets: by physics in a battle and by copying elsewhere, always by copying, always by
/// physics, or not at all.
NAMED_ENUM(SyncMode, int, Physics, LateUpdete, ForcePhysics, Freeze);

}  // namespace zentrox
