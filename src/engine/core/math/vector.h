/*
 * Small float vectors with their arithmetic, products, blends and geometric queries. The short
 * operations are defined here, while the longer ones from ClampMagnitude down to RotateTowards are
 * only declared. Compound assignments go through the plain operators and Lerp through
 * LerpUnclamped, so a change to the underlying formula reaches both forms. Vectors are passed and
 * returned as plain values, and no operation here touches shared state.
 */
#pragma once

#include "engine/core/math/scalar.h"

namespace zentrox {

/// Vectors shorter than this normalise to zero.
inline constexpr float kShortestDirection = 1e-5f;

struct Vector2 {
    float x = 0;
    float y = 0;

    // Only declared inside the class, because a constexpr object of a type that is still
    // incomplete cannot be defined there; the values follow after the closing brace.
    static const Vector2 zero, one;

    // Needs no square root, so it is constexpr and cheaper for comparing lengths. Compare it with
    // a squared limit: (3, 4) gives 25 where magnitude gives 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // (3, 4) becomes (0.6, 0.8). A NaN length fails the comparison and so gives zero as well. So
    // does a finite vector with a component beyond about 1.8e19: its square overflows, and
    // dividing by the infinite length leaves zero.
    Vector2 normalized() const { return magnitude() > kShortestDirection ? *this / magnitude() : Vector2{}; }

    // There is no range check: any axis other than 0 selects y.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vector2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(float factor) { return *this = *this * factor; }
    // The divisor is a copy, so dividing a vector by its own x is sound: (2, 4) /= x gives (1, 2),
    // not a y divided by the new x.
    constexpr Vector2& operator/=(float divisor) { return *this = *this / divisor; }
    // Exact comparison without a tolerance: results that differ by rounding are unequal, and a
    // vector holding NaN does not equal itself.
    constexpr bool operator==(const Vector2&) const = default;
};

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};

/// Space is left-handed: x right, y up, z forward.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 zero, one, right, left, up, down, forward, back;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const { return magnitude() > kShortestDirection ? *this / magnitude() : Vector3{}; }

    // Axis 0 is x and 1 is y; every other value falls through to z.
    constexpr float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vector3 operator-(Vector3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    // Zero is not guarded against: at run time the components turn infinite or NaN, which IsFinite
    // can detect.
    constexpr Vector3 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
    constexpr Vector3& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector3& operator/=(float divisor) { return *this = *this / divisor; }
    constexpr bool operator==(const Vector3&) const = default;
};

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::right{1, 0, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};

// Carries four components and compares them exactly; the arithmetic and products in this header do
// not cover it.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr bool operator==(const Vector4&) const = default;
};

constexpr Vector2 operator*(float factor, Vector2 vector) { return vector * factor; }
constexpr Vector3 operator*(float factor, Vector3 vector) { return vector * factor; }

constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
// Zero for vectors at right angles, and the cosine of the angle between unit vectors.
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The order of the operands matters, since swapping them negates the result: right with up gives
// forward, up with right gives back. Parallel vectors give zero.
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// The product, axis by axis.
constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Works axis by axis, so the result may be neither argument: (1, 5, 0) and (2, 3, 4) give (1, 3,
// 0).
constexpr Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
constexpr Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// A t outside 0 to 1 runs past the ends: from 0 to 10, a t of 1.5 gives 15. At t = 1 rounding can
// leave the result slightly off `to`, so do not test for arrival with ==.
constexpr Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t) { return from + (to - from) * t; }
constexpr Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t) { return from + (to - from) * t; }
constexpr Vector2 Lerp(Vector2 from, Vector2 to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
constexpr Vector3 Lerp(Vector3 from, Vector3 to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }

inline float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
inline float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector2 ClampMagnitude(Vector2 vector, float maxLength);
Vector3 ClampMagnitude(Vector3 vector, float maxLength);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);

/// The part of `vector` along `direction`, which need not be a unit vector.
Vector3 Project(Vector3 vector, Vector3 direction);
Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal);
Vector3 Reflect(Vector3 direction, Vector3 normal);

/// Some unit vector at a right angle to `direction`.
Vector3 Perpendicular(Vector3 direction);

/// Degrees, from 0 to 180; 0 when either vector is zero.
float Angle(Vector2 from, Vector2 to);
float Angle(Vector3 from, Vector3 to);

/// Degrees, positive from x towards y.
float SignedAngle(Vector2 from, Vector2 to);
/// Degrees, positive when the turn is clockwise seen from the tip of `axis`.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

/// Turns the direction and blends the length.
Vector3 Slerp(Vector3 from, Vector3 to, float t);
Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxLengthChange);

}  // namespace zentrox
