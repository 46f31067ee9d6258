#include "framework/physics/solver_settings.h"

#include "engine/physics/rigid_body.h"

namespace zentrox {

REGISTER_COMPONENT(PhysicsIterationSetter);
REGISTER_COMPONENT(DefaultSolver);

void PhysicsIterationSetter::ListFields(FieldList& fields) {
    fields.Add("_solverIterations", _solverIterations);
    fields.Add("_solverVelocityIterations", _solverVelocityIterations);
}

void PhysicsIterationSetter::OnStart() {
    for (const Ref<RigidBody>& body : GetComponentsInChildren<RigidBody>()) {
        body->SetSolverIterations(_solverIterations);
        body->SetSolverVelocityIterations(_solverVelocityIterations);
    }
}

void DefaultSolver::OnCreate() {
    _rigidBody = GetComponent<RigidBody>();
    defaultsolver = _rigidBody->solverIterations();
    defaultVsolver = _rigidBody->solverVelocityIterations();
}

Ref<RigidBody> DefaultSolver::Body() {
    // A loose gadget's body goes as the gadget is taken up, and a new one comes when it is thrown or dropped again,
    // while a hook's or a claw's hold on it may still have counts to give back.
    if (!_rigidBody) {
        _rigidBody = GetComponent<RigidBody>();
    }
    return _rigidBody;
}

void DefaultSolver::ModIterations(int count) {
    ++modCount;
    if (const Ref<RigidBody> body = Body()) {
        body->SetSolverIterations(std::max(count, body->solverIterations()));
    }
}

void DefaultSolver::ModVelocityIterations(int count) {
    ++VmodCount;
    if (const Ref<RigidBody> body = Body()) {
        body->SetSolverVelocityIterations(std::max(count, body->solverVelocityIterations()));
    }
}

void DefaultSolver::RemoveMod() {
    if (modCount > 0 && --modCount == 0) {
        if (const Ref<RigidBody> body = Body()) {
            body->SetSolverIterations(defaultsolver);
        }
    }
}

void DefaultSolver::RemoveVMod() {
    if (VmodCount > 0 && --VmodCount == 0) {
        if (const Ref<RigidBody> body = Body()) {
            body->SetSolverVelocityIterations(defaultVsolver);
        }
    }
}

}  // namespace zentrox
