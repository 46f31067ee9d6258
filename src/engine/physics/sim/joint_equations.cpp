#include "engine/physics/sim/joint_equations.h"

#include <algorithm>
#include <cmath>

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

float SafeAsin(float sine) { return std::asin(std::clamp(sine, -1.0f, 1.0f)); }

}  // namespace

JointEquations::Side::Side(const SimBody* body, const btVector3& point, btSolverBody& changes) : changes(&changes) {
    if (body) {
        inverseMass = body->freePosition * body->rigid.getInvMass();
        inverseInertia = body->rigid.getInvInertiaTensorWorld();
        lever = point - body->worldCenter();
        velocity = body->rigid.getLinearVelocity();
        spin = body->rigid.getAngularVelocity();
    }
}

JointEquations::JointEquations(SimJoint& joint, btSolverBody& body, btSolverBody& base, float substep,
                               std::vector<JointRow>& rows)
    : _joint(&joint),
      _body(joint.body, joint.worldAnchor(), body),
      _base(joint.base, joint.isPinned() ? joint.worldBaseAnchor() : joint.worldAnchor(), base),
      _substep(substep),
      _pinned(joint.isPinned()),
      _rows(&rows),
      _firstRow(rows.size()) {
    const btQuaternion frame = joint.body->rotation() * joint.frame.rotation;
    const btQuaternion baseFrame =
        joint.base ? joint.base->rotation() * joint.baseFrame.rotation : joint.baseFrame.rotation;
    const btVector3 gap = joint.worldAnchor() - joint.worldBaseAnchor();

    // Rows solved later win, so drives come before the limits that they may be pushing against.
    if (_pinned) {
        PreparePin(gap);
    }
    AddAngularDrives(frame, baseFrame);
    AddAngularLimits(frame, baseFrame);
    if (!_pinned) {
        AddLinearRows(gap, btMatrix3x3(baseFrame));
    }
    _endRow = rows.size();
}

void JointEquations::PreparePin(const btVector3& gap) {
    const btMatrix3x3 lever = CrossMatrix(_body.lever);
    const btMatrix3x3 baseLever = CrossMatrix(_base.lever);
    btMatrix3x3 response = btMatrix3x3::getIdentity().scaled(_body.inverseMass + _base.inverseMass) -
                           lever * _body.inverseInertia * lever - baseLever * _base.inverseInertia * baseLever;

    // Frozen axes can leave a direction in which nothing responds.
    const float floor = (response[0][0] + response[1][1] + response[2][2]) * 1e-5f + 1e-9f;
    response += btMatrix3x3::getIdentity() * floor;
    _pinMass = response.inverse();

    const float rate = std::min(kPinErrorReduction / _substep, kMaxCorrectionSpeed / (gap.length() + 1e-6f));
    const btVector3 parting =
        _body.velocity + _body.spin.cross(_body.lever) - _base.velocity - _base.spin.cross(_base.lever);
    _pinWantedChange = -gap * rate - parting;
}

void JointEquations::AddLinearRows(const btVector3& gap, const btMatrix3x3& axes) {
    btVector3 limitedOffset(0, 0, 0);
    float radius = 0;
    for (int i = 0; i < 3; ++i) {
        const btVector3 axis = axes.getColumn(i);
        const float offset = gap.dot(axis);
        const SimJoint::Range& range = _joint->linear[i];
        if (range.isLocked()) {
            AddLock(SimJoint::kLinearLow + i, {offset, axis, true});
            continue;
        }
        AddDrive(SimJoint::kLinearDrive + i, {offset - _joint->target.position[i], axis, true},
                 _joint->targetVelocity[i], _joint->linearDrives[i]);
        if (!range.isFree) {
            limitedOffset += axis * offset;
            radius = range.high;
        }
    }

    if (const float distance = limitedOffset.length(); distance > 1e-5f) {
        AddStop(SimJoint::kLinearLimit, {radius - distance, -limitedOffset / distance, true},
                _joint->linearLimitSpring);
    }
}

void JointEquations::AddAngularDrives(const btQuaternion& frame, const btQuaternion& baseFrame) {
    const auto& drives = _joint->angularDrives;
    if (std::ranges::none_of(drives, &JointDrive::isActive)) {
        return;
    }

    const btVector3 error = RotationVector((baseFrame * _joint->target.rotation).inverse() * frame);
    const btMatrix3x3 axes(frame);
    for (int i = 0; i < 3; ++i) {
        if (!_joint->angular[i].isLocked()) {
            AddDrive(SimJoint::kAngularDrive + i, {error[i], axes.getColumn(i)}, _joint->targetSpin[i], drives[i]);
        }
    }
}

void JointEquations::AddAngularLimits(const btQuaternion& frame, const btQuaternion& baseFrame) {
    const auto& [twistRange, yRange, zRange] = _joint->angular;
    if (twistRange.isFree && yRange.isFree && zRange.isFree) {
        return;
    }

    btQuaternion relative = baseFrame.inverse() * frame;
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
        const btVector3 axis = (baseX + x) / std::max(1 + baseX.dot(x), 0.1f);
        AddRange(0, {middle + btNormalizeAngle(twist - middle), axis}, _joint->twistLimitSpring);
    }

    const auto isLimited = [](const SimJoint::Range& range) { return !range.isFree && !range.isLocked(); };
    if (isLimited(yRange) && isLimited(zRange)) {
        AddSwingCone(relative * btQuaternion({1, 0, 0}, -twist), baseFrame);
        return;
    }

    // Beside a locked swing the other is a plain hinge and can go all the way round.
    const LimitSpring& spring = _joint->swingLimitSpring;
    if (isLimited(yRange) && zRange.isLocked()) {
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

void JointEquations::AddSwingCone(const btQuaternion& swing, const btQuaternion& baseFrame) {
    const btVector3 angles = RotationVector(swing);
    const btVector3 inverseLimits(0, 1 / _joint->angular[1].high, 1 / _joint->angular[2].high);
    const float share = (angles * inverseLimits).length();
    if (share < 1e-3f) {
        return;
    }

    const btVector3 outward = (angles * inverseLimits * inverseLimits).normalized();
    const btQuaternion halfSwing = (swing + btQuaternion::getIdentity()).normalized();
    const float room = angles.dot(outward) * (1 - share) / share;
    AddStop(SimJoint::kAngularHigh + 1, {room, -quatRotate(baseFrame * halfSwing, outward)}, _joint->swingLimitSpring);
}

void JointEquations::AddRange(int axis, const Measure& measure, const LimitSpring& spring) {
    const SimJoint::Range& range = _joint->angular[axis];
    if (range.isLocked()) {
        AddLock(SimJoint::kAngularLow + axis, {measure.value - range.low, measure.axis});
        return;
    }
    AddStop(SimJoint::kAngularLow + axis, {measure.value - range.low, measure.axis}, spring);
    AddStop(SimJoint::kAngularHigh + axis, {range.high - measure.value, -measure.axis}, spring);
}

void JointEquations::AddLock(int slot, const Measure& measure) {
    const float fastest = measure.isLinear ? kMaxCorrectionSpeed : kMaxCorrectionSpin;
    const float speed = std::clamp(-measure.value * kErrorReduction / _substep, -fastest, fastest);
    AddRow(slot, measure, speed, 0, -kUnlimitedForce, kUnlimitedForce);
}

void JointEquations::AddStop(int slot, const Measure& measure, const LimitSpring& spring) {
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
        AddRow(slot, measure, -measure.value / _substep, 0, 0, kUnlimitedForce);
    }
}

void JointEquations::AddDrive(int slot, const Measure& measure, float targetSpeed, const JointDrive& drive) {
    if (!drive.isActive()) {
        return;
    }

    // The spring's force is taken at the end of the substep, which no stiffness can make overshoot.
    const float stiffness = _substep * drive.spring + drive.damper;
    const float speed = targetSpeed * (drive.damper / stiffness) - measure.value * (drive.spring / stiffness);
    const float maxImpulse = drive.maxForce * _substep;
    AddRow(slot, measure, speed, 1 / (_substep * stiffness), -maxImpulse, maxImpulse);
}

void JointEquations::AddRow(int slot, const Measure& measure, float speed, float softness, float minImpulse,
                            float maxImpulse) {
    JointRow row;
    row.linear = measure.isLinear ? measure.axis : btVector3(0, 0, 0);
    row.angular = measure.isLinear ? _body.lever.cross(measure.axis) : measure.axis;
    row.baseAngular = measure.isLinear ? _base.lever.cross(measure.axis) : measure.axis;
    row.push = row.linear;
    row.spin = _body.inverseInertia * row.angular;
    row.baseSpin = -(_base.inverseInertia * row.baseAngular);
    if (_pinned) {
        row.push = _pinMass * (row.baseSpin.cross(_base.lever) - row.spin.cross(_body.lever));
        row.spin += _body.inverseInertia * _body.lever.cross(row.push);
        row.baseSpin -= _base.inverseInertia * _base.lever.cross(row.push);
    }

    const float response = row.linear.dot(row.push * (_body.inverseMass + _base.inverseMass)) +
                           row.angular.dot(row.spin) - row.baseAngular.dot(row.baseSpin);
    if (!(response > 1e-12f)) {
        return;
    }

    const float current =
        row.linear.dot(_body.velocity - _base.velocity) + row.angular.dot(_body.spin) - row.baseAngular.dot(_base.spin);
    row.wantedChange = speed - current;
    row.softness = softness;
    row.mass = 1 / (response + softness);
    row.minImpulse = minImpulse;
    row.maxImpulse = maxImpulse;
    row.impulse = std::clamp(_joint->impulses[slot] * kWarmStart, minImpulse, maxImpulse);
    row.slot = slot;
    _rows->push_back(row);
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

void JointEquations::WarmStart() {
    if (_pinned) {
        ApplyAtPin(_joint->pinImpulse * kWarmStart);
    }
    for (size_t i = _firstRow; i < _endRow; ++i) {
        Apply((*_rows)[i], (*_rows)[i].impulse);
    }
}

void JointEquations::Solve() {
    const btVector3& velocity = _body.changes->m_deltaLinearVelocity;
    const btVector3& spin = _body.changes->m_deltaAngularVelocity;
    const btVector3& baseVelocity = _base.changes->m_deltaLinearVelocity;
    const btVector3& baseSpin = _base.changes->m_deltaAngularVelocity;

    if (_pinned) {
        const btVector3 change = velocity + spin.cross(_body.lever) - baseVelocity - baseSpin.cross(_base.lever);
        ApplyAtPin(_pinMass * (_pinWantedChange - change));
    }
    for (size_t i = _firstRow; i < _endRow; ++i) {
        JointRow& row = (*_rows)[i];
        const float change =
            row.linear.dot(velocity - baseVelocity) + row.angular.dot(spin) - row.baseAngular.dot(baseSpin);
        const float wanted = row.impulse + (row.wantedChange - change - row.softness * row.impulse) * row.mass;
        const float impulse = std::clamp(wanted, row.minImpulse, row.maxImpulse);
        Apply(row, impulse - row.impulse);
        row.impulse = impulse;
    }
}

void JointEquations::Finish(float step) {
    btVector3 push = _pinImpulse;
    btVector3 twist(0, 0, 0);
    _joint->impulses.fill(0);
    for (size_t i = _firstRow; i < _endRow; ++i) {
        const JointRow& row = (*_rows)[i];
        _joint->impulses[row.slot] = row.impulse;
        push += row.push * row.impulse;
        if (row.slot >= SimJoint::kAngularLow) {
            twist += row.angular * row.impulse;
        }
    }
    _joint->pinImpulse = _pinImpulse;
    _joint->force += push / step;
    _joint->torque += twist / step;

    if (!std::isfinite(push.length2() + twist.length2())) {
        _joint->impulses.fill(0);
        _joint->pinImpulse.setZero();
    }
}

}  // namespace zentrox
