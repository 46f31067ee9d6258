/*
 * Runs a blast's collider through a routine that OnEnable restarts. OnCreate has to store the
 * sphere's full radius before that, because the routine overwrites the radius of the collider
 * itself.
 */
#include "creatures/attacks/attack_coli_explode.h"

#include "engine/physics/shape_colliders.h"
#include "framework/math/timers.h"

namespace zentrox {

REGISTER_COMPONENT(AttackColiExplode);

void AttackColiExplode::ListFields(FieldList& fields) {
    AttackColi::ListFields(fields);
    fields.Add("_collider", _collider);
    fields.Add("_coliTime", _coliTime);
}

void AttackColiExplode::OnCreate() {
    AttackColi::OnCreate();
    if (!_collider) {
        _collider = GetComponent<Collider>();
    }
    _sphere = _collider.As<SphereCollider>();
    if (_sphere) {
        _radius = _sphere->radius();
    }
}

void AttackColiExplode::OnEnable() {
    AttackColi::OnEnable();
    if (!_collider) {
        return;
    }
    if (_coliTime > 0) {
        // Ends an earlier run that may still be going; otherwise two routines would set the radius
        // and switch the collider against each other.
        _explode.Stop();
        _explode = StartRoutine(Explode());
    } else {
        _collider->SetEnabled(true);
    }
}

Routine AttackColiExplode::Explode() {
    if (!_sphere) {
        _collider->SetEnabled(true);
        co_await Seconds(_coliTime);
        _collider->SetEnabled(false);
        co_return;
    }
    _sphere->SetRadius(0);
    _collider->SetEnabled(true);
    // With a stored radius of 4, a ratio of 0.25 sets a radius of 1.
    const RatioTimer timer(_coliTime, [this](float ratio) { _sphere->SetRadius(_radius * ratio); });
    while (timer.Exec()) {
        co_await NextFrame{};
    }
    _collider->SetEnabled(false);  // in the frame in which it reached its full size
}

}  // namespace zentrox
