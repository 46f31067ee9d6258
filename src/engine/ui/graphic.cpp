/*
 * Builds a graphic's triangles on demand and keeps them until the rectangle, a field or
 * `isOutdated` calls for new ones. The subclass's `BuildMesh` fills the emptied mesh, and the
 * gradients and the slant are then applied to its vertices.
 */
#include "engine/ui/graphic.h"

#include "engine/render/material.h"

namespace zentrox {

void Graphic::ListFields(FieldList& fields) {
    fields.Add("color", _color);
    fields.Add("shadeDown", _shadeDown);
    fields.Add("shadeAcross", _shadeAcross);
    fields.Add("slant", _slant);
    fields.Add("material", _material);
    fields.Add("blocksPointer", _blocksPointer);
}

void Graphic::SetColor(Color color) { Change(_color, color); }

const UiMesh& Graphic::mesh() {
    const Rect rect = uiRect().rect();
    if (_isMeshStale || rect != _meshRect || isOutdated()) {
        _mesh.vertices.clear();
        _mesh.parts.clear();
        _mesh.repeatsTexture = false;
        BuildMesh(_mesh, rect);
        ShadeAndSlant(rect);
        _meshRect = rect;
        _isMeshStale = false;
    }
    return _mesh;
}

void Graphic::ShadeAndSlant(Rect rect) {
    for (UiMesh::Vertex& vertex : _mesh.vertices) {
        const float down = InverseLerp(rect.max().y, rect.y, vertex.position.y);
        const float across = InverseLerp(rect.x, rect.max().x, vertex.position.x);
        vertex.color =
            vertex.color * Lerp(_shadeDown[0], _shadeDown[1], down) * Lerp(_shadeAcross[0], _shadeAcross[1], across);
        // The slant comes last, since the shading reads the unmoved position. With a slant of 0.5
        // and a height of 40, the top edge moves 10 right and the bottom edge 10 left.
        vertex.position.x += _slant * (vertex.position.y - rect.center().y);
    }
}

}  // namespace zentrox
