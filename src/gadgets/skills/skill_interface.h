#pragma once

#include "engine/core/math/vector.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

/// A special move of hyper mode.
class ISkill {
public:
    virtual eSkills skillType() const = 0;

    /// Each of these returns true when the skill decides, and has then written its answer.
    virtual bool AiArmVerocityRatio(Vector3& /*velocity*/, int /*right*/, Vector3 /*posRatio*/) { return false; }
    virtual bool AiIsPunching(bool& /*punching*/, int /*right*/) { return false; }
    virtual bool AiCrawTrigger(bool& /*trigger*/, int /*right*/) { return false; }
    virtual bool AiModifyRange(float& /*range*/) { return false; }
    virtual bool AiForceRatio(Vector3& /*direction*/) { return false; }
    virtual bool AiDash(bool& /*dash*/, bool& /*jump*/) { return false; }
    virtual bool Purge(int /*right*/) { return false; }
    virtual void ModifyLookPosition(Vector3& /*pos*/, float& /*additiveZ*/) {}

protected:
    ~ISkill() = default;
};

}  // namespace zentrox
