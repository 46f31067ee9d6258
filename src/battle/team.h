#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The side of a creature, gadget or message. Every device sees its own side as `P0`; as a winner, `NUM` is nobody.
NAMED_ENUM(eTEAM_ID, int, P0, P1, NUM, UNDEF = 255);

/// The other side. What names no side stays as it is.
constexpr eTEAM_ID OpposingTeam(eTEAM_ID team) {
    if (team == eTEAM_ID::P0) {
        return eTEAM_ID::P1;
    }
    return team == eTEAM_ID::P1 ? eTEAM_ID::P0 : team;
}

}  // namespace zentrox
