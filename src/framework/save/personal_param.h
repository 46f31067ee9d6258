#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The five growth values of a unit.
NAMED_ENUM(PERSONALPARAM, int, STRENGTH, RESISTANCE, ENDURANCE, DEXTERITY, AGILITY, NUM);

namespace PersonalParamUtil {

/// The text key of the value's name.
inline std::string GetLocalizedKey(PERSONALPARAM param) { return "PARAM_" + EnumName(param); }

}  // namespace PersonalParamUtil

}  // namespace zentrox
