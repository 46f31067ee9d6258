#pragma once

#include <vector>

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include "engine/physics/sim/joint_equations.h"

namespace zentrox {

/// Bullet's sequential-impulse solver for the contacts, with our own joints solved in each of its passes.
/// Bullet's stock joints collapse or explode under a creature's springs.
class Solver : private btSequentialImpulseConstraintSolver {
public:
    /// All that takes part in one substep. Every dynamic body that the rest refers to must be listed.
    struct Work {
        std::vector<btCollisionObject*> bodies;
        std::vector<btPersistentManifold*> manifolds;
        std::vector<SimJoint*> joints;
    };

    Solver();

    /// Changes the bodies' velocities.
    void Solve(Work& work, float substep, float step);

private:
    btSolverBody& ChangesOf(const SimBody* body);
    template <class Joints>
    void SolveJoints(Joints& joints, int pass);
    /// Gathers the joints that reach a joint with a long lever through other joints; none when there is no such lever.
    bool FindSlowJoints(const Work& work);

    btContactSolverInfo _settings;
    btSolverBody _immovable{};
    std::vector<JointEquations> _joints;
    JointRows _rows;
    std::vector<JointEquations*> _slowJoints;
    std::vector<int> _groupOf;  ///< union-find over the bodies of the work, by their place in it
    std::vector<bool> _isSlowGroup;
};

}  // namespace zentrox
