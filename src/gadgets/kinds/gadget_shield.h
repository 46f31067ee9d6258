#pragma once

#include "gadgets/breakables/breakable_interfaces.h"
#include "gadgets/modules/break_module.h"
#include "gadgets/modules/throw_module.h"

namespace zentrox {

/// A shield. Thrown, it flies flat and comes back, and its own side may snatch it from the air.
class GadgetShield : public Gadget {
public:
    float Range() const override;
    bool CanEquip(Ref<AttackSensorScissor> claw) const override;
    void SetRight(int right, bool reverse) override;
    bool OnPurge(bool throwing) override;
    bool ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void ThrowAim() override;
    void OnThrowFinish() override;
    bool vibOnCollideGround() const override { return false; }
    Ref<CreatureBody> HandleCollision(const Collision& collision, bool stay) override;

    Ref<Transform> _shield;  ///< the plate, which faces forward

private:
    static constexpr int throwAiLevel = 5;

    struct TransfromCache {
        void ListFields(FieldList& fields);

        Vector3 _position;
        Vector3 _rotation;
    };

    std::array<TransfromCache, 2> _shieldPositions;  ///< of the plate, by hand
    ThrowModule throwModule;
    int _interceptMax = 3;

    Ref<AttackSensorScissor> _prevScissor;  ///< the claw that threw it last
    Ref<VoskAi> _ai;
    int _interceptionCount = 0;  ///< 1 once a punch or a guard has met this throw
};

/// A shield that takes only so many hits.
class GadgetShieldBreakable : public GadgetShield, public IBreakable {
public:
    float energy() const override { return _breakModule.toughRatio(); }
    void AddVelocityDamage(float rate) override { _breakModule.AddVelocityDamage(rate); }
    bool isBroken() const override { return _breakModule.isBroken(); }
    void Break(bool effect, bool networkForce) override { _breakModule.Break(effect, networkForce); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    Ref<CreatureBody> HandleCollision(const Collision& collision, bool stay) override;

private:
    BreakModule _breakModule;
};

}  // namespace zentrox
