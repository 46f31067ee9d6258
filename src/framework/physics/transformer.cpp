/*
 * Answers motion queries from the rigid body on the same object, which is looked up once at
 * creation and must exist before velocities are read.
 */
#include "framework/physics/transformer.h"

#include "engine/physics/rigid_body.h"

namespace zentrox {

REGISTER_COMPONENT(Transformer);

void Transformer::ListFields(FieldList& fields) { fields.Add("_active", _active); }

void Transformer::OnCreate() { m_rigidBody = GetComponent<RigidBody>(); }

Vector3 Transformer::velocity() const { return m_rigidBody->velocity(); }

Vector3 Transformer::angularVelocity() const { return m_rigidBody->angularVelocity(); }

}  // namespace zentrox
