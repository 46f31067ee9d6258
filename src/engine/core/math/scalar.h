#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zentrox {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kMaxFloat = std::numeric_limits<float>::max();

/// Unlike std::clamp this accepts crossed bounds; the lower one is tested first.
constexpr float Clamp(float value, float low, float high) {
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }

/// The sign of zero is +1.
constexpr float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }

constexpr float Square(float value) { return value * value; }
constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }

/// Where `value` lies between the two, from 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

inline float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

/// Wraps into 0..length.
inline float Repeat(float value, float length) { return Clamp(value - std::floor(value / length) * length, 0, length); }

/// Runs from 0 to `length` and back as `value` grows.
inline float PingPong(float value, float length) { return length - std::abs(Repeat(value, length * 2) - length); }

/// The shortest turn from one angle to another, in degrees.
inline float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

inline float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

/// Equal but for rounding.
inline bool Approximately(float a, float b) {
    constexpr float kRelativeTolerance = 1e-6f;
    return std::abs(b - a) <= kRelativeTolerance * std::max(std::abs(a), std::abs(b));
}

/// Halves go to the even neighbour.
inline int RoundToInt(float value) { return static_cast<int>(std::lrint(value)); }
inline int FloorToInt(float value) { return RoundToInt(std::floor(value)); }
inline int CeilToInt(float value) { return RoundToInt(std::ceil(value)); }

/// One step of a critically damped spring that reaches `target` in about `smoothTime` seconds.
template <class T>
T SmoothDamp(T current, T target, T& velocity, float smoothTime, float deltaTime) {
    const float frequency = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-frequency * deltaTime);
    const T offset = current - target;
    const T drift = (velocity + offset * frequency) * deltaTime;
    velocity = (velocity - drift * frequency) * decay;
    return target + (offset + drift) * decay;
}

}  // namespace zentrox
