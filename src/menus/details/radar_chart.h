#pragma once

#include "engine/ui/graphic.h"

namespace zentrox {

class Text;

/// A filled polygon with a corner for each value. The first points up and the others follow clockwise; a value of 1
/// reaches the rectangle's edge.
class RadarChartPolygonUGUI : public Graphic {
public:
    int verticesCount() const { return VerticesCount; }

    /// Shows at the next `Reflesh`.
    void SetVolume(int vertex, float volume);
    /// As it is drawn: over its range, and no more than the chart's maximum.
    float GetVolume(int vertex) const;
    void SetRange(int vertex, float range);
    void Reflesh() { InvalidateMesh(); }

protected:
    void ListFields(FieldList& fields) override;
    void BuildMesh(UiMesh& mesh, Rect rect) override;

private:
    int VerticesCount = 5;
    float MaxVolume = 1;
    std::vector<float> Volumes;
    std::vector<Ref<Text>> _texts;   ///< optional labels that show the values
    std::vector<float> _valueRange;  ///< 1 where there is none
};

}  // namespace zentrox
