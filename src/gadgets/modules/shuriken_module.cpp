/*
 * Spins a released gadget about a chosen point and can replace its own flight. OnPurge moves the
 * body's centre of mass to that point, FixedUpdateOnPurged then adds torque step by step, and
 * OnChangeState puts the remembered centre back.
 */
#include "gadgets/modules/shuriken_module.h"

namespace zentrox {

void ShurikenModule::ListFields(FieldList& fields) {
    fields.Add("_rotationTorque", _rotationTorque);
    fields.Add("_torqueTime", _torqueTime);
    fields.Add("_torqueOnlyThrowing", _torqueOnlyThrowing);
    fields.Add("_rotPoint", _rotPoint);
    fields.Add("_rotAxis", _rotAxis);
}

void ShurikenModule::OnPurge() {
    const Ref<RigidBody> body = _gadget->purgedRigidBody();
    if (!body || !_rotPoint) {
        return;
    }
    // Saved once, so a second release cannot take the moved centre for the default.
    if (!defaultCenterOfMass) {
        defaultCenterOfMass = body->centerOfMass();
    }
    body->SetCenterOfMass(body->transform().DirectionToLocal(_rotPoint->position() - body->transform().position()));
}

void ShurikenModule::OnChangeState() {
    if (defaultCenterOfMass && _gadget->purgedRigidBody()) {
        _gadget->purgedRigidBody()->SetCenterOfMass(*defaultCenterOfMass);
    }
}

bool ShurikenModule::FixedUpdateOnPurged() {
    const Ref<RigidBody> body = _gadget->purgedRigidBody();
    if (_rotationTorque == 0 || _gadget->state() != Gadget::eSTATE::Purged || !body) {
        return false;
    }

    const float age = _gadget->stateTime();
    // With _torqueTime at 2 the torque ends at age 2; with 0 it has no time limit.
    if ((_torqueTime == 0 || age < _torqueTime) && (!_torqueOnlyThrowing || _gadget->isThrowing())) {
        body->SetAngularDrag(0);
        body->AddLocalTorque(_rotAxis * (_gadget->isRight() ? -_rotationTorque : _rotationTorque), Push::Acceleration);
    }

    // On false the caller runs the gadget's own flight, even though torque may have been added
    // above.
    if (!_gadget->isThrowing() || age >= Gadget::kPurgedSeconds) {
        return false;
    }
    if (_gadget->isFlyingStraight()) {
        _gadget->HoldFlightVelocity(_gadget->throwDirection() * _gadget->minimumThrowVelocity());
    }
    return true;
}

}  // namespace zentrox
