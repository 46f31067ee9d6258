/*
 * Builds a ribbon from the list of points, giving each its position, width and colour, and hands
 * it to the shared ribbon code for bounds and drawing. The ribbon is built anew for each call, so
 * changes made through the point references need no notice.
 */
#include "engine/render/effects/line_renderer.h"

#include "engine/render/effects/ribbon.h"

namespace zentrox {

REGISTER_COMPONENT(LineRenderer);

void LineRenderer::ListFields(FieldList& fields) {
    Renderer::ListFields(fields);
    fields.Add("points", _points);
    fields.Add("worldSpace", _usesWorldSpace);
    fields.Add("width", _width);
    fields.Add("widthAlong", _widthAlong);
    fields.Add("startColor", _startColor);
    fields.Add("endColor", _endColor);
}

void LineRenderer::SetColors(Color start, Color end) {
    _startColor = start;
    _endColor = end;
}

std::vector<RibbonPoint> LineRenderer::Ribbon() const {
    std::vector<RibbonPoint> ribbon;
    for (size_t index = 0; index < _points.size(); ++index) {
        // Measured by index and not by length: three points stand at 0, 0.5 and 1 however unevenly
        // they are spaced.
        const float along = InverseLerp(0, static_cast<float>(_points.size() - 1), static_cast<float>(index));
        // Points beyond the end of the optional widths use a factor of 1.
        const float width =
            _width * _widthAlong.Evaluate(along) * (index < _pointWidths.size() ? _pointWidths[index] : 1);
        const Vector3 position = _usesWorldSpace ? _points[index] : transform().PointToWorld(_points[index]);
        ribbon.push_back({position, width, along, Lerp(_startColor, _endColor, along)});
    }
    return ribbon;
}

std::optional<Bounds> LineRenderer::bounds() const { return BoundsOfRibbon(Ribbon()); }

void LineRenderer::Submit(DrawList& list) const { AddRibbon(list, Ribbon()); }

}  // namespace zentrox
