#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The special moves of hyper mode.
NAMED_ENUM(eSkills, int, None, HYPER, DAMA, HAMEHA, ENCHANT, COPTER, KAIOH, Num);

/// A set of skills, in which bit n stands for skill n.
FLAGS_ENUM(eSkillFlags, int, None = 0, HYPER = 2, DAMA = 4, HAMEHA = 8, ENCHANT = 16, COPTER = 32, KAIOH = 64,
           All = 126);

constexpr eSkillFlags FlagOf(eSkills skill) { return static_cast<eSkillFlags>(1u << (ToInt(skill) & 31)); }

}  // namespace zentrox
