#pragma once

#include "battle/effects/common_effects.h"
#include "gadgets/breakables/breakable_interfaces.h"
#include "gadgets/modules/power_modules.h"
#include "gadgets/modules/throw_module.h"
#include "gadgets/powered/gadget_multi_handle.h"

namespace zentrox {

class Bullet;
class ParticleController;

/// A bomb with grips. Blows from attacks and fast touches of an enemy wear it down, and once it is worn through it
/// bursts into a blast of its holder's side and is gone. The owning copy decides; another bursts when it hears of it,
/// or when its own throw hits.
class GadgetBom : public GadgetMultiHandle, public IBreakable {
public:
    float energy() const override { return _touchOrg > 0 ? Clamp01(_tough / _touchOrg) : 0; }
    /// Wears it at that rate for one physics step.
    void AddVelocityDamage(float rate) override;
    bool isBroken() const override { return _isBroken; }
    void Break(bool effect, bool networkForce) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    Ref<CreatureBody> HandleCollision(const Collision& collision, bool stay) override;
    void ThrowHit(CreatureBody& body, CommonEffets effect, const Collision& collision) override;

private:
    void BreakReal(bool effect);
    void RecvBreak(MessageReader& reader);

    float _explodeThresouldSpeed = 1;  ///< an enemy's touch that is slower does no harm
    Ref<SceneObject> _explodePrefab;   ///< the blast, from its pool
    float _tough = 10;
    float _touchOrg = 10;
    CommonEffets _hitEffect = CommonEffets::None;  ///< when set, a hit on another side shows a crash
    CommonEffets _connmonEffect = CommonEffets::Expl;
    float _destoryTime = 0;  ///< seconds from the burst to the removal; 0 at once
    Ref<Transform> _effectPosition;
    bool _isBroken = false;
};

/// A bomb made for throwing, which the computer throws at a rival out of reach, and at once in hyper mode.
class GadgetBomThrow : public GadgetBom {
public:
    float Range() const override;
    bool ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    ThrowModule throwModule;
};

/// A bomb with a burning wick that spits puffs of fire while the trigger is held, until its fuel, which nothing
/// refills, is spent.
class GadgetBomTorch : public GadgetBom {
public:
    float energy() const override { return _consume.Energy(); }
    bool isFlaming() const { return _actionCount > 0; }
    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;
    bool OnPurge(bool throwing) override;
    bool TriggerStayAction() override;
    eGadgetTriggerType GetTriggerType(int /*right*/) const override { return eGadgetTriggerType::Stay; }
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;

private:
    void PlayEffect(const Ref<ParticleController>& effect, bool playing) const;

    Ref<ParticleController> _flameEffect;  ///< the fire, while it fires
    Ref<ParticleController> _torchEffect;  ///< the wick, while it is held
    Ref<Bullet> _bulletPrefab;
    Ref<Transform> _muzzlePos;
    float _bulletSpeed = 8;
    float _fireInterval = 0.5f;
    float _prevFireTime = -1000;
    float _staminaWastePerSec = 0.1f;
    GadgetEnegyConsume _consume;
    int _actionCount = 0;  ///< steps that the flame stays on after the last step of fire
};

}  // namespace zentrox
