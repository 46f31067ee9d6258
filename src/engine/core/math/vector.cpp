/*
 * Implements the vector operations that limit, project, measure and turn. The turning functions
 * treat direction and length apart: `TurnedTowards` rotates a unit vector with a quaternion, and
 * its callers then multiply by the length they want. Vectors too short to have a direction are
 * moved in a straight line instead.
 */
#include "engine/core/math/vector.h"

#include "engine/core/math/quaternion.h"

namespace zentrox {
namespace {

template <class Vector>
Vector Shortened(Vector vector, float maxLength) {
    return vector.sqrMagnitude() > Square(maxLength) ? vector.normalized() * maxLength : vector;
}

template <class Vector>
Vector Approached(Vector current, Vector target, float maxDistance) {
    const float distance = Distance(current, target);
    // The zero test matters for a negative `maxDistance`, which moves away from the target and
    // would otherwise divide by zero here.
    if (distance == 0 || distance <= maxDistance) {
        return target;
    }
    return current + (target - current) / distance * maxDistance;
}

Vector3 TurnedTowards(Vector3 from, Vector3 to, float degrees) {
    // Parallel vectors give no axis. For opposite ones any perpendicular will do, and for equal
    // directions the angle is zero anyway.
    const Vector3 axis = Cross(from.normalized(), to.normalized()).normalized();
    return Quaternion::AngleAxis(degrees, axis == Vector3::zero ? Perpendicular(from) : axis) * from.normalized();
}

bool HasDirection(Vector3 vector) { return vector.magnitude() > kShortestDirection; }

}  // namespace

Vector2 ClampMagnitude(Vector2 vector, float maxLength) { return Shortened(vector, maxLength); }
Vector3 ClampMagnitude(Vector3 vector, float maxLength) { return Shortened(vector, maxLength); }

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return Approached(current, target, maxDistance);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    return Approached(current, target, maxDistance);
}

Vector3 Project(Vector3 vector, Vector3 direction) {
    const Vector3 unit = direction.normalized();
    return unit * Dot(vector, unit);
}

Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal) { return vector - Project(vector, normal); }

// `normal` must have unit length, as it enters the product twice. (1, -1, 0) off (0, 1, 0) gives
// (1, 1, 0).
Vector3 Reflect(Vector3 direction, Vector3 normal) { return direction - normal * (2 * Dot(direction, normal)); }

Vector3 Perpendicular(Vector3 direction) {
    const Vector3 unit = direction.normalized();
    // Crossing with an axis nearly parallel to `unit` would leave almost nothing to normalize, so
    // directions close to x use up instead.
    const Vector3 across = Cross(unit, std::abs(unit.x) < 0.9f ? Vector3::right : Vector3::up).normalized();
    return across == Vector3::zero ? Vector3::up : across;
}

float Angle(Vector2 from, Vector2 to) { return Angle(Vector3{from.x, from.y, 0}, Vector3{to.x, to.y, 0}); }

float Angle(Vector3 from, Vector3 to) {
    if (from == Vector3::zero || to == Vector3::zero) {
        return 0;
    }
    // Needs no unit vectors, and stays precise near 0 and 180 degrees, where an arccosine does
    // not.
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * kRadToDeg;
}

// Counterclockwise is positive: (1, 0) to (0, 1) is +90. Opposites give +180, since `Sign` takes
// zero as positive.
float SignedAngle(Vector2 from, Vector2 to) { return Angle(from, to) * Sign(from.x * to.y - from.y * to.x); }

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) { return Angle(from, to) * Sign(Dot(axis, Cross(from, to))); }

Vector3 Slerp(Vector3 from, Vector3 to, float t) {
    if (!HasDirection(from) || !HasDirection(to)) {
        return Lerp(from, to, t);
    }
    // From (2, 0, 0) to (0, 4, 0) at 0.5 this turns 45 degrees and has length 3, where a plain
    // `Lerp` would cut the corner.
    return TurnedTowards(from, to, Angle(from, to) * Clamp01(t)) * Lerp(from.magnitude(), to.magnitude(), t);
}

Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxLengthChange) {
    if (!HasDirection(current) || !HasDirection(target)) {
        return MoveTowards(current, target, maxLengthChange);
    }
    // Capped at the angle left, so it never overshoots: with 90 degrees to go, 0.5 radians turns
    // about 28.6.
    const float degrees = std::min(Angle(current, target), maxRadians * kRadToDeg);
    const float length = MoveTowards(current.magnitude(), target.magnitude(), maxLengthChange);
    return TurnedTowards(current, target, degrees) * length;
}

}  // namespace zentrox
