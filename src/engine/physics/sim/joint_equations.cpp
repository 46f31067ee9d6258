/*
 * Turns a joint into scalar equations for one substep and solves them with impulses. The
 * constructor runs a Builder, which reads velocities, levers and inverse inertias from the bodies
 * and appends rows to vectors that joints share; each joint keeps only its index ranges in them.
 * WarmStart comes next, then Solve for each pass, then Finish. The bodies are only read: changes
 * of velocity gather in two solver bodies, and a row compares them with the change it wanted at
 * the start. A pinned joint solves its point as one block of three, which its turning rows leave
 * undisturbed.
 */
#include "engine/physics/sim/joint_equations.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <BulletDynamics/ConstraintSolver/btSolverBody.h>

namespace zentrox {
namespace {

/// The share of an error removed in each substep. Pins need more of it to stay closed when two creatures wrestle.
constexpr float kErrorReduction = 0.3f;
constexpr float kPinErrorReduction = 0.7f;
/// The share of the last substep's impulses to start from. With more, long chains ring and stiff drives run away.
constexpr float kWarmStart = 0.5f;
/// Limits that jump, and joints made across a distance, are closed no faster than this.
constexpr float kMaxCorrectionSpin = 20;   // radians per second
constexpr float kMaxCorrectionSpeed = 40;  // units per second
constexpr float kStopLookAhead = 0.3f;     // radians or units

btMatrix3x3 CrossMatrix(const btVector3& v) { return {0, -v.z(), v.y(), v.z(), 0, -v.x(), -v.y(), v.x(), 0}; }

// Rounding can bring the dot product of two unit vectors just past 1, where asin would return NaN.
float SafeAsin(float sine) { return std::asin(std::clamp(sine, -1.0f, 1.0f)); }

}  // namespace

/// Works out a joint's rows at the start of a substep, from the bodies as they stand.
class JointEquations::Builder {
public:
    Builder(JointEquations& equations, const SimJoint& joint, float substep)
        : _equations(equations), _joint(joint), _substep(substep) {
        const auto [body, base] = joint.bearers();
        // A side welded to what carries it pulls on that body, at the joint's anchor.
        Read(body, joint.worldAnchor(), equations._body, _motion);
        // With linear freedom the anchors may lie far apart, so the base is pushed at the body's
        // anchor too. Both pushes then share one line and add no net turn, and the row's speed
        // takes in the turning of the base's axes.
        Read(base, joint.isPinned() ? joint.worldBaseAnchor() : joint.worldAnchor(), equations._base, _baseMotion);
    }

    void Build();

private:
    struct Motion {
        btVector3 velocity{0, 0, 0};
        btVector3 spin{0, 0, 0};
    };

    /// A coordinate of the joint: its value, and the world direction in which it grows.
    struct Measure {
        float value;
        btVector3 axis;
        bool isLinear = false;
    };

    /// `point` is where the joint acts on the side.
    static void Read(const SimBody* body, const btVector3& point, Side& side, Motion& motion);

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

    JointEquations& _equations;
    const SimJoint& _joint;
    float _substep;
    const Side& _body = _equations._body;
    const Side& _base = _equations._base;
    Motion _motion;
    Motion _baseMotion;
};

// A null body is the world: its side keeps the zero inverse mass and inertia it was created with,
// so the formulas need no special case. The inverse mass is a vector because freePosition scales
// it separately for each axis.
void JointEquations::Builder::Read(const SimBody* body, const btVector3& point, Side& side, Motion& motion) {
    if (body) {
        side.inverseMass = body->freePosition * body->rigid.getInvMass();
        side.inverseInertia = body->rigid.getInvInertiaTensorWorld();
        side.lever = point - body->worldCenter();
        motion.velocity = body->rigid.getLinearVelocity();
        motion.spin = body->rigid.getAngularVelocity();
    }
}

// Rows are kept by index, since later joints may grow the shared vectors and move them. This
// joint's range must stay unbroken, so nothing else may append between the first reading of the
// sizes and the last.
JointEquations::JointEquations(SimJoint& joint, btSolverBody& body, btSolverBody& base, float substep, JointRows& rows)
    : _body{.changes = &body},
      _base{.changes = &base},
      _rows(&rows),
      _joint(&joint),
      _firstTurn(static_cast<uint32_t>(rows.turns.size())),
      _firstMove(static_cast<uint32_t>(rows.moves.size())),
      _pinned(joint.isPinned()) {
    Builder(*this, joint, substep).Build();
    _endTurn = static_cast<uint32_t>(rows.turns.size());
    _endMove = static_cast<uint32_t>(rows.moves.size());
}

void JointEquations::Builder::Build() {
    const btQuaternion frame = _joint.body->rotation() * _joint.frame.rotation;
    const btQuaternion baseFrame =
        _joint.base ? _joint.base->rotation() * _joint.baseFrame.rotation : _joint.baseFrame.rotation;
    const btVector3 gap = _joint.worldAnchor() - _joint.worldBaseAnchor();

    // Rows solved later win, so drives come before the limits that they may be pushing against.
    if (_equations._pinned) {
        // Must come before the rows, because AddRow uses _pinMass to find the reaction that each
        // turning row carries.
        PreparePin(gap);
    }
    AddAngularDrives(frame, baseFrame);
    AddAngularLimits(frame, baseFrame);
    if (!_equations._pinned) {
        AddLinearRows(gap, btMatrix3x3(baseFrame));
    }
}

// Finds the matrix that turns a wanted change of speed at the anchor into the impulse that causes
// it. An impulse there moves each side directly and also through its spin; both effects are
// summed, and _pinMass is the inverse.
void JointEquations::Builder::PreparePin(const btVector3& gap) {
    const btMatrix3x3 lever = CrossMatrix(_body.lever);
    const btMatrix3x3 baseLever = CrossMatrix(_base.lever);
    btMatrix3x3 response = btMatrix3x3::getIdentity().scaled(_body.inverseMass + _base.inverseMass) -
                           lever * _body.inverseInertia * lever - baseLever * _base.inverseInertia * baseLever;

    // Frozen axes can leave a direction in which nothing responds.
    const float floor = (response[0][0] + response[1][1] + response[2][2]) * 1e-5f + 1e-9f;
    response += btMatrix3x3::getIdentity() * floor;
    _equations._pinMass = response.inverse();

    // A small gap closes by its share, a large one at the capped speed. With a substep of 0.01, a
    // gap of 0.1 asks for 7 units per second; a gap of 1 would ask for 70 and gets 40.
    const float rate = std::min(kPinErrorReduction / _substep, kMaxCorrectionSpeed / (gap.length() + 1e-6f));
    const btVector3 parting =
        _motion.velocity + _motion.spin.cross(_body.lever) - _baseMotion.velocity - _baseMotion.spin.cross(_base.lever);
    _equations._pinWantedChange = -gap * rate - parting;
}

void JointEquations::Builder::AddLinearRows(const btVector3& gap, const btMatrix3x3& axes) {
    btVector3 limitedOffset(0, 0, 0);
    float radius = 0;
    for (int i = 0; i < 3; ++i) {
        const btVector3 axis = axes.getColumn(i);
        const float offset = gap.dot(axis);
        const SimJoint::Range& range = _joint.linear[i];
        if (range.isLocked()) {
            AddLock(SimJoint::kLinearLow + i, {offset, axis, true});
            continue;
        }
        AddDrive(SimJoint::kLinearDrive + i, {offset - _joint.target.position[i], axis, true}, _joint.targetVelocity[i],
                 _joint.linearDrives[i]);
        if (!range.isFree) {
            limitedOffset += axis * offset;
            radius = range.high;
        }
    }

    // Offsets of 3 and 4 make a distance of 5; against a radius of 4 the measure is -1. Room grows
    // inwards, so the row's axis points back to the middle. At the middle itself there is no
    // direction, and no row.
    if (const float distance = limitedOffset.length(); distance > 1e-5f) {
        AddStop(SimJoint::kLinearLimit, {radius - distance, -limitedOffset / distance, true}, _joint.linearLimitSpring);
    }
}

void JointEquations::Builder::AddAngularDrives(const btQuaternion& frame, const btQuaternion& baseFrame) {
    const auto& drives = _joint.angularDrives;
    if (std::ranges::none_of(drives, &JointDrive::isActive)) {
        return;
    }

    // A rotation leaves its own axis in place, so this vector has the same components in the
    // target's frame and in the body's, and can be paired with the columns of the latter.
    const btVector3 error = RotationVector((baseFrame * _joint.target.rotation).inverse() * frame);
    const btMatrix3x3 axes(frame);
    for (int i = 0; i < 3; ++i) {
        if (!_joint.angular[i].isLocked()) {
            AddDrive(SimJoint::kAngularDrive + i, {error[i], axes.getColumn(i)}, _joint.targetSpin[i], drives[i]);
        }
    }
}

void JointEquations::Builder::AddAngularLimits(const btQuaternion& frame, const btQuaternion& baseFrame) {
    const auto& [twistRange, yRange, zRange] = _joint.angular;
    if (twistRange.isFree && yRange.isFree && zRange.isFree) {
        return;
    }

    btQuaternion relative = baseFrame.inverse() * frame;
    // q and -q are the same turn; a w at or above zero keeps the twist within half a turn either
    // way.
    relative = relative.w() < 0 ? -relative : relative;
    const btMatrix3x3 baseAxes(baseFrame);
    const btVector3 baseX = baseAxes.getColumn(0);
    const btVector3 baseY = baseAxes.getColumn(1);
    const btVector3 baseZ = baseAxes.getColumn(2);
    const btVector3 x = quatRotate(frame, {1, 0, 0});

    const float twist = 2 * std::atan2(relative.x(), relative.w());
    if (!twistRange.isFree) {
        // Measured from the middle of the range, so that an overshoot past half a turn is sent back the short way.
        const float middle = (twistRange.low + twistRange.high) / 2;
        // The twist changes at the relative spin along the sum of both x axes, divided by 1 plus
        // their cosine; when they line up this is just x. The floor keeps the row bounded as the
        // swing nears half a turn.
        const btVector3 axis = (baseX + x) / std::max(1 + baseX.dot(x), 0.1f);
        // For a range of 1.75 to 2.97 the middle is 2.36. A twist past half a turn may read as
        // -3.0, which is 5.36 below the middle but 0.92 above it once normalised. The value
        // becomes 3.28, an overshoot of 0.31.
        AddRange(0, {middle + btNormalizeAngle(twist - middle), axis}, _joint.twistLimitSpring);
    }

    const auto isLimited = [](const SimJoint::Range& range) { return !range.isFree && !range.isLocked(); };
    if (isLimited(yRange) && isLimited(zRange)) {
        AddSwingCone(relative * btQuaternion({1, 0, 0}, -twist), baseFrame);
        return;
    }

    // Beside a locked swing the other is a plain hinge and can go all the way round.
    const LimitSpring& spring = _joint.swingLimitSpring;
    if (isLimited(yRange) && zRange.isLocked()) {
        // Turning about y carries x towards -z, hence the sign. Using both components keeps the
        // angle right beyond a quarter turn, where the sine alone would fold back.
        AddRange(1, {std::atan2(-x.dot(baseZ), x.dot(baseX)), baseY}, spring);
    } else if (!yRange.isFree) {
        AddRange(1, {-SafeAsin(x.dot(baseZ)), baseZ.cross(x).safeNormalize()}, spring);
    }
    if (isLimited(zRange) && yRange.isLocked()) {
        AddRange(2, {std::atan2(x.dot(baseY), x.dot(baseX)), baseZ}, spring);
    } else if (!zRange.isFree) {
        AddRange(2, {SafeAsin(x.dot(baseY)), x.cross(baseY).safeNormalize()}, spring);
    }
}

// Holds the swing inside an ellipse whose half axes are the highs of the y and z ranges; the lows
// are not read. A share of 1 is the rim, and near 0 the swing has no direction to push along.
void JointEquations::Builder::AddSwingCone(const btQuaternion& swing, const btQuaternion& baseFrame) {
    const btVector3 angles = RotationVector(swing);
    const btVector3 inverseLimits(0, 1 / _joint.angular[1].high, 1 / _joint.angular[2].high);
    const float share = (angles * inverseLimits).length();
    if (share < 1e-3f) {
        return;
    }

    const btVector3 outward = (angles * inverseLimits * inverseLimits).normalized();
    const btQuaternion halfSwing = (swing + btQuaternion::getIdentity()).normalized();
    // With highs of 1 and 0.5 and a swing of 0.5 about y, share is 0.5 and the room is 0.5 * 0.5 /
    // 0.5 = 0.5, just what is left of 1. Past the rim it turns negative.
    const float room = angles.dot(outward) * (1 - share) / share;
    AddStop(SimJoint::kAngularHigh + 1, {room, -quatRotate(baseFrame * halfSwing, outward)}, _joint.swingLimitSpring);
}

// A range becomes two stops, the upper one measured down from the high with its axis reversed.
// They use separate slots, so each end remembers its own impulse.
void JointEquations::Builder::AddRange(int axis, const Measure& measure, const LimitSpring& spring) {
    const SimJoint::Range& range = _joint.angular[axis];
    if (range.isLocked()) {
        AddLock(SimJoint::kAngularLow + axis, {measure.value - range.low, measure.axis});
        return;
    }
    AddStop(SimJoint::kAngularLow + axis, {measure.value - range.low, measure.axis}, spring);
    AddStop(SimJoint::kAngularHigh + axis, {range.high - measure.value, -measure.axis}, spring);
}

void JointEquations::Builder::AddLock(int slot, const Measure& measure) {
    const float fastest = measure.isLinear ? kMaxCorrectionSpeed : kMaxCorrectionSpin;
    const float speed = std::clamp(-measure.value * kErrorReduction / _substep, -fastest, fastest);
    AddRow(slot, measure, speed, 0, -kUnlimitedForce, kUnlimitedForce);
}

// The smallest impulse is zero in each case, so a stop can push away from its limit but never pull
// towards it.
void JointEquations::Builder::AddStop(int slot, const Measure& measure, const LimitSpring& spring) {
    if (spring.spring > 0) {
        if (measure.value < 0) {
            const float stiffness = _substep * spring.spring + spring.damper;
            AddRow(slot, measure, -measure.value * spring.spring / stiffness, 1 / (_substep * stiffness), 0,
                   kUnlimitedForce);
        }
    } else if (measure.value < 0) {
        const float fastest = measure.isLinear ? kMaxCorrectionSpeed : kMaxCorrectionSpin;
        AddRow(slot, measure, std::min(-measure.value * kErrorReduction / _substep, fastest), 0, 0, kUnlimitedForce);
    } else if (measure.value < kStopLookAhead) {
        // Lets the measure use up just the room it has: with 0.1 left and a substep of 0.01 it may
        // close at 10 per second, and only faster motion is braked, before the limit is passed.
        AddRow(slot, measure, -measure.value / _substep, 0, 0, kUnlimitedForce);
    }
}

void JointEquations::Builder::AddDrive(int slot, const Measure& measure, float targetSpeed, const JointDrive& drive) {
    if (!drive.isActive()) {
        return;
    }

    // The spring's force is taken at the end of the substep, which no stiffness can make overshoot.
    const float stiffness = _substep * drive.spring + drive.damper;
    // With a substep of 0.01, spring 100, damper 1, an error of 0.1 and no target speed, stiffness
    // is 2, speed -5 and softness 50. The row then settles at an impulse of (-5 - v) / 50 = -0.1 -
    // 0.02v, which is the spring and damper force for the final speed v, times the substep.
    const float speed = targetSpeed * (drive.damper / stiffness) - measure.value * (drive.spring / stiffness);
    const float maxImpulse = drive.maxForce * _substep;
    AddRow(slot, measure, speed, 1 / (_substep * stiffness), -maxImpulse, maxImpulse);
}

void JointEquations::Builder::AddRow(int slot, const Measure& measure, float speed, float softness, float minImpulse,
                                     float maxImpulse) {
    const bool pinned = _equations._pinned;
    const btVector3 linear = measure.isLinear ? measure.axis : btVector3(0, 0, 0);
    const btVector3 angular = measure.isLinear ? _body.lever.cross(measure.axis) : measure.axis;
    const btVector3 baseAngular = measure.isLinear ? _base.lever.cross(measure.axis) : measure.axis;

    JointRow row;
    row.push = linear;
    row.spin = _body.inverseInertia * angular;
    row.baseSpin = -(_base.inverseInertia * baseAngular);
    // A turn alone would part the anchors, so the row includes the pin impulse that cancels this.
    // With the corrected spins, solving a turn leaves the anchors' parting speed as it was.
    if (pinned) {
        row.push = _equations._pinMass * (row.baseSpin.cross(_base.lever) - row.spin.cross(_body.lever));
        row.spin += _body.inverseInertia * _body.lever.cross(row.push);
        row.baseSpin -= _base.inverseInertia * _base.lever.cross(row.push);
    }

    const float response = linear.dot(row.push * (_body.inverseMass + _base.inverseMass)) + angular.dot(row.spin) -
                           baseAngular.dot(row.baseSpin);
    // Nothing gives way in this direction, as between two immovable sides, and the row would
    // divide by nearly zero. Written this way round, the test also drops a NaN.
    if (!(response > 1e-12f)) {
        return;
    }

    const float current = linear.dot(_motion.velocity - _baseMotion.velocity) + angular.dot(_motion.spin) -
                          baseAngular.dot(_baseMotion.spin);
    row.wantedChange = speed - current;
    row.softness = softness;
    row.mass = 1 / (response + softness);
    row.minImpulse = minImpulse;
    row.maxImpulse = maxImpulse;
    // A slot that held a lock may now hold a stop, or a drive may have become weaker, so the
    // remembered impulse is brought within the new bounds.
    row.impulse = std::clamp(_joint.impulses[slot] * kWarmStart, minImpulse, maxImpulse);
    row.slot = slot;
    if (measure.isLinear) {
        _equations._rows->moves.push_back({row, linear, angular, baseAngular});
    } else {
        _equations._rows->turns.push_back({row, measure.axis});
    }
}

inline void JointEquations::ApplyAtPin(const btVector3& impulse) {
    _pinImpulse += impulse;
    _body.changes->m_deltaLinearVelocity += impulse * _body.inverseMass;
    _body.changes->m_deltaAngularVelocity += _body.inverseInertia * _body.lever.cross(impulse);
    _base.changes->m_deltaLinearVelocity -= impulse * _base.inverseMass;
    _base.changes->m_deltaAngularVelocity -= _base.inverseInertia * _base.lever.cross(impulse);
}

inline void JointEquations::Apply(const JointRow& row, float impulse) {
    const btVector3 push = row.push * impulse;
    _body.changes->m_deltaLinearVelocity += push * _body.inverseMass;
    _body.changes->m_deltaAngularVelocity += row.spin * impulse;
    _base.changes->m_deltaLinearVelocity -= push * _base.inverseMass;
    _base.changes->m_deltaAngularVelocity += row.baseSpin * impulse;
}

// Must run once, before the first Solve: the rows already count their starting impulses as given,
// and this makes the solver bodies agree.
void JointEquations::WarmStart() {
    if (_pinned) {
        ApplyAtPin(_joint->pinImpulse * kWarmStart);
    }
    for (uint32_t i = _firstTurn; i < _endTurn; ++i) {
        Apply(_rows->turns[i], _rows->turns[i].impulse);
    }
    for (uint32_t i = _firstMove; i < _endMove; ++i) {
        Apply(_rows->moves[i], _rows->moves[i].impulse);
    }
}

template <class Row>
inline void JointEquations::SolveRows(std::vector<Row>& rows, uint32_t first, uint32_t end) {
    const btVector3& velocity = _body.changes->m_deltaLinearVelocity;
    const btVector3& spin = _body.changes->m_deltaAngularVelocity;
    const btVector3& baseVelocity = _base.changes->m_deltaLinearVelocity;
    const btVector3& baseSpin = _base.changes->m_deltaAngularVelocity;

    for (uint32_t i = first; i < end; ++i) {
        Row& row = rows[i];
        float change = 0;
        if constexpr (std::is_same_v<Row, TurnRow>) {
            change = row.axis.dot(spin) - row.axis.dot(baseSpin);
        } else {
            change = row.linear.dot(velocity - baseVelocity) + row.angular.dot(spin) - row.baseAngular.dot(baseSpin);
        }
        // The running total is clamped, not the share of this pass, so a later pass may take back
        // what an earlier one gave. If a stop holds 3 and a pass wants 5 less, the total becomes 0
        // and -3 is applied.
        const float wanted = row.impulse + (row.wantedChange - change - row.softness * row.impulse) * row.mass;
        const float impulse = std::clamp(wanted, row.minImpulse, row.maxImpulse);
        Apply(row, impulse - row.impulse);
        row.impulse = impulse;
    }
}

void JointEquations::Solve() {
    if (_pinned) {
        const btVector3& velocity = _body.changes->m_deltaLinearVelocity;
        const btVector3& spin = _body.changes->m_deltaAngularVelocity;
        const btVector3& baseVelocity = _base.changes->m_deltaLinearVelocity;
        const btVector3& baseSpin = _base.changes->m_deltaAngularVelocity;
        const btVector3 change = velocity + spin.cross(_body.lever) - baseVelocity - baseSpin.cross(_base.lever);
        ApplyAtPin(_pinMass * (_pinWantedChange - change));
    }
    SolveRows(_rows->turns, _firstTurn, _endTurn);
    SolveRows(_rows->moves, _firstMove, _endMove);
}

void JointEquations::Finish(float step) {
    btVector3 push = _pinImpulse;
    btVector3 twist(0, 0, 0);
    _joint->impulses.fill(0);
    for (uint32_t i = _firstTurn; i < _endTurn; ++i) {
        const TurnRow& row = _rows->turns[i];
        _joint->impulses[row.slot] = row.impulse;
        // Each turning row brought its own pin reaction, so the whole push is the pin's impulse
        // plus these. Only the pin's part is stored in pinImpulse, or WarmStart would apply the
        // reactions twice.
        push += row.push * row.impulse;
        twist += row.axis * row.impulse;
    }
    for (uint32_t i = _firstMove; i < _endMove; ++i) {
        const MoveRow& row = _rows->moves[i];
        _joint->impulses[row.slot] = row.impulse;
        push += row.push * row.impulse;
    }
    _joint->pinImpulse = _pinImpulse;
    _joint->force += push / step;
    _joint->torque += twist / step;

    // An infinite or NaN impulse must not become the starting point of the next substep.
    if (!std::isfinite(push.length2() + twist.length2())) {
        _joint->impulses.fill(0);
        _joint->pinImpulse.setZero();
    }
}

}  // namespace zentrox
