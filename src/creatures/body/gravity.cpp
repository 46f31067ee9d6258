/*
 * Applies a creature's own gravity by hand at every step, and swaps the world's gravity while an
 * underwater stage lasts. GroundGravity first gathers the bodies that have weight and switches off
 * their built-in gravity, then pulls them along bodyGravity, with one factor for the main bodies
 * and another for the rest.
 */
#include "creatures/body/gravity.h"

#include "creatures/body/body_controller.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"

namespace zentrox {
namespace {

void Pull(const std::vector<Ref<RigidBody>>& bodies, const Vector3& gravity) {
    for (const Ref<RigidBody>& body : bodies) {
        if (!body) {
            continue;
        }
        // Checked at every step, because a body whose own gravity came back on would be pulled
        // twice.
        if (body->useGravity()) {
            body->SetUseGravity(false);
        }
        body->AddForce(gravity, Push::Acceleration);
    }
}

}  // namespace

REGISTER_COMPONENT(GroundGravity);
REGISTER_COMPONENT(GravityUnderwater);

void GroundGravity::ListFields(FieldList& fields) { fields.Add("_mainTargets", _mainTargets); }

Routine GroundGravity::OnStartRoutine() {
    _bodyController = GetComponent<BodyController>();
    _mainTargets.push_back(GetComponent<RigidBody>());

    // By then the chains have said which of their links have weight.
    co_await NextFrame{};
    for (const Ref<RigidBody>& body : GetComponent<ParameterHolder>()->allRigidbodies()) {
        // A main body listed here as well would get both pulls.
        const bool isMain = std::ranges::find(_mainTargets, body) != _mainTargets.end();
        if (body && body->useGravity() && !isMain && !body->object().HasTag("Gadget")) {
            body->SetUseGravity(false);
            _targetRigids.push_back(body);
        }
    }
}

void GroundGravity::OnStep() {
    const Vector3 gravity = _bodyController->bodyGravity();
    Pull(_targetRigids, gravity * BattleParam::physicsGravityMul);
    Pull(_mainTargets, gravity * BattleParam::physicsGravityMulBody);
}

void GravityUnderwater::ListFields(FieldList& fields) { fields.Add("_gravity", _gravity); }

void GravityUnderwater::OnStart() {
    _originalGravity = Physics::gravity();
    Physics::SetGravity(_gravity);
}

void GravityUnderwater::OnDestroy() {
    // Empty if OnStart never ran, and then there is nothing to restore.
    if (_originalGravity) {
        Physics::SetGravity(*_originalGravity);
    }
    SingletonBehaviour::OnDestroy();
}

}  // namespace zentrox
