#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/sim/sim_joint.h"

struct btSolverBody;

namespace zentrox {

/// One scalar equation of a joint: how a unit of impulse along it changes each side, and the impulse so far.
struct JointRow {
    /// The linear impulse on the body, and each side's change of spin.
    btVector3 push;
    btVector3 spin;
    btVector3 baseSpin;

    float wantedChange;  ///< of the speed that the substep began with
    float softness;
    float mass;
    float minImpulse;
    float maxImpulse;
    float impulse;
    int slot;
};

/// A row that turns the body against the base about an axis: its speed is axis . (w - baseW).
/// Nearly every row is one, so it leaves out what only a row that moves needs.
struct TurnRow : JointRow {
    btVector3 axis;
};

/// A row that moves the body against the base: its speed is linear . (v - baseV) + angular . w - baseAngular . baseW.
struct MoveRow : JointRow {
    btVector3 linear;
    btVector3 angular;
    btVector3 baseAngular;
};

/// The rows of all the joints of a substep, side by side.
struct JointRows {
    std::vector<TurnRow> turns;
    std::vector<MoveRow> moves;

    void clear() {
        turns.clear();
        moves.clear();
    }
};

/// A joint for the length of one substep.
///
/// A joint with no linear freedom has its three point equations solved together, and each of its other rows carries
/// the reaction at the pin along with it. So a single joint is exact after one pass, however long its lever.
class JointEquations {
public:
    /// Appends the joint's rows to `rows`. The solver bodies are where changes of velocity are gathered.
    JointEquations(SimJoint& joint, btSolverBody& body, btSolverBody& base, float substep, JointRows& rows);

    void WarmStart();
    void Solve();
    /// Keeps the impulses for the next substep, and adds them to the joint's force and torque.
    void Finish(float step);

private:
    /// Works out the rows from what the bodies are doing, which solving them no longer needs.
    class Builder;

    /// What the solve needs of one side. A missing body, the world, takes nothing and never moves.
    struct Side {
        btVector3 inverseMass{0, 0, 0};
        btMatrix3x3 inverseInertia{0, 0, 0, 0, 0, 0, 0, 0, 0};
        btVector3 lever{0, 0, 0};
        btSolverBody* changes;
    };

    void ApplyAtPin(const btVector3& impulse);
    void Apply(const JointRow& row, float impulse);
    template <class Row>
    void SolveRows(std::vector<Row>& rows, uint32_t first, uint32_t end);

    Side _body;
    Side _base;
    btMatrix3x3 _pinMass;
    btVector3 _pinWantedChange{0, 0, 0};
    btVector3 _pinImpulse{0, 0, 0};
    JointRows* _rows;
    SimJoint* _joint;
    uint32_t _firstTurn;
    uint32_t _endTurn = 0;
    uint32_t _firstMove;
    uint32_t _endMove = 0;
    bool _pinned;
};

}  // namespace zentrox
