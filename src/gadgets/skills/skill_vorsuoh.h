#pragma once

#include "gadgets/skills/skill_arm_charge_action.h"

namespace zentrox {

NAMED_ENUM(eVorsuohState, uint8_t, NORMAL, CHARGING, EMISSION);

/// The power-up: both arms pointed down and both claws guarding charge it, and a punch lets it go. For the rest of
/// that hyper mode the creature's strength, resistance, endurance and agility are ten times theirs, in an aura.
class SkillVorsuoh : public SkillArmChargeAction<eVorsuohState> {
public:
    using eSTATE = eVorsuohState;

    static constexpr float MAX_CHARGE = 8;
    static constexpr float kPoweredUp = 10;  ///< the multiplier on the creature's parameters

    float chargeRatio() const { return _chargeRatio; }
    void SetChargeRatio(float ratio) { _chargeRatio = ratio; }

    bool AiArmVerocityRatio(Vector3& ratio, int right, Vector3 curretPosRetio) override;
    bool AiIsPunching(bool& punching, int right) override;
    bool AiCrawTrigger(bool& trigger, int right) override;
    bool AiModifyRange(float& range) override;
    bool AiForceRatio(Vector3& /*force*/) override { return false; }
    bool AiDash(bool& dash, bool& jump) override;
    bool isCharging() const override { return state() != eSTATE::EMISSION; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;

private:
    bool holdsPose() const;
    void Charge();
    void OnChangeState(eSTATE state);
    void RecvState(MessageReader& reader);

    Ref<ParticleEmitter> _emissionEffects;
    float _chargeRatio = 0;
};

}  // namespace zentrox
