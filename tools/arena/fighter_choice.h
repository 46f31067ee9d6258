#pragma once

#include <array>
#include <string_view>

#include "creatures/creature_type.h"
#include "gadgets/gadget_type.h"

namespace zentrox {

/// One fighter as the command line names it: "TYPE[:LEFT[:RIGHT]][@LEVEL]".
struct FighterChoice {
    /// Throws `std::invalid_argument`, saying what is wrong.
    static FighterChoice Parse(std::string_view text);

    eCreatureType type = eCreatureType::None;
    std::array<eGadgetType, 2> gadgets{};
    int level = 3;
};

}  // namespace zentrox
