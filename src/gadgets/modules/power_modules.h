#pragma once

#include "gadgets/modules/gadget_module.h"

namespace zentrox {

/// Pushes a held gadget, and with it its holder, the way that the arm points.
class GadgetModuleThrust : public GadgetModule {
public:
    void Setup(Ref<Gadget> gadget) override;
    /// One step of thrust. Returns whether there was anything to push.
    bool FixedUpdateThrust(float ratio);

    void ListFields(FieldList& fields) { fields.Add("_thrusterForce", _thrusterForce); }

private:
    float _thrusterForce = 500;  ///< an acceleration
    Ref<CreatureBody> _parentCreature;
};

/// The charge of a powered gadget. Once that is spent, the holding arm may pay in stamina.
class GadgetEnegyConsume : public GadgetModule {
public:
    void Setup(Ref<Gadget> gadget) override;
    void Setup(Ref<Gadget> gadget, float energyPerSec, bool useStamina);

    /// From 0 to 1.
    float Energy() const { return _energy; }
    bool isEnergyEmpty() const { return _energy <= _staminaWastePerSec * Time::kStepSeconds; }
    bool isConsumed() const { return comsumed > 0; }
    void SetConsumed(bool consumed) { comsumed = consumed ? kStepsInUse : 0; }
    /// What the arm pays now. An arm that cannot afford it does not recover either.
    float staminaWastePerSec() const;

    /// Draws one step's worth. Returns whether it could be paid for.
    bool Consume(float ratio);
    /// To be called in every step.
    void Step();

    void ListFields(FieldList& fields);

private:
    static constexpr int kStepsInUse = 2;

    bool Pay(float amount);

    float _energy = 1;
    float _staminaWastePerSec = 0.3f;  ///< of energy
    float _staminaWasteArmPerSec = 0.3f;
    float _recoverPerSec = 0.1f;
    bool _noConsumeOnHyper = false;
    bool canUseStamine = true;
    bool recoverOnlyGround = false;

    Ref<CreatureBody> _parentCreature;
    int comsumed = 0;  ///< steps for which it still counts as in use
    float _consumeRatio = 1;
};

}  // namespace zentrox
