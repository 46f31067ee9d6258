#pragma once

#include "gadgets/skills/skill_arm_charge_action.h"

namespace zentrox {

class Bullet;
class BulletGenkidama;
class Light;

NAMED_ENUM(eGenkidamaState, uint8_t, NORMAL, CHARGING, THROW);

/// The energy ball: standing with both arms straight up, a ball forms above the claws and grows for as long as the pose
/// holds, drawing the stage's floating orbs round it and, near its fullest, flinging them away. A punch with both arms,
/// or the end of hyper mode, throws it at the target; the throw ends hyper mode.
class SkillGenkidama : public SkillArmChargeAction<eGenkidamaState> {
public:
    using eSTATE = eGenkidamaState;

    static constexpr float MAX_CHARGE = 8;

    /// The midpoint of the claws, raised by the charge.
    Vector3 EffectPos() const;
    float bulletRadius() const { return _chargeRatio * 2; }
    float chargeRatio() const { return _chargeRatio; }
    Ref<BulletGenkidama> ball() const { return currentBullet; }
    /// The stage's floating orbs that this charge holds round the ball.
    const std::vector<Ref<Bullet>>& gatheredBullets() const { return _stageBullets; }

    bool AiArmVerocityRatio(Vector3& ratio, int right, Vector3 curretPosRetio) override;
    bool AiIsPunching(bool& punching, int right) override;
    bool AiCrawTrigger(bool& trigger, int right) override;
    bool AiForceRatio(Vector3& force) override;
    bool AiDash(bool& dash, bool& jump) override;
    void ModifyLookPosition(Vector3& position, float& additiveZ) override;
    bool RequestTap() override { return _chargeRatio > 1 && state() == eSTATE::CHARGING; }
    bool isCharging() const override { return state() != eSTATE::THROW; }

protected:
    bool reactiveCharge() const override { return false; }
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnDestroy() override;
    void SendState() override;

private:
    bool holdsPose() const;
    void UpdateInState(eSTATE state);
    void SearchBullets();
    void Gather() const;
    void ThrowBullets();
    void Launch(Vector3 aim);
    void OnChangeState(eSTATE state);
    void RecvState(MessageReader& reader);

    std::vector<Color> _color;
    float launchSpeed = 10;
    float _throwAliveTime = 3.5f;
    Ref<Transform> _lookPosition;
    Ref<BulletGenkidama> bulletGenkidanaPrefab;
    Ref<BulletGenkidama> currentBullet;
    float _time = 0;
    std::vector<Ref<Bullet>> _stageBullets;
    Ref<Light> _light;
    Color _currentColor = Color::white;
    float _chargeRatio = 0;
};

}  // namespace zentrox
