/*
 * Builds rotations from angles, axes and directions, reads them back, and blends between them. The
 * work rests on unit quaternions, since `inverse` only negates x, y and z, and so the builders and
 * `Blend` return unit length. A quaternion and its negation are the same turn, which is why the
 * blends look at the sign of the dot product.
 */
#include "engine/core/math/quaternion.h"

namespace zentrox {
namespace {

// The weights need not add up to 1, because the result is normalized. This lets `SlerpUnclamped`
// leave out the usual division by the sine of the arc.
Quaternion Blend(Quaternion a, float weightA, Quaternion b, float weightB) {
    return Quaternion{a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                      a.w * weightA + b.w * weightB}
        .normalized();
}

/// Works from the largest component, so that nothing small is divided by.
Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward) {
    // The axes must be unit length and at right angles. Each branch yields the quaternion times
    // four times its largest component, and normalizing removes that factor: unturned axes have a
    // trace of 3 and give (0, 0, 0, 4), which becomes w = 1.
    const float trace = right.x + up.y + forward.z;
    if (trace > 0) {
        return Quaternion{up.z - forward.y, forward.x - right.z, right.y - up.x, 1 + trace}.normalized();
    }
    if (right.x >= up.y && right.x >= forward.z) {
        return Quaternion{1 + 2 * right.x - trace, right.y + up.x, right.z + forward.x, up.z - forward.y}.normalized();
    }
    if (up.y >= forward.z) {
        return Quaternion{right.y + up.x, 1 + 2 * up.y - trace, up.z + forward.y, forward.x - right.z}.normalized();
    }
    return Quaternion{right.z + forward.x, up.z + forward.y, 1 + 2 * forward.z - trace, right.y - up.x}.normalized();
}

float PositiveDegrees(float radians) {
    // Rounding must not turn an angle of zero into 360.
    constexpr float kNoise = 1e-4f;
    const float degrees = radians * kRadToDeg;
    // -90 becomes 270, but -0.00005 becomes 0.
    return degrees < -kNoise ? degrees + 360 : std::max(degrees, 0.0f);
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
    const Vector3 half = degrees * (kDegToRad / 2);
    const Quaternion pitch{std::sin(half.x), 0, 0, std::cos(half.x)};
    const Quaternion yaw{0, std::sin(half.y), 0, std::cos(half.y)};
    const Quaternion roll{0, 0, std::sin(half.z), std::cos(half.z)};
    return yaw * pitch * roll;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.normalized();
    // Without an axis only the cosine would remain, which is not a unit quaternion.
    if (unit == Vector3::zero) {
        return identity;
    }
    const float half = degrees * (kDegToRad / 2);
    const Vector3 scaled = unit * std::sin(half);
    return {scaled.x, scaled.y, scaled.z, std::cos(half)};
}

Quaternion Quaternion::FromTo(Vector3 from, Vector3 to) {
    const Vector3 start = from.normalized();
    const Vector3 end = to.normalized();
    const Vector3 axis = Cross(start, end);
    const float cosine = Dot(start, end);
    // Sine and 1 + cosine stand in the ratio of the half angle's sine and cosine, so normalizing
    // halves the angle without trigonometry. Near opposite directions both shrink to nothing,
    // hence the other path below.
    if (cosine >= 0) {
        return Quaternion{axis.x, axis.y, axis.z, 1 + cosine}.normalized();
    }
    // Exact opposites have no cross product, and any perpendicular axis serves for the half turn.
    return AngleAxis(Angle(start, end), axis.normalized() == Vector3::zero ? Perpendicular(start) : axis);
}

Quaternion Quaternion::Look(Vector3 forward, Vector3 up) {
    const Vector3 ahead = forward.normalized();
    const Vector3 right = Cross(up.normalized(), ahead).normalized();
    // `forward` runs along `up`, or one of them is zero: no sideways axis exists, so `up` is
    // ignored.
    if (right == Vector3::zero) {
        return FromTo(Vector3::forward, ahead);
    }
    // Up is computed afresh from the other two, as the given one may lean.
    return FromAxes(right, Cross(ahead, right), ahead);
}

Vector3 Quaternion::eulerAngles() const {
    constexpr float kVertical = 1e-4f;
    const Quaternion unit = normalized();
    const Vector3 right = unit * Vector3::right;
    const Vector3 up = unit * Vector3::up;
    const Vector3 forward = unit * Vector3::forward;
    const float level = std::hypot(forward.x, forward.z);
    // `level` is never negative, so pitch stays within 90 degrees of level. `Euler(100, 0, 0)`
    // therefore reads back as about (80, 180, 180), which is the same rotation.
    const float pitch = PositiveDegrees(std::atan2(-forward.y, level));

    // Looking straight up or down, yaw and roll turn about the same axis: call it all yaw.
    if (level < kVertical) {
        return {pitch, PositiveDegrees(std::atan2(-right.z, right.x)), 0};
    }
    return {pitch, PositiveDegrees(std::atan2(forward.x, forward.z)), PositiveDegrees(std::atan2(right.y, up.y))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Vector3 scaled{x, y, z};
    const float sine = scaled.magnitude();
    degrees = 2 * std::atan2(sine, w) * kRadToDeg;
    // With no turn any axis would do; a fixed one avoids dividing by zero.
    axis = sine > 0 ? scaled / sine : Vector3::right;
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length == 0 ? identity : Quaternion{x / length, y / length, z / length, w / length};
}

float Angle(Quaternion a, Quaternion b) {
    const Quaternion turn = a.inverse() * b;
    // The absolute w picks the shorter of the two ways round, which keeps the result within 180,
    // unlike `ToAngleAxis`.
    return 2 * std::atan2(Vector3{turn.x, turn.y, turn.z}.magnitude(), std::abs(turn.w)) * kRadToDeg;
}

Quaternion Lerp(Quaternion from, Quaternion to, float t) {
    t = Clamp01(t);
    return Blend(from, 1 - t, to, t * Sign(Dot(from, to)));
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) { return SlerpUnclamped(from, to, Clamp01(t)); }

Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t) {
    constexpr float kNearlyEqual = 0.9995f;
    const float cosine = Dot(from, to);
    // Here the arc is under about 1.8 degrees and a straight blend is close enough. At an arc of
    // zero both sine weights would vanish, and `Blend` would return the identity.
    if (std::abs(cosine) > kNearlyEqual) {
        return Blend(from, 1 - t, to, t * Sign(cosine));
    }
    const float arc = std::acos(std::abs(cosine));
    return Blend(from, std::sin((1 - t) * arc), to, std::sin(t * arc) * Sign(cosine));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // With 40 degrees to go and a limit of 10, t is 0.25. Only the upper end is capped, so a
    // negative limit turns away from `to`.
    return angle == 0 ? to : SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace zentrox
