#pragma once

#include "creatures/body/attack_type.h"

namespace zentrox {

class ParticleFader;
class SceneObject;
struct Collision;

/// The record of one attacker pressing on a creature or gadget.
struct ContactInfo {
    ContactInfo(Ref<SceneObject> attacker, Ref<SceneObject> other, float time);
    ContactInfo(Ref<SceneObject> attacker, const Collision& collision, float time, float speed, eAttackType type);

    bool IsSame(Ref<SceneObject> attacker) const { return attackObject == attacker; }
    bool IsSame(Ref<SceneObject> attacker, Ref<SceneObject> other) const;
    bool IsSame(Ref<SceneObject> attacker, const Collision& collision) const;
    /// Plain pressing is one kind of contact, and every other type of attack together is the second.
    bool IsSame(Ref<SceneObject> attacker, eAttackType type) const;

    /// Puts the warning effect away.
    void OnRemove();

    Ref<SceneObject> attackObject;
    Ref<SceneObject> otherCollider;  ///< the other side of the first collision, as its receiver saw it
    float collideTime = 0;           ///< of the last touch
    float stayTime = 0;              ///< seconds pressed so far
    float effectTime = 0;            ///< of the last hit effect
    bool punchDamage = false;        ///< the attacker was landing a punch
    float velocity = 0;              ///< of the last touch that hurt
    Ref<ParticleFader> concentraitEffects;
    eAttackType attacktype{};
};

}  // namespace zentrox
