#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The kinds of creature. Saves and peers rely on the numbers, and shop item ids on the names.
NAMED_ENUM(eCreatureType, int, Zwi, Coconut, Takaashi, Blue, Asahi, Taraba, Torahu, Tasmanian, Lobster, Hair, Dungeness,
           Mitten, OHomora, Mud, Christmas, Enkou, Hishigani, Kaikamuri, Mecha, Mantis, RedRock, Hanasaki, Fidller,
           Deer, Num, None = -1);

/// A set of creature types, in which bit n stands for type n.
FLAGS_ENUM(eCreatureFlag, int, Zwi = 1 << 0, Coconut = 1 << 1, Takaashi = 1 << 2, Blue = 1 << 3, Asahi = 1 << 4,
           Taraba = 1 << 5, Torahu = 1 << 6, Tasmanian = 1 << 7, Lobster = 1 << 8, Hair = 1 << 9, Dungeness = 1 << 10,
           Mitten = 1 << 11, OHomora = 1 << 12, Mud = 1 << 13, Christmas = 1 << 14, Enkou = 1 << 15,
           Hishigani = 1 << 16, Kaikamuri = 1 << 17, Mecha = 1 << 18, Mantis = 1 << 19, RedRock = 1 << 20,
           Hanasaki = 1 << 21, Fidller = 1 << 22, Deer = 1 << 23);

constexpr eCreatureFlag FlagOf(eCreatureType type) { return static_cast<eCreatureFlag>(1u << (ToInt(type) & 31)); }

}  // namespace zentrox
