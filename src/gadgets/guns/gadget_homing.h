#pragma once

#include "framework/sound/audio_in_loop_out.h"
#include "gadgets/gadget.h"
#include "gadgets/modules/power_modules.h"
#include "gadgets/modules/throw_module.h"

namespace zentrox {

class Animator;
class AudioSource;
class HyperMode;
class MeshEffects;
class ParticleEmitter;

/// A gadget that, once thrown, flies under its own power and may come back. Its owner tells the other copies where
/// in its flight it is.
class GadgetHoming : public Gadget {
public:
    /// `Boost` flies forward and `Return` back; the last two belong to the holder's hyper mode.
    MEMBER_ENUM(eHomingState, uint8_t, None, Boost, Return, Hyper, HyperBoost);

    eHomingState homingState() const { return _homingState.value(); }
    void SetHomingState(eHomingState state) { _homingState.Set(state); }
    void Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    virtual void OnChangeHomingState(eHomingState state);
    /// The plain gadget's step, for kinds that replace their own.
    void BaseFixedUpdate() { Gadget::OnStep(); }

private:
    void RecvState(MessageReader& reader) { SetHomingState(reader.ReadEnum(eHomingState::HyperBoost)); }

    std::vector<Ref<ParticleEmitter>> _effects;  ///< while it flies forward
    Observable<eHomingState> _homingState{eHomingState::None};
};

/// A drill: held, it spins while the trigger is held; thrown, it bores ahead along its tip, then turns and flies back
/// tail first to where it left the claw. In its holder's hyper mode a stretched arm is dragged along by it, and thrown
/// it seeks the computer's target.
class GadgetDril : public GadgetHoming {
public:
    float energy() const override { return _consume.Energy(); }
    float staminaWastePerSec() const override;
    float Range() const override;
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;
    bool GetAiPunching(bool& punching) override;
    bool OnPurge(bool throwing) override;
    bool canParry() const override { return GadgetHoming::canParry() && homingState() != eHomingState::Hyper; }
    float attackMass() const override;
    void TriggerAction() override;
    bool TriggerStayAction() override;
    bool ModifyAiPurge(bool& throwing, Ref<VoskAi> ai) override;
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Stay : eGadgetTriggerType::None;
    }
    bool isSpinning() const { return _drilActive.value(); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnGetParent(Ref<RigidBody> body) override;
    void OnStep() override;
    void OnFrame() override;
    void FixedUpdateOnPurged() override { Gadget::FixedUpdateOnPurged(); }
    void OnHitEnemy() override;
    eAttackType continuous() const override;
    float GetCustomAttackSpeed(Ref<RigidBody> body, Vector3 relativeVelocity, CreatureBody& damagedBody) override;
    void GetSyncAxis(eAxisFlag& position, eAxisFlag& rotation) const override;
    void OnChangeHomingState(eHomingState state) override;

private:
    bool isHyperMode() const;
    bool isArmStretching() const;
    void StepLoose();
    void ShowHyperEffects(bool shown, Vector3 scale) const;
    void RecvActive(MessageReader& reader) { _drilActive.Set(reader.ReadByte() == 1); }

    Ref<Animator> _animator;   ///< the spin, at speed 1 or 0
    Ref<Animator> _boostAnim;  ///< "default" and "reverse"
    AudioInLoopOut _audios;
    Ref<AudioSource> audioSource;
    float _boostForce = 60;  ///< an acceleration along the tip
    Ref<ParticleEmitter> _hyperEffect;
    Ref<MeshEffects> _hyperEffects;  ///< its length shows the thrust
    AssetRef<AudioClip> _hyperInvokeSound;
    float _returnForce = 40;
    float _throwMinDistance = 10;
    float _returnDistance = 30;  ///< from where it was thrown; also the computer's longest throw
    ThrowModule throwModule;
    GadgetModuleThrust _thrust;
    GadgetEnegyConsume _consume;

    Ref<HyperMode> _hyperMode;
    Observable<bool> _drilActive{false};
    Ref<PhysicsRotationSyncerArm> _prevBody;  ///< the arm that threw it
    Vector3 _purgePos;
    float _hyperLeftTime = 0;  ///< seconds
    Ref<CreatureBody> _boostTarget;
    float _hyperRatio = 0;  ///< seconds that the arm has stretched it, spinning, in hyper mode
    int hitTimer = 0;       ///< steps since it last hit an enemy from the claw, counting down
    mutable float _mass = -1;
};

}  // namespace zentrox
