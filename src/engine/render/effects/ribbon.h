#pragma once

#include <optional>
#include <span>

#include "engine/core/math/color.h"
#include "engine/core/math/geometry.h"

namespace zentrox {

class DrawList;

/// One rung of a ribbon: its middle, its width across and the texture coordinate along it.
struct RibbonPoint {
    Vector3 position;
    float width = 0;
    float u = 0;
    Color color;
};

/// Nothing for fewer than two points.
std::optional<Bounds> BoundsOfRibbon(std::span<const RibbonPoint> points);

/// Adds a band through the points that faces the viewer all along.
void AddRibbon(DrawList& list, std::span<const RibbonPoint> points);

}  // namespace zentrox
