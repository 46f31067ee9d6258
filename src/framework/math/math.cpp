/*
 * Scalar, angle and vector helpers that keep no state, though some read the physics gravity, the
 * frame time or the random stream. The degree, radian and cycle reductions all go through Wrap.
 * CalcThrowAngle is the one that can fail, so test its result before using the angle.
 */
#include "framework/math/math.h"

#include "engine/core/math/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"

namespace zentrox::Math {
namespace {

/// What stepping by `period` towards zero would leave once the value lies within `bound`, without taking the steps.
float Wrap(float value, float period, float bound) {
    if (std::abs(value) <= bound) {
        return value;
    }
    // With period 360 and bound 180, 190 drops to -170, and -190 gives 170 once the sign is
    // applied.
    float rest = std::fmod(std::abs(value), period);
    if (rest > bound) {
        rest -= period;
    } else if (rest + period <= bound) {
        // Cycle gets here on exact multiples: 20 over a length of 10 leaves 0 and returns 10,
        // where stepping would stop.
        rest += period;
    }
    return Sign(value) * rest;
}

}  // namespace

float NormalizeAngle(float angle) { return Wrap(angle, 360, 180); }

void AngleNormalizeVector(Vector3& angles) {
    angles = {NormalizeAngle(angles.x), NormalizeAngle(angles.y), NormalizeAngle(angles.z)};
}

float RadCycle(float radians) { return Wrap(radians, 2 * kPi, kPi); }

float Cycle(float x, float length) { return Wrap(x, length, length); }

float Mod(float x, float y) { return x - std::floor(x / y) * y; }

float AngleRangeClamp(float angle, float range, float baseAngle) {
    // Normalising the difference lets the clamp work across the half turn: 200 around 170 with
    // range 20 gives 30, then 20, then 190, returned as -170.
    return NormalizeAngle(Clamp(NormalizeAngle(angle - baseAngle), -range, range) + baseAngle);
}

float LimitAngleRotation(Quaternion& rotation, float limit, float multiply) {
    float angle = 0;
    Vector3 axis;
    rotation.ToAngleAxis(angle, axis);
    // Normalised before scaling, so that 350 degrees halves to -5 and not to 175.
    angle = Clamp(NormalizeAngle(angle) * multiply, -limit, limit);
    rotation = Quaternion::AngleAxis(angle, axis);
    return angle;
}

void LimitAngleRotation(Quaternion& rotation, Vector3 max, Vector3 min) {
    const Vector3 angles = rotation.eulerAngles();
    rotation =
        Quaternion::Euler(Clamp(angles.x, min.x, max.x), Clamp(angles.y, min.y, max.y), Clamp(angles.z, min.z, max.z));
}

bool CalcThrowAngle(float& angX, float speed, float distance, float heightOffset, float gravityMul) {
    // Twice the height that a level shot would lose on the way.
    const float drop = -Square(distance) * Physics::gravity().y * gravityMul / Square(speed);
    if (Approximately(drop, 0)) {
        angX = distance == 0 && heightOffset == 0 ? 0 : Rad2Ang(std::atan(heightOffset / distance));
        return true;
    }

    // The height equation is quadratic in the tangent of the elevation, and its smaller root is
    // the flatter shot. Speed 10, gravity 10 and distance 5 on the level give drop 2.5,
    // discriminant 18.75 and 15 degrees.
    const float discriminant = Square(distance) - drop * (2 * heightOffset + drop);
    // The negated test also turns NaN away.
    if (!(discriminant > 0)) {
        return false;
    }
    const float angle = Rad2Ang(std::atan((distance - std::sqrt(discriminant)) / drop));
    angX = std::isnan(angle) ? 0 : angle;
    return true;
}

float Gaussian(float mu, float sigma) {
    // A draw of exactly zero has no logarithm.
    const float radius = std::sqrt(-2 * std::log(std::max(Random().Value(), std::numeric_limits<float>::min())));
    return radius * std::sin(2 * kPi * Random().Value()) * sigma + mu;
}

float Mag2DB(float mag) {
    constexpr float kSilence = -96;
    constexpr float kLoudest = 20;
    return mag > 0 ? Clamp(20 * std::log10(mag), kSilence, kLoudest) : kSilence;
}

// A factor of 0.5 becomes 1 - 0.5 * 0.5 = 0.75 over a thirtieth of a second. Above 1 the base
// turns negative, and a fractional power of it is NaN.
float DeltaT(float t) { return 1 - std::pow(1 - t, Time::delta() * Time::kFramesPerSecond); }

float ThresouldCutoffValue(float value, float threshold) {
    // With threshold 0.2, 0.6 gives 0.5 and 1 stays 1. The threshold must stay below 1.
    return std::abs(value) < threshold ? 0 : Sign(value) * (std::abs(value) - threshold) / (1 - threshold);
}

Vector3 VectorClamp(Vector3 position, Vector3 center, float range) {
    return Distance(position, center) <= range ? position : center + (position - center).normalized() * range;
}

Vector3 Lerp3(Vector3 a, Vector3 b, Vector3 ratio) {
    return {Lerp(a.x, b.x, ratio.x), Lerp(a.y, b.y, ratio.y), Lerp(a.z, b.z, ratio.z)};
}

Vector3 VectorSlerp(Vector3 from, Vector3 to, float ratio) {
    return Slerp(Quaternion::identity, Quaternion::FromTo(from, to), ratio) * from;
}

float GetDistanceSQ(Vector3 position, const Ray& ray, float length) {
    const float along = Clamp(Dot(ray.direction.normalized(), position - ray.origin), 0, length);
    return (position - ray.PointAt(along)).sqrMagnitude();
}

}  // namespace zentrox::Math
