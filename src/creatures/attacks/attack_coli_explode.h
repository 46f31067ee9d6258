#pragma once

#include "creatures/attacks/attack_coli.h"

namespace zentrox {

class Collider;
class SphereCollider;

/// The hurting part of a blast. Each time its object is enabled it switches its collider on; a sphere grows from
/// nothing to its full radius within `_coliTime` of real time, so that slow motion does not draw it out, and then
/// switches off. Another shape stays as it is, and switches off after `_coliTime` of game time. With a `_coliTime` of
/// 0 the collider stays on.
class AttackColiExplode : public AttackColi {
public:
    float coliTime() const { return _coliTime; }
    float fullRadius() const { return _radius; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;

private:
    Routine Explode();

    Ref<Collider> _collider;  ///< by default the one on its object
    float _coliTime = 0.5f;   ///< seconds
    float _radius = 0;
    Ref<SphereCollider> _sphere;
    RoutineHandle _explode;
};

}  // namespace zentrox
