/*
 * Turns an outline into a grid of brightnesses that rise with depth inside it. FromOutline scales
 * the edges from ems to texels and shifts them so that the grid starts at zero, with a margin of
 * kReach around the shape. MeasureDistances then gives how far each texel is from the outline, and
 * WindingSteps on which side it lies. Both sample texel centres, so they agree about each texel.
 */
#include "engine/ui/text/distance_field.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace zentrox {
namespace {

using Edge = Typeface::Edge;

constexpr float kReach = DistanceField::kReach;

/// The squared distance from each texel's centre to the nearest edge, up to the field's reach.
std::vector<float> MeasureDistances(std::span<const Edge> edges, glm::ivec2 size) {
    // Starting at the squared reach caps the distance, so depth stays within -1 to 1 and the
    // brightness within a byte.
    std::vector<float> distances(static_cast<std::size_t>(size.x) * size.y, kReach * kReach);
    for (const Edge& edge : edges) {
        const glm::ivec2 low = glm::max(glm::ivec2(glm::min(edge.from, edge.to) - kReach), 0);
        const glm::ivec2 high = glm::min(glm::ivec2(glm::max(edge.from, edge.to) + kReach), size - 1);
        const glm::vec2 along = edge.to - edge.from;
        // The floor keeps an edge of no length from dividing by zero; it then counts as a point.
        const glm::vec2 perLength = along / std::max(glm::dot(along, along), 1e-12f);
        for (int y = low.y; y <= high.y; ++y) {
            for (int x = low.x; x <= high.x; ++x) {
                const glm::vec2 point = glm::vec2(x, y) + 0.5f - edge.from;
                const glm::vec2 gap = point - along * std::clamp(glm::dot(point, perLength), 0.0f, 1.0f);
                float& nearest = distances[y * size.x + x];
                nearest = std::min(nearest, glm::dot(gap, gap));
            }
        }
    }
    return distances;
}

/// How the winding number changes on reaching each texel of a row from the left.
std::vector<int> WindingSteps(std::span<const Edge> edges, int row, int width) {
    std::vector<int> steps(width);
    const float y = static_cast<float>(row) + 0.5f;
    for (const Edge& edge : edges) {
        // An end exactly on the row counts as below it, so a corner shared by two edges is not
        // counted twice and a level edge is not counted at all.
        if ((edge.from.y <= y) != (edge.to.y <= y)) {
            const float x = std::lerp(edge.from.x, edge.to.x, (y - edge.from.y) / (edge.to.y - edge.from.y));
            // Rounding finds the first texel whose centre is right of the crossing: 4.3 gives
            // texel 4, with its centre at 4.5, and 4.6 gives texel 5. The margin keeps the index
            // inside the row.
            steps[std::lround(x)] += edge.to.y > edge.from.y ? 1 : -1;
        }
    }
    return steps;
}

}  // namespace

DistanceField DistanceField::FromOutline(std::span<const Edge> outline) {
    if (outline.empty()) {
        return {};
    }

    glm::vec2 low = outline.front().from;
    glm::vec2 high = low;
    for (const Edge& edge : outline) {
        // Looking at the far ends is enough for closed contours, where each point ends some edge.
        low = glm::min(low, edge.to);
        high = glm::max(high, edge.to);
    }
    constexpr float kScale = kTexelsPerEm;
    const glm::ivec2 origin = glm::ivec2(glm::floor(low * kScale)) - kReach;
    const glm::ivec2 size = glm::ivec2(glm::ceil(high * kScale)) + kReach - origin;

    std::vector<Edge> edges;
    for (const Edge& edge : outline) {
        edges.push_back({edge.from * kScale - glm::vec2(origin), edge.to * kScale - glm::vec2(origin)});
    }

    DistanceField field{origin.x, origin.y, size.x, size.y, {}};
    const std::vector<float> distances = MeasureDistances(edges, size);
    for (int y = 0; y < size.y; ++y) {
        const std::vector<int> steps = WindingSteps(edges, y, size.x);
        int winding = 0;
        for (int x = 0; x < size.x; ++x) {
            winding += steps[x];
            // Any winding other than zero is inside. At 5.5 texels the depth is 0.5, which gives
            // 191 inside and 64 outside.
            const float depth = std::sqrt(distances[y * size.x + x]) / kReach * (winding != 0 ? 1.0f : -1.0f);
            field.texels.push_back(static_cast<std::uint8_t>(std::lround(127.5f + 127.5f * depth)));
        }
    }
    return field;
}

}  // namespace zentrox
