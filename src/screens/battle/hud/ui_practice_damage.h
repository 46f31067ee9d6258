#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class CreatureBody;
class Image;
class Text;
struct Collision;

/// Sums the damage that one attacker deals the sparring creature in a row, beside its top speed and its gadget.
class UIPracticeDamage : public Component {
public:
    /// Before it starts, for a creature that the scene does not hold itself.
    void SetBody(Ref<CreatureBody> body) { _body = body; }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;
    void OnLateFrame() override;

private:
    void OnDamage(float damage, float staminaDamage, Ref<Transform> hitBy, const Collision* collision);
    Ref<Transform> AttackerOf(Ref<Transform> hitBy) const;
    void BeginCombo(Ref<Transform> attacker);
    void ShowSpeed(float sqrSpeed);

    Ref<CreatureBody> _body;
    Ref<Text> _damage;
    Ref<Text> _speed;
    Ref<Image> _icon;

    Ref<Transform> _lastHit;  ///< the attacker of the running combo
    float _frameDamage = 0;   ///< its sum so far
    float _sqrVelo = 0;
    int _count = 0;       ///< steps until it closes
    float _zeroStay = 0;  ///< seconds since it did
};

}  // namespace zentrox
