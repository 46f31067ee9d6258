#pragma once

#include <vector>

#include "engine/physics/sim/sim_joint.h"

struct btSolverBody;

namespace zentrox {

/// One scalar equation of a joint.
struct JointRow {
    /// The speed along the row is linear . (v - baseV) + angular . w - baseAngular . baseW.
    btVector3 linear;
    btVector3 angular;
    btVector3 baseAngular;

    /// What a unit of impulse along the row does: the linear impulse on the body and each side's change of spin.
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

/// A joint for the length of one substep.
///
/// A joint with no linear freedom has its three point equations solved together, and each of its other rows carries
/// the reaction at the pin along with it. So a single joint is exact after one pass, however long its lever.
class JointEquations {
public:
    /// Appends the joint's rows to `rows`. The solver bodies are where changes of velocity are gathered.
    JointEquations(SimJoint& joint, btSolverBody& body, btSolverBody& base, float substep, std::vector<JointRow>& rows);

    void WarmStart();
    void Solve();
    /// Keeps the impulses for the next substep, and adds them to the joint's force and torque.
    void Finish(float step);

private:
    struct Side {
        Side(const SimBody* body, const btVector3& point, btSolverBody& changes);

        btVector3 inverseMass{0, 0, 0};
        btMatrix3x3 inverseInertia{0, 0, 0, 0, 0, 0, 0, 0, 0};
        btVector3 lever{0, 0, 0};
        btVector3 velocity{0, 0, 0};
        btVector3 spin{0, 0, 0};
        btSolverBody* changes;
    };

    /// A coordinate of the joint: its value, and the world direction in which it grows.
    struct Measure {
        float value;
        btVector3 axis;
        bool isLinear = false;
    };

    void PreparePin(const btVector3& gap);
    void AddLinearRows(const btVector3& gap, const btMatrix3x3& axes);
    void AddAngularDrives(const btQuaternion& frame, const btQuaternion& baseFrame);
    void AddAngularLimits(const btQuaternion& frame, const btQuaternion& baseFrame);
    void AddSwingCone(const btQuaternion& swing, const btQuaternion& baseFrame);

    void AddRange(int axis, const Measure& measure, const LimitSpring& spring);
    void AddLock(int slot, const Measure& measure);
    /// Keeps the measure at or above zero.
    void AddStop(int slot, const Measure& measure, const LimitSpring& spring);
    /// Pulls the measure to zero.
    void AddDrive(int slot, const Measure& measure, float targetSpeed, const JointDrive& drive);
    void AddRow(int slot, const Measure& measure, float speed, float softness, float minImpulse, float maxImpulse);

    void ApplyAtPin(const btVector3& impulse);
    void Apply(const JointRow& row, float impulse);

    SimJoint* _joint;
    Side _body;
    Side _base;
    float _substep;
    bool _pinned;
    btMatrix3x3 _pinMass;
    btVector3 _pinWantedChange{0, 0, 0};
    btVector3 _pinImpulse{0, 0, 0};
    std::vector<JointRow>* _rows;
    size_t _firstRow;
    size_t _endRow = 0;
};

}  // namespace zentrox
