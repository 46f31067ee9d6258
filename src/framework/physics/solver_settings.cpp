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

void DefaultSolver::ModIterations(int count) {
    ++modCount;
    _rigidBody->SetSolverIterations(std::max(count, _rigidBody->solverIterations()));
}

void DefaultSolver::ModVelocityIterations(int count) {
    ++VmodCount;
    _rigidBody->SetSolverVelocityIterations(std::max(count, _rigidBody->solverVelocityIterations()));
}

void DefaultSolver::RemoveMod() {
    if (modCount > 0 && --modCount == 0) {
        _rigidBody->SetSolverIterations(defaultsolver);
    }
}

void DefaultSolver::RemoveVMod() {
    if (VmodCount > 0 && --VmodCount == 0) {
        _rigidBody->SetSolverVelocityIterations(defaultVsolver);
    }
}

}  // namespace zentrox
