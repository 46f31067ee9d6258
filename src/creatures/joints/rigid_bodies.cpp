/*
 * Switches groups of bodies between kinematic and dynamic and scales their masses from values
 * recorded at the start.
 */
#include "creatures/joints/rigid_bodies.h"

#include "engine/physics/rigid_body.h"

namespace zentrox {

REGISTER_COMPONENT(RigidBodies);
REGISTER_COMPONENT(RigidBodiesMass);
REGISTER_COMPONENT(RigidBodiesMassMultiply);

void RigidBodies::ListFields(FieldList& fields) { fields.Add("_bodies", _bodies); }

void RigidBodies::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    for (const Ref<RigidBody>& body : _bodies) {
        body->SetKinematic(kinematic);
    }
}

void RigidBodiesMass::OnStart() {
    for (const Ref<RigidBody>& body : _bodies) {
        // Keeps the order of _bodies, because SetMassRatio pairs the two lists by index.
        _masses.push_back(body->mass());
    }
}

void RigidBodiesMass::SetMassRatio(float ratio) {
    for (size_t index = 0; index < _masses.size(); ++index) {
        // Scales the recorded mass, so ratios do not compound: 10 at 0.5 and then 0.8 gives 8.
        _bodies[index]->SetMass(_masses[index] * ratio);
    }
}

void RigidBodiesMassMultiply::ListFields(FieldList& fields) {
    RigidBodiesMass::ListFields(fields);
    fields.Add("_multiply", _multiply);
}

}  // namespace zentrox
