/*
 * Draws a filled chart as a fan of triangles around the rectangle's centre. Values are stored as
 * given and scaled only when they are read for drawing, so values and ranges may be set in either
 * order. Setting them does not rebuild the mesh; `Reflesh` asks for that once they are all in.
 */
#include "menus/details/radar_chart.h"

#include "engine/ui/text.h"

namespace zentrox {

REGISTER_COMPONENT(RadarChartPolygonUGUI);

void RadarChartPolygonUGUI::ListFields(FieldList& fields) {
    Graphic::ListFields(fields);
    fields.Add("VerticesCount", VerticesCount);
    fields.Add("MaxVolume", MaxVolume);
    fields.Add("Volumes", Volumes);
    fields.Add("_texts", _texts);
}

void RadarChartPolygonUGUI::SetVolume(int vertex, float volume) {
    if (vertex >= std::ssize(Volumes)) {
        // Skipped corners in between get 0, which draws them at the centre.
        Volumes.resize(vertex + 1);
    }
    Volumes[vertex] = volume;
    if (vertex < std::ssize(_texts) && _texts[vertex]) {
        // The label shows the value as given, not divided by its range or cut to the maximum.
        _texts[vertex]->SetText(FormatNumber(volume, "F1"));
    }
}

float RadarChartPolygonUGUI::GetVolume(int vertex) const {
    if (vertex >= std::ssize(Volumes)) {
        return 0;
    }
    // A value of 30 over a range of 60 gives 0.5, half way to the edge. A range must not be 0, as
    // it is the divisor.
    const float range = vertex < std::ssize(_valueRange) ? _valueRange[vertex] : 1;
    return std::min(Volumes[vertex] / range, MaxVolume);
}

void RadarChartPolygonUGUI::SetRange(int vertex, float range) {
    if (vertex >= std::ssize(_valueRange)) {
        _valueRange.resize(vertex + 1, 1);
    }
    _valueRange[vertex] = range;
}

void RadarChartPolygonUGUI::BuildMesh(UiMesh& mesh, Rect rect) {
    const auto corner = [&](int vertex) {
        const float angle = 2 * kPi * static_cast<float>(vertex) / static_cast<float>(VerticesCount);
        // Sine for x and cosine for y put corner 0 straight up. With five corners the next is 72
        // degrees on, at about 0.95 of the half width and 0.31 of the half height.
        const Vector2 edge{std::sin(angle) * rect.width / 2, std::cos(angle) * rect.height / 2};
        return UiMesh::Vertex{rect.center() + edge * GetVolume(vertex), color()};
    };

    mesh.UseTexture(nullptr);
    for (int vertex = 0; vertex < VerticesCount; ++vertex) {
        // The remainder joins the last corner to the first and closes the shape.
        mesh.AddTriangle({rect.center(), color()}, corner(vertex), corner((vertex + 1) % VerticesCount));
    }
}

}  // namespace zentrox
