/*
 * Builds bevelled boxes, extruded outlines and planes. A box is six grids whose points are pushed
 * onto its rounded edges. An extrusion insets its outline, skins four rings between the two faces,
 * and caps both ends by cutting the inset outline into triangles. That path needs the outline
 * anticlockwise and without repeated neighbours, as ReadOutline returns it.
 */
#include <algorithm>
#include <numeric>

#include "bake/model/shapes/curve.h"
#include "bake/model/shapes/shapes.h"

namespace zentrox::bake {
namespace {

bool IsEar(const std::vector<glm::vec2>& points, const std::vector<uint32_t>& left, std::array<uint32_t, 3> ear) {
    const glm::vec2 a = points[ear[0]];
    const glm::vec2 b = points[ear[1]];
    const glm::vec2 c = points[ear[2]];
    // The corner must turn left, which also spares Barycentric triangles without area. Other
    // points on the triangle's edge block the ear, but ones that coincide with a corner do not,
    // whatever their index.
    return Cross(b - a, c - b) > 0 && std::ranges::none_of(left, [&](uint32_t index) {
               const glm::vec2 point = points[index];
               const glm::vec3 weights = Barycentric(point, a, b, c);
               return point != a && point != b && point != c && std::min({weights.x, weights.y, weights.z}) >= 0;
           });
}

/// Cuts an anticlockwise outline into triangles, always taking the ear with the shortest cut, which avoids slivers.
std::vector<std::array<uint32_t, 3>> Triangulate(const std::vector<glm::vec2>& points) {
    std::vector<uint32_t> left(points.size());
    std::iota(left.begin(), left.end(), 0);
    const auto cornerAt = [&](size_t index) {
        return std::array{left[(index + left.size() - 1) % left.size()], left[index], left[(index + 1) % left.size()]};
    };

    std::vector<std::array<uint32_t, 3>> triangles;
    while (left.size() > 2) {
        // If no corner passes as an ear, corner 0 is cut, so each round removes one point and the
        // loop ends. An outline of n points gives n - 2 triangles.
        size_t best = 0;
        float shortest = INFINITY;
        for (size_t index = 0; index < left.size(); ++index) {
            const auto ear = cornerAt(index);
            const float cut = glm::distance(points[ear[0]], points[ear[2]]);
            // The cheap length test comes first, so the scan over the remaining points runs only
            // for a cut that would win.
            if (cut < shortest && IsEar(points, left, ear)) {
                shortest = cut;
                best = index;
            }
        }
        triangles.push_back(cornerAt(best));
        left.erase(left.begin() + static_cast<ptrdiff_t>(best));
    }
    return triangles;
}

std::vector<glm::vec2> Inset(const std::vector<glm::vec2>& outline, float distance) {
    constexpr float kBluntestMitre = 0.15f;
    std::vector<glm::vec2> inset;
    for (size_t index = 0; index < outline.size(); ++index) {
        const glm::vec2 in = glm::normalize(outline[index] - outline[(index + outline.size() - 1) % outline.size()]);
        const glm::vec2 out = glm::normalize(outline[(index + 1) % outline.size()] - outline[index]);
        // Dividing by 1 + dot moves the corner just far enough to shift both its edges by
        // `distance`; at a square corner that is `distance` along each axis. The floor holds the
        // move to about 3.65 times `distance` at hairpins.
        const glm::vec2 mitre = (in + out) / std::max(1 + glm::dot(in, out), kBluntestMitre);
        inset.push_back(outline[index] + glm::vec2(-mitre.y, mitre.x) * distance);
    }
    return inset;
}

/// `side` is 1 for the face that looks along +z and -1 for the other.
Geometry Cap(const std::vector<glm::vec2>& points, float z, float side) {
    Geometry cap;
    for (const glm::vec2 point : points) {
        cap.vertices.push_back({.position = glm::vec3(point, z * side)});
    }
    const auto [low, high] = cap.Bounds();
    for (Vertex& vertex : cap.vertices) {
        vertex.shapeUv = glm::vec2(high - vertex.position) / glm::vec2(high - low);
    }
    // Triangles come out anticlockwise as seen from +z, so the other face swaps two corners to
    // look along -z.
    for (const auto [a, b, c] : Triangulate(points)) {
        cap.AddTriangle(a, side > 0 ? b : c, side > 0 ? c : b);
    }
    return cap;
}

/// A face of a box as seen from outside, with v running down the upright ones.
struct BoxFace {
    glm::vec3 right;
    glm::vec3 down;
};

constexpr BoxFace kBoxFaces[] = {
    {{1, 0, 0}, {0, -1, 0}},  {{-1, 0, 0}, {0, -1, 0}}, {{0, 0, 1}, {0, -1, 0}},
    {{0, 0, -1}, {0, -1, 0}}, {{1, 0, 0}, {0, 0, -1}},  {{1, 0, 0}, {0, 0, 1}},
};

/// Where a box's grid lines cross one of its axes: `steps` of them within each bevel.
std::vector<float> BoxStops(float half, float bevel, int steps) {
    std::vector<float> stops;
    for (int step = -steps; step <= steps; ++step) {
        // The tangent spaces the lines so that they lie at equal angles once MakeBox rounds the
        // bevel. Half 1, bevel 0.2 and 2 steps give -1, -0.88, -0.8, 0.8, 0.88, 1. Step 0 serves
        // both sides, so with no steps just the two edges remain.
        const float offset = bevel * std::tan(glm::radians(45.0f) * static_cast<float>(step) / std::max(steps, 1));
        if (step <= 0) {
            stops.push_back(offset - (half - bevel));
        }
        if (step >= 0) {
            stops.push_back(offset + (half - bevel));
        }
    }
    return stops;
}

}  // namespace

Geometry MakeBox(const Recipe& recipe) {
    const glm::vec3 half = (recipe.isMap() ? recipe["size"] : recipe).Vec3() / 2.0f;
    // Capped at the smallest half, since a larger bevel would turn the inner box that `core` is
    // clamped to inside out.
    const float bevel = recipe.isMap() ? std::min({recipe["bevel"].Float(0), half.x, half.y, half.z}) : 0;
    // Without a bevel the product is 0, which leaves one quad per face.
    const int steps = recipe.isMap() ? ReadCount(recipe["steps"], 1, 1) * (bevel > 0) : 0;

    Geometry box;
    for (const BoxFace& face : kBoxFaces) {
        const glm::vec2 extent(glm::dot(glm::abs(face.right), half), glm::dot(glm::abs(face.down), half));
        std::vector<std::vector<Vertex>> rows;
        for (const float y : BoxStops(extent.y, bevel, steps)) {
            std::vector<Vertex>& row = rows.emplace_back();
            for (const float x : BoxStops(extent.x, bevel, steps)) {
                const glm::vec3 point = glm::cross(face.right, face.down) * half + face.right * x + face.down * y;
                // `core` is the nearest point of the box shrunk by the bevel. Points over the flat
                // middle are already one bevel away from it and stay put; the others move onto a
                // round edge or corner.
                const glm::vec3 core = glm::clamp(point, bevel - half, half - bevel);
                row.push_back({.position = bevel > 0 ? core + glm::normalize(point - core) * bevel : point,
                               .shapeUv = 0.5f + 0.5f * glm::vec2(x, y) / extent});
            }
        }
        box.AddGrid(rows);
    }
    return box;
}

Geometry MakeExtrusion(const Recipe& recipe) {
    const std::vector<glm::vec2> outline =
        ReadOutline(recipe["outline"], ReadCount(recipe["steps"], 1, 1), recipe["symmetric"].Bool(false));
    const float half = recipe["depth"].Float() / 2;
    const glm::vec2 bevel = recipe["bevel"].Vec2(glm::vec2(0.0f));
    // A bevel deeper than half the depth stops there, so the shoulders meet in the middle instead
    // of crossing.
    const float shoulder = std::max(half - bevel.y, 0.0f);
    const std::vector<glm::vec2> face = Inset(outline, bevel.x);

    const auto ring = [](const std::vector<glm::vec2>& points, float z) {
        std::vector<glm::vec3> result;
        for (size_t index = 0; index <= points.size(); ++index) {
            result.emplace_back(points[index % points.size()], z);
        }
        return result;
    };
    // Inset keeps one point per outline point, so the four rings pair up. The bevels hold v at 0
    // and 1, and the sides span the whole range.
    Geometry solid = SkinRings({ring(face, -half), ring(outline, -shoulder), ring(outline, shoulder), ring(face, half)},
                               std::array{0.0f, 0.0f, 1.0f, 1.0f});
    solid.Append(Cap(face, half, 1));
    solid.Append(Cap(face, half, -1));
    return solid;
}

Geometry MakePlane(const Recipe& recipe) {
    const glm::vec2 size = (recipe.isMap() ? recipe["size"] : recipe).Vec2();
    // Fractions are dropped and at least one step is kept, which the division for `uv` needs.
    const glm::ivec2 steps = glm::max(recipe.isMap() ? recipe["steps"].Vec2(glm::vec2(1)) : glm::vec2(1), 1.0f);

    std::vector<std::vector<Vertex>> rows(steps.y + 1);
    for (int y = 0; y <= steps.y; ++y) {
        for (int x = 0; x <= steps.x; ++x) {
            const glm::vec2 uv = glm::vec2(x, y) / glm::vec2(steps);
            const glm::vec2 flat = (uv - 0.5f) * size;
            rows[y].push_back({.position = {flat.x, 0, -flat.y}, .shapeUv = uv, .flat = flat});
        }
    }
    Geometry plane;
    plane.AddGrid(rows);
    return plane;
}

}  // namespace zentrox::bake
