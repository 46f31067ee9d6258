#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/ui/text/typeface.h"

namespace zentrox {

/// A glyph as distances to its outline, from which any size, weight and border can be drawn sharply.
/// Half brightness is on the outline; black and white are `kReach` outside and inside it.
struct DistanceField {
    static constexpr int kTexelsPerEm = 64;
    static constexpr int kReach = 11;  ///< texels; ui.glsl relies on it

    int left = 0;    ///< texels from the glyph's origin
    int bottom = 0;  ///< texels from the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;  ///< bottom row first

    static DistanceField FromOutline(std::span<const Typeface::Edge> outline);

    /// The brightness, 0 to 1, found `ems` outside the outline.
    static constexpr float LevelAt(float ems) { return 0.5f - 0.5f * ems * kTexelsPerEm / kReach; }
};

}  // namespace zentrox
