#pragma once

#include "battle/effects/common_effects.h"
#include "battle/team.h"
#include "creatures/body/attack_type.h"
#include "engine/physics/contact.h"
#include "framework/sound/sound_effect_info.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

class CreatureBody;

/// The part that hurts of whatever is neither an arm nor a held gadget: bullets, beams, blasts and skills.
class AttackColi : public NetworkPlatformBehaviour, public ContactListener {
public:
    /// What a guard does to it: nothing, stops its damage, or sends it back once.
    MEMBER_ENUM(eCanDefend, int, None, Damage, Reflect);

    eTEAM_ID teamId() const { return _teamId.value(); }
    void SetTeamId(eTEAM_ID team) { _teamId.Set(team); }
    /// Since it was last enabled.
    bool reflected() const { return _reflected; }
    Ref<RigidBody> rigidbody() const { return _rigidbody; }

    void OnContactBegin(const Collision& collision) override;
    void OnContactStay(const Collision& collision) override { OnCollision(collision, true); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override { _reflected = false; }

    virtual void OnTeamChange(eTEAM_ID /*team*/) {}
    /// Whether contacts count.
    virtual bool collideEnable() const { return true; }
    virtual Vector3 damageShakeDirection() const;
    virtual void OnCollision(const Collision& collision, bool stay);
    /// It has bounced off a guard, and does not again until it is enabled anew.
    void SetReflected() { _reflected = true; }

    eAttackType _attackType = eAttackType::StayDamage;
    bool _staminaDamage = false;
    eCanDefend _canDefend = eCanDefend::None;
    float _attackMass = 1;
    float _sharpNess = 0;
    Ref<RigidBody> _rigidbody;

private:
    bool IsReflectedBy(const Collision& collision) const;
    void Hit(CreatureBody& victim, const Collision& collision, bool stay);
    void MarkScenery(const Collision& collision);

    CommonEffets _hitEffects = CommonEffets::Collide;
    SoundEffectInfo _customHitSound;
    float _effectInterval = 0.1f;  ///< seconds between marks on the scenery
    Observable<eTEAM_ID> _teamId;
    float _prevEffectTime = 0;
    bool _reflected = false;
};

}  // namespace zentrox
