#pragma once

#include "battle/team.h"
#include "creatures/appearance/damage_fx.h"

namespace zentrox {

class PhysicsRotationSyncerArm;

/// Damage marks, and a glow round the claw while an arm punches or guards.
class DamageFXSkinedArmBase : public DamageFXSkined {
public:
    MEMBER_ENUM(eARM_COLOR, int, NORMAL, PUNCHING, GUARDING);

protected:
    void ListFields(FieldList& fields) override;
    void OnReady() override;
    virtual std::string_view shaderKeywordName() const { return "_ARM_SINGLE"; }

    void SetArmColor(eARM_COLOR color);
    /// How strongly an arm glows now, given how strongly it did in the last frame.
    static float NextStrength(const PhysicsRotationSyncerArm& arm, float previous);
    void ShowGlow(std::span<const Ref<PhysicsRotationSyncerArm>> arms, std::span<const float> strengths) const;

private:
    float _armEffectRadius = 1;
    eTEAM_ID teamId = eTEAM_ID::P0;
    eARM_COLOR armColor = eARM_COLOR::NORMAL;
};

/// For a renderer that draws one arm.
class DamageFXSkinedArm : public DamageFXSkinedArmBase {
protected:
    void ListFields(FieldList& fields) override;
    void OnReady() override;
    void OnLateFrame() override;

private:
    Ref<PhysicsRotationSyncerArm> _arm;  ///< by default the one on this object
    float _ratio = 0;
};

/// For a renderer that draws both, which then share one colour.
class DamageFXSkinedArmLR : public DamageFXSkinedArmBase {
protected:
    void ListFields(FieldList& fields) override;
    void OnReady() override;
    void OnLateFrame() override;
    std::string_view shaderKeywordName() const override { return "_ARM_TWIN"; }

private:
    std::array<Ref<PhysicsRotationSyncerArm>, 2> _arms;
    std::array<float, 2> _ratio{};
};

}  // namespace zentrox
