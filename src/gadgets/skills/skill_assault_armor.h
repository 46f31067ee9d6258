#pragma once

#include "gadgets/skills/skill.h"

namespace zentrox {

class AttackColi;
class AudioClip;
class Material;
class MeshRenderer;

/// `After` is the half second in which the shell fades.
NAMED_ENUM(eAssaultArmorState, uint8_t, Default, Invoked, After);

/// The armour burst: a shell that swells out of the creature, hurting and shoving what it meets. It ends hyper mode, on
/// the button or when the time is up. Holding the button outside hyper mode spends a part-filled gauge on a smaller
/// one.
class SkillAssaultArmor : public Skill<eAssaultArmorState> {
public:
    using eSTATE = eAssaultArmorState;

    /// The gauge must be fuller than this for a held button to burst.
    static constexpr float AssaultHyperRatio = 0.33f;

    /// `ratio` is how much of a full gauge goes into it.
    void InvokeSkill(float ratio);
    /// How far the held button has got, from 0 to 1.
    float pushHyperRatio() const;
    float timeAfterChangeState() const { return Time::now() - _stateChangeTime; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnFrame() override { UpdateScale(); }
    void SendState() override;

private:
    void WatchHyperMode();
    void WatchHeldButton();
    void OnChangeState(eSTATE state);
    void Burst();
    void UpdateScale();
    void Fade();
    void RecvState(MessageReader& reader);

    Ref<AttackColi> _attackColi;
    Ref<MeshRenderer> _meshRenderer;
    AssetRef<AudioClip> _explSound;
    float _scalePerTime = 12;

    AssetRef<Material> _material;
    Color _defaultColor;  ///< of the rim
    float _stateChangeTime = 0;
    float _hyperTime = 0;  ///< seconds in hyper mode
    float _pushTimer = 0;  ///< how long the button has been held outside it
    float _invokeRatio = 1;
};

}  // namespace zentrox
