#pragma once

#include <array>
#include <string>
#include <string_view>

#include "creatures/creature_type.h"
#include "framework/match/input_type.h"
#include "gadgets/gadget_type.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

class PlayerInfo;

/// One fighter as the command line names it: "TYPE[:LEFT[:RIGHT]][@LEVEL][+SKILL]". A hand may also hold what only a
/// stage offers, as "stage/NAME" for the gadget under gadgets/stage/, or "vehicles/NAME" for the vehicle under
/// gadgets/vehicles/, which it then rides.
struct FighterChoice {
    /// Throws `std::invalid_argument`, saying what is wrong.
    static FighterChoice Parse(std::string_view text);
    std::string ToString() const;

    /// Puts the fighter into a player slot, whose side and position are left to the caller.
    void Fill(PlayerInfo& info, eInputType input) const;

    eCreatureType type = eCreatureType::None;
    std::array<eGadgetType, 2> gadgets{};
    std::array<std::string, 2> stageGadgets;  ///< their paths under gadgets/, as "stage/bomb"; empty for none
    int level = 3;
    eSkills skill = eSkills::None;  ///< the one skill it has; none for all of them
};

}  // namespace zentrox
