#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

class CreatureBody;
class InputBase;
class ISkill;
class Material;
class ParticleControllerWithAudio;

/// The gauge that damage fills, and the hyper mode that it buys: half damage, and one skill to spend it on.
class HyperMode : public NetworkPlatformBehaviour {
public:
    static constexpr float defaultLength = 15;  ///< seconds
    static constexpr Color hyperColor{0, 1.5f, 1.5f, 1};

    MEMBER_ENUM(eSTATE, uint8_t, NORMAL, READY, HYPERMODE, AFTER);

    eSTATE state() const { return _state.value(); }
    void SetState(eSTATE state);
    Event<eSTATE>& stateChanged() { return _state.changed(); }
    bool isHyperMode() const { return state() == eSTATE::HYPERMODE; }
    bool isHyperModeReady() const { return state() == eSTATE::READY; }
    /// For these two, false does nothing.
    void SetHyperMode(bool enter);
    void SetHyperModeReady(bool ready);
    bool hyerAvailable() const { return isHyperModeReady() && bodyIsReady(); }
    bool bodyIsReady() const;
    Ref<InputBase> Input() const { return _inputBase; }

    /// The gauge: 1 is full. In hyper mode it runs down with the time left.
    float hyperRatio() const;
    /// The damage that fills the gauge, which grows with each use.
    float useDamage() const;
    int useCount() const { return _useCount; }
    float stateTimer() const { return _stateTimer; }
    float leftTime() const { return std::max(0.0f, defaultLength - _stateTimer); }
    void SetDamageMultiPlyer(float multiplier) { _damageMultiPlyer = multiplier; }
    /// Locks the gauge until some creature in the battle has entered hyper mode.
    void SetLatelyAvailable(bool locked) { _latelyAvailable = locked; }

    /// Peers address the skills by their place among the creature's behaviours, so the creature joins the session
    /// only once the skills that follow hyper mode are in place.
    bool isReady() const override { return !_awaitsSkills; }
    void SetAwaitsSkills(bool awaits) { _awaitsSkills = awaits; }

    /// A skill has used this hyper mode, which lets it end when its time is up.
    bool consumed() const { return _consumed; }
    void SetConsumed(bool consumed);
    void SetConsumed(const ISkill* skill);
    /// Ends hyper mode at once.
    void Consume();
    /// Cuts short the pause after it.
    void Finish();

    /// Forgets the uses and the damage spent on them.
    void Clear();
    /// Makes `damage` the gauge's zero.
    void SetRecoverPoint(float damage);
    /// Drains the gauge by that much damage.
    void AddPrevUsed(float amount);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    Routine OnStartRoutine() override;
    void OnStep() override;

private:
    enum eMessage : uint8_t { State, PrevDamage };

    bool isLocked() const;
    void OnChangeState(eSTATE state);
    void PlayEffect();
    void UpdateRimLight(eSTATE state);
    void RecvState(MessageReader& reader);
    void RecvPrevDamage(MessageReader& reader);

    float _damageMultiPlyer = 1;
    bool _latelyAvailable = false;
    bool _awaitsSkills = false;

    Ref<CreatureBody> _creatureBody;
    Ref<InputBase> _inputBase;
    std::vector<AssetRef<Material>> _materials;
    Ref<ParticleControllerWithAudio> _effect;

    Observable<eSTATE> _state;
    float _stateTimer = 0;
    bool _consumed = true;
    int _useCount = 0;
    float _prevUsed = 0;      ///< the damage at which the gauge is empty
    float _usedSendDiff = 0;  ///< how much of it the peers have not been told
    float _sendInterval = 0;  ///< seconds since they were
};

}  // namespace zentrox
