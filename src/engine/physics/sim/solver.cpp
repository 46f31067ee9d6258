#include "engine/physics/sim/solver.h"

namespace zentrox {
namespace {

constexpr int kPasses = 16;
constexpr int kPassesWithLongLever = 48;
constexpr float kLongLeverInLengths = 1.5f;

/// Every joint turns a body whose centre of mass has been thrown far outside it, so they are slow to agree.
bool HasLongLever(const SimJoint* joint) {
    return joint->base && joint->isPinned() &&
           joint->worldBaseAnchor().distance(joint->base->worldCenter()) > kLongLeverInLengths * joint->base->length;
}

}  // namespace

Solver::Solver() {
    _settings.m_numIterations = kPasses;
    _settings.m_erp2 = 0.2f;
    _settings.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_USE_2_FRICTION_DIRECTIONS;
    // Pushing overlaps out by position would ignore the joints and tear them open.
    _settings.m_splitImpulse = false;
}

btSolverBody& Solver::ChangesOf(const SimBody* body) {
    return body && body->isAwake() ? m_tmpSolverBodyPool[body->rigid.getCompanionId()] : _immovable;
}

void Solver::Solve(Work& work, float substep, float step) {
    const int bodyCount = static_cast<int>(work.bodies.size());
    const int manifoldCount = static_cast<int>(work.manifolds.size());
    _settings.m_timeStep = substep;
    solveGroupCacheFriendlySetup(work.bodies.data(), bodyCount, work.manifolds.data(), manifoldCount, nullptr, 0,
                                 _settings, nullptr);

    _immovable.m_deltaLinearVelocity.setZero();
    _immovable.m_deltaAngularVelocity.setZero();
    _joints.clear();
    _rows.clear();
    for (SimJoint* joint : work.joints) {
        _joints.emplace_back(*joint, ChangesOf(joint->body), ChangesOf(joint->base), substep, _rows).WarmStart();
    }

    const int passes = std::ranges::any_of(work.joints, HasLongLever) ? kPassesWithLongLever : kPasses;
    for (int pass = 0; pass < passes; ++pass) {
        // Sweeping each way in turn carries a load along a whole limb, whichever end it is at.
        for (size_t i = 0; i < _joints.size(); ++i) {
            _joints[pass % 2 == 0 ? _joints.size() - 1 - i : i].Solve();
        }
        solveSingleIteration(pass, work.bodies.data(), bodyCount, work.manifolds.data(), manifoldCount, nullptr, 0,
                             _settings, nullptr);
    }

    for (JointEquations& joint : _joints) {
        joint.Finish(step);
    }
    solveGroupCacheFriendlyFinish(work.bodies.data(), bodyCount, _settings);
}

}  // namespace zentrox
