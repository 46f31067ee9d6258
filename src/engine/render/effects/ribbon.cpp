/*
 * Lays a pair of vertices across the path at each point, square to the line of sight, so the band
 * has to be built anew for each eye position.
 */
#include "engine/render/effects/ribbon.h"

#include "engine/render/pipeline/draw_list.h"

namespace zentrox {

std::optional<Bounds> BoundsOfRibbon(std::span<const RibbonPoint> points) {
    std::optional<Bounds> all;
    for (const RibbonPoint& point : points) {
        Enclose(all, Bounds::Around(point.position, Vector3::one * point.width));
    }
    return points.size() < 2 ? std::nullopt : all;
}

void AddRibbon(DrawList& list, std::span<const RibbonPoint> points) {
    std::vector<EffectVertex> rungs;
    for (size_t index = 0; index < points.size(); ++index) {
        const RibbonPoint& point = points[index];
        // Taken from the neighbours on both sides to soften bends; an end uses itself for the one
        // it lacks. Points at x 0, 1 and 3 give 1, 3 and 2, of which only the direction counts.
        const Vector3 along =
            points[std::min(index + 1, points.size() - 1)].position - points[index == 0 ? 0 : index - 1].position;
        const Vector3 toEye = (list.eye() - point.position).normalized();
        const Vector3 side = Cross(along, toEye).normalized() * (point.width / 2);
        const glm::vec4 color = ToLinear(point.color);
        rungs.push_back({point.position - side, toEye, {point.u, 0}, color});
        rungs.push_back({point.position + side, toEye, {point.u, 1}, color});
    }
    list.AddStrip(rungs);
}

}  // namespace zentrox
