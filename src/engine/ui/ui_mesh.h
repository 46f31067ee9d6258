#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/math/color.h"
#include "engine/core/math/geometry.h"

namespace zentrox {

class Texture;

/// The triangles of one graphic, in its rectangle's own space. They are drawn in order and from both sides.
struct UiMesh {
    struct Vertex {
        Vector2 position;
        Color color;
        Vector2 uv{};    ///< from the bottom left of the texture
        float edge = 0;  ///< for a distance field, the level at which the shape ends
    };

    /// The vertices before `end` that no earlier part has.
    struct Part {
        AssetRef<Texture> texture;  ///< empty for plain colour
        size_t end = 0;
    };

    std::vector<Vertex> vertices;  ///< three for each triangle
    std::vector<Part> parts;
    bool repeatsTexture = false;

    /// For the triangles that are added from now on.
    void UseTexture(const AssetRef<Texture>& texture);
    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    /// The corners in order around the shape.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    void AddRect(Rect rect, Color color, Rect uv = {0, 0, 1, 1}, float edge = 0);
};

}  // namespace zentrox
