#pragma once

#include "framework/math/math.h"

namespace zentrox {

/// Small operations on the engine's types. They are called without the prefix.
inline namespace OstrelExtension {

/// These work axis by axis, and do not test for a zero divisor.
constexpr Vector2 Mul(Vector2 a, Vector2 b) { return Scale(a, b); }
constexpr Vector3 Mul(Vector3 a, Vector3 b) { return Scale(a, b); }
constexpr Vector2 Div(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector3 Div(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
constexpr Vector3 Div(Vector3 v, float divisor) { return v / divisor; }

constexpr Vector2 XY(Vector3 v) { return {v.x, v.y}; }
constexpr Vector2 YZ(Vector3 v) { return {v.y, v.z}; }
constexpr Vector2 ZY(Vector3 v) { return {v.z, v.y}; }
constexpr Vector3 XYZ(Vector4 v) { return {v.x, v.y, v.z}; }
constexpr Vector3 ToVec2(Vector3 v) { return {v.x, v.y, 0}; }
constexpr Vector3 XZVector(Vector3 v) { return {v.x, 0, v.z}; }
constexpr Vector3 SwapZX(Vector3 v) { return {v.z, v.y, v.x}; }
/// Scales that keep one axis.
constexpr Vector3 X(Vector3 v) { return {v.x, 1, 1}; }
constexpr Vector3 Z(Vector3 v) { return {1, 1, v.z}; }

inline Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
inline Vector3 AbsXY(Vector3 v) { return {std::abs(v.x), std::abs(v.y), v.z}; }
inline Vector3 AbsYZ(Vector3 v) { return {v.x, std::abs(v.y), std::abs(v.z)}; }
constexpr Vector3 Sign(Vector3 v) { return {zentrox::Sign(v.x), zentrox::Sign(v.y), zentrox::Sign(v.z)}; }
/// The sign of the longer horizontal axis, on all three.
inline Vector3 MagjorSignZX(Vector3 v) { return Vector3::one * zentrox::Sign(Math::GetMajor(v.x, v.z)); }

constexpr Vector3 Clamp(Vector3 v, Vector3 min, Vector3 max) {
    return {zentrox::Clamp(v.x, min.x, max.x), zentrox::Clamp(v.y, min.y, max.y), zentrox::Clamp(v.z, min.z, max.z)};
}

constexpr Vector3 Clamp(Vector3 v, float min, float max) { return Clamp(v, Vector3::one * min, Vector3::one * max); }
constexpr Vector3 Clamp01(Vector3 v) { return Clamp(v, 0, 1); }
constexpr Vector3 Clamp1_1(Vector3 v) { return Clamp(v, -1, 1); }

/// Curves that keep each axis's sign.
inline Vector3 SignedSquare(Vector3 v) { return Mul(v, Abs(v)); }
inline Vector3 AbsPower(Vector3 v, float power) {
    return {Math::PowerAbs(v.x, power), Math::PowerAbs(v.y, power), Math::PowerAbs(v.z, power)};
}

/// Shortens a vector that is longer than `magnitude`.
inline Vector3 NormalizeIfGt(Vector3 v, float magnitude) { return ClampMagnitude(v, magnitude); }
/// Unlike `normalized`, these give even the shortest vector its direction.
inline Vector3 SafeNormalize(Vector3 v) { return v.sqrMagnitude() > 0 ? v / v.magnitude() : v; }
inline Vector2 NormalizedSafe(Vector2 v) { return v.sqrMagnitude() > 0 ? v / v.magnitude() : v; }

/// These three compare with sign.
constexpr float majorLength(Vector3 v) { return std::max({v.x, v.y, v.z}); }
constexpr float minorLength(Vector3 v) { return std::min({v.x, v.y, v.z}); }
constexpr float majorXZ(Vector3 v) { return std::max(v.x, v.z); }

/// Keeps the axis furthest from zero; a tie goes to the later one.
inline Vector3 majorVector(Vector3 v) {
    const Vector3 size = Abs(v);
    if (size.x > size.y && size.x > size.z) {
        return {v.x, 0, 0};
    }
    return size.y > size.z ? Vector3{0, v.y, 0} : Vector3{0, 0, v.z};
}

constexpr float Volume(Vector3 v) { return v.x * v.y * v.z; }
/// The squared horizontal length.
constexpr float sqrZX(Vector3 v) { return v.x * v.x + v.z * v.z; }

inline bool Approximately(Vector3 a, Vector3 b) {
    return zentrox::Approximately(a.x, b.x) && zentrox::Approximately(a.y, b.y) && zentrox::Approximately(a.z, b.z);
}

constexpr bool IsZero(Vector2 v) { return v == Vector2::zero; }
constexpr bool IsZero(Vector3 v) { return v == Vector3::zero; }
constexpr bool IsNonZero(Vector3 v) { return !IsZero(v); }
constexpr bool IsZeroXY(Vector3 v) { return IsZero(XY(v)); }
inline bool IsValid(Vector3 v) { return IsFinite(v); }
inline bool CheckNaN(Vector3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
/// No axis is further from zero than `range`.
inline bool CheckRange(Vector3 v, float range) {
    return std::abs(v.x) <= range && std::abs(v.y) <= range && std::abs(v.z) <= range;
}
/// Within a hundredth on every axis.
inline bool IsOne(Vector3 v) { return CheckRange(v - Vector3::one, 0.01f); }

/// Into -180..180.
inline float AngleNormalize(float angle) { return Math::NormalizeAngle(angle); }

inline Vector3 NormalizedAngles(Vector3 angles) {
    Math::AngleNormalizeVector(angles);
    return angles;
}

/// The mirror image across the plane x = 0.
constexpr Quaternion MirroredX(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }
constexpr Vector3 MirroredAnglesX(Vector3 angles) { return {angles.x, -angles.y, -angles.z}; }

/// These take the ray as a line that also runs on behind its origin.
inline Vector3 NearestPoint(const Ray& ray, Vector3 point) {
    return ray.PointAt(Dot(ray.direction.normalized(), point - ray.origin));
}
inline float Distance(const Ray& ray, Vector3 point) {
    return Cross(ray.direction.normalized(), point - ray.origin).magnitude();
}

/// Divides by the scales.
constexpr Rect Scale(Rect rect, float scaleX, float scaleY) {
    return {rect.x / scaleX, rect.y / scaleY, rect.width / scaleX, rect.height / scaleY};
}

}  // namespace OstrelExtension

}  // namespace zentrox
