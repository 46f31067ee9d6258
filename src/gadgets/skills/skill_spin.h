#pragma once

#include "gadgets/skills/skill.h"

namespace zentrox {

class AudioClip;
class AudioSource;
class NetworkRecordPlayer;
class ParticleEmitter;

NAMED_ENUM(eSpinState, uint8_t, NORMAL, CHARGING, SPINING);

/// The rotor: both arms out to one side and both punching; after half a second it charges, after one and a half the
/// creature spins about its height axis with its arms swinging round it, until hyper mode ends. It only marks hyper
/// mode as spent, so hyper mode runs its full time.
class SkillSpin : public SkillArmAction<eSpinState> {
public:
    using eSTATE = eSpinState;

    static constexpr float kChargeSeconds = 0.5f;
    static constexpr float kSpinSeconds = 1.5f;
    static constexpr float _spinningTorque = 100000;

    /// These two take the posture controller's own turning out of the spin.
    void ModTorque(Vector3& torqueRatio, bool& powerTorque) const;
    void ModRelTorque(Vector3& bodyTorque);

    bool AiArmVerocityRatio(Vector3& ratio, int right, Vector3 curretPosRetio) override;
    bool AiIsPunching(bool& punching, int right) override;
    bool isCharging() const override { return state() != eSTATE::SPINING; }

    float chargeRatio() const { return _chargeRatio; }
    float spinSign() const { return _spinSign; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    void SendState() override;

private:
    bool isSpinningUp() const;
    void Charge();
    void Spin();
    void OnChangeState(eSTATE state);
    void RecvState(MessageReader& reader);

    Ref<ParticleEmitter> _ps;
    AssetRef<AudioClip> _seCharged;
    AssetRef<AudioClip> _seLaunched;
    Ref<AudioSource> _audioSource;
    Ref<NetworkRecordPlayer> _networkRecordPlayer;
    float _stateTime = 0;
    float _chargeRatio = 0;  ///< seconds for which the pose has been held
    float _spinSign = 1;
    int _chargeSign = 0;
    float _relZ = 0;  ///< the height part of the body's turning torque, kept while it spins; 0 while none is kept
};

}  // namespace zentrox
