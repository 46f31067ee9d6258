#pragma once

#include "engine/core/math/vector.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

/// What the computer and the touch controls ask of a skill. A hook that returns true has decided, and has written the
/// value; the answers given here leave everything to the caller. `right` is 0 for the left arm and 1 for the right.
class ISkill {
public:
    virtual eSkills skillType() const = 0;
    virtual void SetSkillType(eSkills type) = 0;

    virtual bool AiArmVerocityRatio(Vector3& /*ratio*/, int /*right*/, Vector3 /*curretPosRetio*/) { return false; }
    virtual bool AiIsPunching(bool& /*punching*/, int /*right*/) { return false; }
    virtual bool AiCrawTrigger(bool& /*trigger*/, int /*right*/) { return false; }
    virtual bool AiModifyRange(float& /*range*/) { return false; }
    virtual bool AiForceRatio(Vector3& /*force*/) { return false; }
    virtual bool AiDash(bool& /*dash*/, bool& /*jump*/) { return false; }
    /// Whether the computer should drop the gadget in that hand.
    virtual bool Purge(int /*right*/) { return false; }
    virtual void ModifyLookPosition(Vector3& /*position*/, float& /*additiveZ*/) {}

    /// The skill's button was tapped. Returns whether that made it act.
    virtual bool RequestTap() { return false; }
    virtual bool isCharging() const { return false; }

protected:
    ~ISkill() = default;
};

}  // namespace zentrox
