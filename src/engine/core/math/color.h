/*
 * Defines a colour as four plain floats with componentwise arithmetic, where alpha is treated like
 * the other channels. Nothing is clamped on construction or by the operators, so callers may go
 * beyond 1.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math/vector.h"

namespace zentrox {

/// An sRGB colour, as an artist picks it. Channels above 1 glow.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    // Only declared here, because `Color` is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Color white, black, grey, clear, red, green, blue, yellow;

    /// Reads "#rrggbb" or "#rrggbbaa".
    static std::optional<Color> FromHex(std::string_view text);
    /// Hue, saturation and value each run from 0 to 1.
    static Color FromHsv(float hue, float saturation, float value);

    /// "#rrggbbaa"
    std::string ToHex() const;
    // Returns hue, saturation and value in x, y and z.
    Vector3 ToHsv() const;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    // Scales alpha too, which `Lerp` depends on; use `WithAlpha` afterwards to dim a colour
    // without fading it.
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    // Exact comparison: 0.5 written as hex and read back is 128/255, and no longer equal.
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
// Transparent black, so fading white to it also darkens: halfway is 0.5 in all four channels.
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 1, 0, 1};

constexpr Color Lerp(Color from, Color to, float t) { return from * (1 - Clamp01(t)) + to * Clamp01(t); }

}  // namespace zentrox
