#pragma once

#include "gadgets/modules/shuriken_module.h"
#include "gadgets/modules/throw_module.h"

namespace zentrox {

class ParticleController;
class SphereCollider;

/// A gadget whose colliders each cut as keenly as their own record says.
class GadgetMultiSharpness : public Gadget {
public:
    struct ColiSharpness {
        void ListFields(FieldList& fields);

        Ref<Collider> _collision;
        float _sharpness = 1;
        CommonEffets _effect = CommonEffets::Impact;
    };

    CommonEffets GetAttackEffect(bool stay, Ref<Collider> collider) const override;

protected:
    void ListFields(FieldList& fields) override;
    float GetSharpNess(const Collision& collision) const override;

private:
    const ColiSharpness* Find(const Collider* collider) const;

    std::vector<ColiSharpness> _effects;  ///< a collider without a record keeps the gadget's own
};

/// Bounces back towards the claw that threw it when its flight ends, and that claw may take it again at once.
/// Shared by the weapons that are thrown to come back.
class ThrowReturn {
public:
    void ListFields(FieldList& fields);

    float bounciness() const { return _throwFinishBounciness; }
    Ref<AttackSensorScissor> thrower() const { return _prevScissor; }
    /// Remembers the claw of a throw; a drop forgets it.
    void OnPurge(const Gadget& gadget, bool throwing);
    bool CanCatch(const Gadget& gadget, Ref<AttackSensorScissor> claw) const;
    /// Turns the loose body towards the thrower's claw, at the least speed of a throw. False when there is none.
    bool Bounce(Gadget& gadget) const;

private:
    Ref<AttackSensorScissor> _prevScissor;
    float _throwFinishBounciness = 1;  ///< 0 neither bounces nor lets the computer throw it
};

/// A spear to throw at an enemy out of reach, which then flies back to its thrower's claw.
class GadgetJavelin : public GadgetMultiSharpness {
public:
    float Range() const override;
    bool CanEquip(Ref<AttackSensorScissor> claw) const override;
    bool OnPurge(bool throwing) override;
    bool ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnChangeState(eSTATE state) override;
    void FixedUpdateOnPurged() override;
    void OnThrowFinish() override;
    /// A throw that has met nothing in its straight flight is over, and the weapon turns for home.
    void EndSpentThrow();

    ThrowModule throwModule;

private:
    Ref<ParticleController> _throwingEmitter;  ///< may be absent
    ThrowReturn _return;
};

/// A throwing star: a javelin that spins in flight and flies where it was thrown, unsteered.
class GadgetShuriken : public GadgetJavelin {
public:
    bool OnPurge(bool throwing) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnChangeState(eSTATE state) override;
    bool isThrowingAim() const override { return false; }
    void FixedUpdateOnPurged() override;

private:
    ShurikenModule _shuriken;  ///< holds the centre of the spin
};

/// Once its flight is over it speeds back to the arm that threw it, and that claw takes it as it arrives.
class GadgetBoomerang : public GadgetShuriken {
public:
    bool OnPurge(bool throwing) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnChangeState(eSTATE state) override;
    void FixedUpdateOnPurged() override;

private:
    void SetPickupRadius(float radius) const;

    float _range = 0;  ///< the pickup sphere's own radius
    Ref<SphereCollider> _pickupRange;
    Ref<PhysicsRotationSyncerArm> _prevBody;
    bool _chatchReady = false;
    float _returnAccel = 20;
};

}  // namespace zentrox
