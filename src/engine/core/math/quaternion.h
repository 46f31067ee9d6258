#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

/// A rotation. Angles are degrees; `a * b` applies b first.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quaternion identity;

    /// Turns about z, then x, then y.
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The shortest turn from one direction to another; half a turn for opposites.
    static Quaternion FromTo(Vector3 from, Vector3 to);
    /// Points z along `forward` with y as near `up` as can be; no turn for a zero `forward`.
    static Quaternion Look(Vector3 forward, Vector3 up = Vector3::up);

    /// Each from 0 to 360.
    Vector3 eulerAngles() const;
    /// The angle runs from 0 to 360.
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    Quaternion normalized() const;
    constexpr Quaternion inverse() const { return {-x, -y, -z, w}; }

    constexpr Quaternion operator*(Quaternion other) const {
        return {w * other.x + x * other.w + y * other.z - z * other.y,
                w * other.y + y * other.w + z * other.x - x * other.z,
                w * other.z + z * other.w + x * other.y - y * other.x,
                w * other.w - x * other.x - y * other.y - z * other.z};
    }

    constexpr Vector3 operator*(Vector3 vector) const {
        const Vector3 axis{x, y, z};
        const Vector3 twist = Cross(axis, vector) * 2;
        return vector + twist * w + Cross(axis, twist);
    }

    constexpr Quaternion& operator*=(Quaternion other) { return *this = *this * other; }
    constexpr bool operator==(const Quaternion&) const = default;
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

inline bool IsFinite(Quaternion q) { return IsFinite(Vector3{q.x, q.y, q.z}) && std::isfinite(q.w); }

/// Degrees, from 0 to 180.
float Angle(Quaternion a, Quaternion b);

/// These all take the short way round.
Quaternion Lerp(Quaternion from, Quaternion to, float t);
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

}  // namespace zentrox
