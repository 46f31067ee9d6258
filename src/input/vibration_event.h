#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// What a player feels through the controller.
NAMED_ENUM(eVibEvent, int, OnHitGround, CollideArm, Guarded, TakeDamage, ScissorReady, ScissorAttack, RecvPunch,
           RecvBullet);

}  // namespace zentrox
