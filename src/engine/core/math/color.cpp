/*
 * Converts colours to and from hex text and hue, saturation and value. Hex keeps 8 bits a channel
 * and clamps to 0..1, so glow is lost there; the HSV pair leaves value unclamped but drops alpha.
 */
#include "engine/core/math/color.h"

#include <charconv>
#include <cstdint>

#include <fmt/core.h>

namespace zentrox {

std::optional<Color> Color::FromHex(std::string_view text) {
    const bool hasAlpha = text.size() == 9;
    if (!text.starts_with('#') || (text.size() != 7 && !hasAlpha)) {
        return std::nullopt;
    }
    uint32_t bits = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is no hex digit, so "#12345g" ends early and is
    // refused. At most eight digits arrive, which always fit 32 bits.
    if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end) {
        return std::nullopt;
    }
    if (!hasAlpha) {
        // Makes room for an opaque alpha: 0xff8000 becomes 0xff8000ff, and both forms then share
        // the same shifts.
        bits = bits << 8 | 0xff;
    }
    const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xff) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

Color Color::FromHsv(float hue, float saturation, float value) {
    const auto channel = [=](float offset) {
        // For hue 0 the sectors are 5, 3 and 1: red keeps the full value, while green and blue
        // lose `value * saturation`.
        const float sector = Repeat(offset + hue * 6, 6);
        return value - value * saturation * Clamp01(std::min(sector, 4 - sector));
    };
    return {channel(5), channel(3), channel(1), 1};
}

std::string Color::ToHex() const {
    const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(r), byte(g), byte(b), byte(a));
}

Vector3 Color::ToHsv() const {
    const float value = std::max({r, g, b});
    const float chroma = value - std::min({r, g, b});
    // Greys have no hue, and the divisions below would be by zero.
    if (chroma == 0) {
        return {0, 0, value};
    }
    float sector = (r - g) / chroma + 4;
    if (value == r) {
        sector = (g - b) / chroma;
    } else if (value == g) {
        sector = (b - r) / chroma + 2;
    }
    // Reds that lean to blue have a negative sector: (1, 0, 0.5) gives -0.5, which wraps to a hue
    // of about 0.917.
    return {Repeat(sector / 6, 1), chroma / value, value};
}

}  // namespace zentrox
