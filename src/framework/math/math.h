#pragma once

#include <cstdint>

#include "engine/core/math/geometry.h"
#include "engine/core/math/quaternion.h"

namespace zentrox::Math {

// The maths that the game's rules share. Angles are degrees unless a name says radians.

inline constexpr float sqrt2 = 1.4142135f;
inline constexpr float sqrt2Half = 0.70710677f;
inline constexpr float divSqrt2 = sqrt2Half;
inline constexpr Rect OneRect{0, 0, 1, 1};
inline constexpr Vector3 halfVector3{0.5f, 0.5f, 0.5f};
inline constexpr Vector3 halfXYVector3{0.5f, 0.5f, 0};

constexpr uint32_t Max(uint32_t a, uint32_t b) { return std::max(a, b); }
constexpr uint32_t Min(uint32_t a, uint32_t b) { return std::min(a, b); }
constexpr float Rad2Ang(float rad) { return rad * kRadToDeg; }
constexpr float Ang2Rad(float degrees) { return degrees * kDegToRad; }

/// Into -180..180. An odd half turn keeps its sign.
float NormalizeAngle(float angle);
void AngleNormalizeVector(Vector3& angles);
/// Into -pi..pi.
float RadCycle(float radians);
/// Reduces `x` by whole lengths until it lies in -length..length.
float Cycle(float x, float length);
/// The remainder that has the sign of `y`.
float Mod(float x, float y);

/// Keeps an angle within `range` to either side of `baseAngle`.
float AngleRangeClamp(float angle, float range, float baseAngle);
/// Multiplies a rotation's angle and keeps it within `limit`. Returns the new angle.
float LimitAngleRotation(Quaternion& rotation, float limit, float multiply);
/// Clamps each Euler angle, taken from 0 to 360.
void LimitAngleRotation(Quaternion& rotation, Vector3 max, Vector3 min);

/// The flatter elevation that takes a projectile `distance` along the ground and `heightOffset` up, under the world's
/// gravity times `gravityMul`. False, with `angX` untouched, when the point is out of reach.
bool CalcThrowAngle(float& angX, float speed, float distance, float heightOffset, float gravityMul);

/// A normally distributed random number.
float Gaussian(float mu, float sigma);
/// A volume ratio as decibels, from -96 to 20.
float Mag2DB(float mag);
/// Turns a blend factor meant for a sixtieth of a second into one for the present frame or step.
float DeltaT(float t);

/// Moves `x` towards `y` by at most `limit`.
inline float Smooth(float x, float y, float limit) { return MoveTowards(x, y, limit); }
inline Vector3 SmoothVector(Vector3 x, Vector3 y, float limit) { return MoveTowards(x, y, limit); }
inline float ToZero(float value, float add) { return MoveTowards(value, 0.0f, add); }
/// Rises by at most `delta`, and falls at once.
constexpr float SmoothGt(float current, float target, float delta) { return std::min(target, current + delta); }

/// Whichever is further from zero. On a tie the first answers `x` and the second `y`.
inline float SlelectMajour(float x, float y) { return std::abs(y) > std::abs(x) ? y : x; }
inline float GetMajor(float x, float y) { return SlelectMajour(y, x); }

constexpr float CenterScale(float value, float center, float scale) { return (value - center) * scale + center; }
/// A power that keeps the sign.
inline float PowerAbs(float value, float power) { return Sign(value) * std::pow(std::abs(value), power); }
/// A dead zone that leaves larger values as they are.
inline float Thresould(float value, float threshold) { return std::abs(value) > threshold ? value : 0; }
/// A dead zone that stretches the rest to the full range.
float ThresouldCutoffValue(float value, float threshold);

/// Keeps a point within `range` of `center`.
Vector3 VectorClamp(Vector3 position, Vector3 center, float range);
/// A blend with a ratio for each axis.
Vector3 Lerp3(Vector3 a, Vector3 b, Vector3 ratio);
/// Turns `from` part of the way towards `to`, and keeps its length.
Vector3 VectorSlerp(Vector3 from, Vector3 to, float ratio);
/// The squared distance to the first `length` units of a ray.
float GetDistanceSQ(Vector3 position, const Ray& ray, float length);

constexpr void CalcLocalPos(Vector3& position, Quaternion rotation, Vector3 center) {
    position = rotation.inverse() * (position - center);
}
constexpr void CalcWorldPos(Vector3& position, Quaternion rotation, Vector3 center) {
    position = center + rotation * position;
}
/// Takes away the part that lies along a unit vector.
constexpr void EraseVector(Vector3& vector, Vector3 eraseUnit) { vector -= eraseUnit * Dot(vector, eraseUnit); }

}  // namespace zentrox::Math
