#pragma once

#include "gadgets/energy/light_saber_module.h"
#include "gadgets/kinds/gadget_twohand_twin.h"
#include "gadgets/modules/shuriken_module.h"
#include "gadgets/modules/tap_modules.h"

namespace zentrox {

/// Switches an energy beam on a quick tap of the trigger, and tells the computer when to.
class EnergyBladeSwitch {
public:
    void TriggerAction() { _tap.TriggerAction(); }
    /// Returns whether this release toggles the beam.
    bool TriggerReleaseAction() { return _tap.TriggerReleaseAction(); }
    /// A press to switch the beam on when a rival is in reach, and off when none is and it is low; released on the
    /// next call, so that the two make a tap. Returns whether it decided.
    bool GetAiTrigger(bool& trigger, const LightSaberModule& saber, const VoskAi& ai, int right);

private:
    TapModule _tap;
    bool _prevTrigger = false;  ///< the computer pressed on its last call
};

/// A sword for one claw whose blade is a beam. A tap switches it; it spins when thrown.
class GadgetESword : public Gadget {
public:
    float energy() const override { return _lightSaber.energy(); }
    bool energyGaugeActive() const override { return _lightSaber.enegyActive(); }
    AssetRef<AudioClip> swingSound() const override { return bladeOn() ? Gadget::swingSound() : nullptr; }
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    bool OnPurge(bool throwing) override;
    CommonEffets GetAttackEffect(bool stay, Ref<Collider> collider) const override;
    void TriggerAction() override;
    void TriggerReleaseAction() override;
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Tap : eGadgetTriggerType::None;
    }

    bool bladeOn() const { return _lightSaber.bladeOn(); }
    const LightSaberModule& lightSaber() const { return _lightSaber; }
    LightSaberModule& lightSaber() { return _lightSaber; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnGetParent(Ref<RigidBody> body) override;
    void OnChangeState(eSTATE state) override;
    void FixedUpdateOnPurged() override;
    void OnStep() override;
    eAttackType continuous() const override { return bladeOn() ? eAttackType::EnterStayV : eAttackType::Enter; }

    /// How the beam stands whenever the sword changes hands.
    virtual bool defaultBlade() const { return true; }
    /// On the energy that the beam spends.
    virtual float consumeRatio() const { return 1; }
    /// The gadget's own step, for a kind that drives the beam itself.
    void BaseUpdate() { Gadget::OnStep(); }

    LightSaberModule _lightSaber;

private:
    void RecvBlade(MessageReader& reader) { _lightSaber.RecvBlade(reader); }

    ShurikenModule _shuriken;
    EnergyBladeSwitch _switch;
};

/// A staff with a beam at each end, switched as one.
class GadgetESwordTwin : public GadgetTwohandTwin {
public:
    float energy() const override { return _lightSaber.energy(); }
    AssetRef<AudioClip> swingSound() const override { return bladeOn() ? GadgetTwohandTwin::swingSound() : nullptr; }
    const SoundEffectInfo* soundSwingOtherHand() const override {
        return bladeOn() ? GadgetTwohandTwin::soundSwingOtherHand() : nullptr;
    }
    Vector3 viewerPosition() const override { return transform().position(); }
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    CommonEffets GetAttackEffect(bool stay, Ref<Collider> collider) const override;
    void TriggerAction() override;
    void TriggerReleaseAction() override;
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Tap : GadgetTwohandTwin::GetTriggerType(right);
    }

    bool bladeOn() const { return _lightSaber.bladeOn(); }
    const LightSaberModule& lightSaber() const { return _lightSaber; }
    LightSaberModule& lightSaber() { return _lightSaber; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnGetParent(Ref<RigidBody> body) override;
    void OnStep() override;
    eAttackType continuous() const override { return bladeOn() ? eAttackType::EnterStayFixed : eAttackType::Enter; }
    float GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody) override;

private:
    void RecvBlade(MessageReader& reader) { _lightSaber.RecvBlade(reader); }

    LightSaberModule _lightSaber;
    EnergyBladeSwitch _switch;
    int frameCollideCount = 0;  ///< repeated hits counted in this step
};

}  // namespace zentrox
