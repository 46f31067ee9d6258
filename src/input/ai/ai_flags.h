#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// What a computer fighter is able to do. Level data and saves rely on the numbers.
FLAGS_ENUM(AI_FLAGS, int, None = 0, Guard = 1 << 0, GuardOnlyAgressive = 1 << 1, Reserved0 = 1 << 2,
           ScissorEnable = 1 << 3, ScissorContinuation = 1 << 4, ScissorHoming = 1 << 5, PickingUp = 1 << 6,
           PickingUpStageObj = 1 << 7, JumpLiftup = 1 << 8, JumpMoving = 1 << 9, JumpAway = 1 << 10,
           AllowCrossArm = 1 << 11, BackAway = 1 << 12, PickingUpMyWeapon = 1 << 13, StruggleWhieDown = 1 << 14,
           StayHyper = 1 << 15, Parry = 1 << 16, PunchImmidiate = 1 << 17, ForcePrepareHomig = 1 << 18,
           LimitUnderArm = 1 << 19, RiseArm = 1 << 20, DownToNarrowArm = 1 << 21, DownArmUpVecDown = 1 << 22,
           ModifyArmByGadgetArea = 1 << 23, NoPickup = 1 << 24);

}  // namespace zentrox
