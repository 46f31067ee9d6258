/*
 * Builds a graphic's triangles as one vertex list cut into runs of one texture, each run storing
 * only where it ends.
 */
#include "engine/ui/ui_mesh.h"

#include "engine/ui/ui_geometry.h"

namespace zentrox {

void UiMesh::UseTexture(const AssetRef<Texture>& texture) {
    // A new part starts empty, ending at the present vertex count. Asking again for the current
    // texture adds none.
    if (parts.empty() || parts.back().texture != texture) {
        parts.push_back({texture, vertices.size()});
    }
}

void UiMesh::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    if (parts.empty()) {
        parts.emplace_back();
    }
    vertices.insert(vertices.end(), {a, b, c});
    // Without this the new vertices would belong to no part.
    parts.back().end = vertices.size();
}

void UiMesh::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void UiMesh::AddRect(Rect rect, Color color, Rect uv, float edge) {
    const auto corner = [&](Vector2 share) { return Vertex{PointIn(rect, share), color, PointIn(uv, share), edge}; };
    AddQuad(corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0}));
}

}  // namespace zentrox
