/*
 * Names the effects and sounds that `EffectsManager` uses as keys of its tables. Numbering follows
 * the order of the names, so one inserted in the middle shifts all after it.
 */
#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The effects that every battle has. Peers rely on the numbers.
NAMED_ENUM(CommonEffets, int, None = -1, Collide, Slash, Scissor, SandBurst, Dead, InEffective, GuardGadgetMetal, Sword,
           ArmDown, GuardGadgetWood, Expl, Impact, BareHand, ArmRecover, Dash, Shockwave, Souls, GuardGadgetMetalWeak,
           Displacement, Concentrate, HitGround, ImpactWave, HitWall, Landing, Parry, PunchParticle, JumpLoop, Crash,
           Saw, CollideLarge, HyperMode, Curse, DeadPointer, ConePunch, InEffectivePunch, ConeTrail, ConeSlash,
           Connect);

NAMED_ENUM(CommonEnvEffets, int, None = -1, Sand, Collide);

// Numbers do not carry over between these enums: `Collide` is 3 here, 1 and 0 above.
NAMED_ENUM(CommonSound, int, None = -1, Step, Swing, SwingHeavy, Collide, Walk, Parry, Pickup);

}  // namespace zentrox
