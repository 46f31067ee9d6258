#include "engine/physics/sim/solver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace zentrox {
namespace {

JointEquations& Deref(JointEquations& joint) { return joint; }
JointEquations& Deref(JointEquations* joint) { return *joint; }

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
        const auto [body, base] = joint->bearers();
        _joints.emplace_back(*joint, ChangesOf(body), ChangesOf(base), substep, _rows).WarmStart();
    }

    for (int pass = 0; pass < kPasses; ++pass) {
        SolveJoints(_joints, pass);
        solveSingleIteration(pass, work.bodies.data(), bodyCount, work.manifolds.data(), manifoldCount, nullptr, 0,
                             _settings, nullptr);
    }
    // Only the joints that hang together with a long lever are slow to agree, and only they go on.
    if (FindSlowJoints(work)) {
        for (int pass = kPasses; pass < kPassesWithLongLever; ++pass) {
            SolveJoints(_slowJoints, pass);
        }
    }

    for (JointEquations& joint : _joints) {
        joint.Finish(step);
    }
    solveGroupCacheFriendlyFinish(work.bodies.data(), bodyCount, _settings);
}

template <class Joints>
void Solver::SolveJoints(Joints& joints, int pass) {
    // Sweeping each way in turn carries a load along a whole limb, whichever end it is at.
    for (size_t i = 0; i < joints.size(); ++i) {
        Deref(joints[pass % 2 == 0 ? joints.size() - 1 - i : i]).Solve();
    }
}

bool Solver::FindSlowJoints(const Work& work) {
    _slowJoints.clear();
    if (!std::ranges::any_of(work.joints, HasLongLever)) {
        return false;
    }
    // Bodies are grouped by the joints between them, through a union-find over their places in the work.
    _groupOf.resize(work.bodies.size());
    for (size_t i = 0; i < work.bodies.size(); ++i) {
        work.bodies[i]->setIslandTag(static_cast<int>(i));
        _groupOf[i] = static_cast<int>(i);
    }
    const auto indexOf = [&work](const SimBody* body) {
        const int tag = body && body->isAwake() ? body->rigid.getIslandTag() : -1;
        return tag >= 0 && tag < std::ssize(work.bodies) && work.bodies[tag] == &body->rigid ? tag : -1;
    };
    const auto root = [this](int i) {
        while (_groupOf[i] != i) {
            i = _groupOf[i] = _groupOf[_groupOf[i]];
        }
        return i;
    };
    const auto groupOf = [&](const SimJoint& joint) {
        const int body = indexOf(joint.body);
        return body >= 0 ? root(body) : (indexOf(joint.base) >= 0 ? root(indexOf(joint.base)) : -1);
    };
    for (const SimJoint* joint : work.joints) {
        if (const int body = indexOf(joint->body), base = indexOf(joint->base); body >= 0 && base >= 0) {
            _groupOf[root(body)] = root(base);
        }
    }

    _isSlowGroup.assign(work.bodies.size(), false);
    for (const SimJoint* joint : work.joints) {
        if (const int group = groupOf(*joint); group >= 0 && HasLongLever(joint)) {
            _isSlowGroup[group] = true;
        }
    }
    for (size_t i = 0; i < work.joints.size(); ++i) {
        if (const int group = groupOf(*work.joints[i]); group >= 0 && _isSlowGroup[group]) {
            _slowJoints.push_back(&_joints[i]);
        }
    }
    return !_slowJoints.empty();
}

}  // namespace zentrox
