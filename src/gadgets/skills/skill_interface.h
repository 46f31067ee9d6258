#pragma once

#include "gadgets/skills/skill_type.h"

namespace zentrox {

/// A special move of hyper mode.
// TODO(gadgets): the hooks through which it steers the AI.
class ISkill {
public:
    virtual eSkills skillType() const = 0;

protected:
    ~ISkill() = default;
};

}  // namespace zentrox
