/*
 * Builds and reshapes triangle meshes, with the plane and matrix arithmetic that goes with them.
 * Triangles refer to vertices by index, so code that appends or renumbers vertices has to adjust
 * the corners with them. The order of the corners decides which side faces outwards, and cutting
 * or mirroring must respect it. Weld only reports which vertices coincide; ComputeNormals uses
 * that to smooth across seams without merging them.
 */
#include "bake/model/geometry.h"

#include <unordered_map>

#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/hash.hpp>
#include <glm/gtx/transform.hpp>

namespace zentrox::bake {
namespace {

// Points that round to the same step, about 0.00012 units wide, count as one place; two that are
// closer than that can still round apart.
constexpr float kWeldStepsPerUnit = 8191.0f;
constexpr size_t kMostTriangles = 1'000'000;

Vertex Midpoint(const Vertex& a, const Vertex& b) {
    Vertex middle = a;
    middle.position = (a.position + b.position) / 2.0f;
    middle.shapeUv = (a.shapeUv + b.shapeUv) / 2.0f;
    middle.flat = (a.flat + b.flat) / 2.0f;
    return middle;
}

// A zero vector has no direction, and normalize would turn it into NaN, so up stands in for it.
glm::vec3 Direction(glm::vec3 vector) { return glm::length(vector) > 0 ? glm::normalize(vector) : glm::vec3(0, 1, 0); }

}  // namespace

// Each corner moves up by the number of vertices already here, so the new vertices must go in
// after the triangles.
void Geometry::Append(const Geometry& other) {
    for (Triangle triangle : other.triangles) {
        for (uint32_t& corner : triangle.corners) {
            corner += vertices.size();
        }
        triangles.push_back(triangle);
    }
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
}

void Geometry::Transform(const glm::mat4& matrix) {
    // Normals need the inverse transpose to stay perpendicular under uneven scales: with scale (2,
    // 1, 1), normal (1, 1, 0) turns to the direction of (0.5, 1, 0). The matrix must therefore be
    // invertible.
    const glm::mat3 forNormals = glm::transpose(glm::inverse(glm::mat3(matrix)));
    for (Vertex& vertex : vertices) {
        vertex.position = matrix * glm::vec4(vertex.position, 1);
        vertex.normal = Direction(forNormals * vertex.normal);
    }
    if (glm::determinant(matrix) < 0) {
        for (Triangle& triangle : triangles) {
            std::swap(triangle.corners[1], triangle.corners[2]);
        }
    }
}

void Geometry::TurnInsideOut() {
    for (Vertex& vertex : vertices) {
        vertex.normal = -vertex.normal;
    }
    for (Triangle& triangle : triangles) {
        std::swap(triangle.corners[1], triangle.corners[2]);
    }
}

void Geometry::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    constexpr float kShortestEdge = 1e-5f;
    const auto isApart = [&](uint32_t from, uint32_t to) {
        return glm::distance(vertices[from].position, vertices[to].position) > kShortestEdge;
    };
    const Triangle triangle{{a, b, c}};
    // This matters where a row of a grid shrinks to a point, as half of each quad collapses there.
    // The vertices stay, so other indices still hold.
    if (isApart(a, b) && isApart(b, c) && isApart(c, a) && glm::length(AreaVector(triangle)) > 0) {
        triangles.push_back(triangle);
    }
}

void Geometry::AddGrid(const std::vector<std::vector<Vertex>>& rows) {
    const auto first = static_cast<uint32_t>(vertices.size());
    // Needs at least one row. With rows of 5, row 1 and column 2 give low = first + 7 and high =
    // first + 12, so rows of unequal length would join the wrong vertices.
    const auto width = static_cast<uint32_t>(rows[0].size());
    for (const std::vector<Vertex>& row : rows) {
        vertices.insert(vertices.end(), row.begin(), row.end());
    }
    for (uint32_t row = 0; row + 1 < rows.size(); ++row) {
        for (uint32_t column = 0; column + 1 < width; ++column) {
            const uint32_t low = first + row * width + column;
            const uint32_t high = low + width;
            // The diagonals change hands half way round, so that a symmetric shape is cut symmetrically.
            if (2 * column + 1 < width - 1) {
                AddTriangle(low, low + 1, high + 1);
                AddTriangle(low, high + 1, high);
            } else {
                AddTriangle(low, low + 1, high);
                AddTriangle(low + 1, high + 1, high);
            }
        }
    }
}

std::vector<uint32_t> Geometry::Weld() const {
    std::unordered_map<glm::ivec3, uint32_t> firstAt;
    std::vector<uint32_t> welded;
    for (const Vertex& vertex : vertices) {
        const glm::ivec3 place(glm::round(vertex.position * kWeldStepsPerUnit));
        // emplace keeps an entry that is already there: if vertices 0 and 3 coincide, the result
        // is 0, 1, 2, 0.
        welded.push_back(firstAt.emplace(place, welded.size()).first->second);
    }
    return welded;
}

// The first pass collects the faces around each place; the second gives every corner the sum of
// those that agree with its own face. Vertices that no triangle uses are dropped.
void Geometry::ComputeNormals(float crease) {
    struct Face {
        glm::vec3 normal;
        float weight;
    };
    const std::vector<uint32_t> welded = Weld();
    std::vector<std::vector<Face>> facesAt(vertices.size());
    for (const Triangle& triangle : triangles) {
        // Weighing by area keeps a large face flat beside its bevel; by angle, it ignores how quads were cut.
        const glm::vec3 area = AreaVector(triangle);
        for (int corner = 0; corner < 3; ++corner) {
            const auto at = [&](int step) { return vertices[triangle.corners[(corner + step) % 3]].position; };
            // The area vector has the same length from whichever corner it is taken, so it serves
            // as the sine part for all three.
            const float angle = std::atan2(glm::length(area), glm::dot(at(1) - at(0), at(2) - at(0)));
            facesAt[welded[triangle.corners[corner]]].push_back({Direction(area), glm::length(area) * angle});
        }
    }

    // The small allowance lets a face agree with itself despite rounding when the crease is 0. At
    // 30 degrees the limit is about 0.866, so the sides of a cube, which score 0, stay apart.
    const float leastAgreement = std::cos(glm::radians(crease)) - 1e-4f;
    std::vector<Vertex> split;
    std::vector<std::vector<uint32_t>> copiesOf(vertices.size());
    for (Triangle& triangle : triangles) {
        // Must be taken before the corners change, since the new indices count in split and not in
        // vertices.
        const glm::vec3 own = Direction(AreaVector(triangle));
        for (uint32_t& corner : triangle.corners) {
            glm::vec3 sum(0.0f);
            for (const Face& face : facesAt[welded[corner]]) {
                sum += glm::dot(face.normal, own) >= leastAgreement ? face.normal * face.weight : glm::vec3(0.0f);
            }
            const glm::vec3 normal = Direction(sum);
            std::vector<uint32_t>& copies = copiesOf[corner];
            // Exact comparison works here because corners with the same set of faces add them up
            // in the same order.
            auto copy = std::ranges::find_if(copies, [&](uint32_t index) { return split[index].normal == normal; });
            if (copy == copies.end()) {
                copy = copies.insert(copies.end(), split.size());
                split.push_back(vertices[corner]);
                split.back().normal = normal;
            }
            corner = *copy;
        }
    }
    vertices = std::move(split);
}

void Geometry::Subdivide(float longest) {
    // Keyed with the lower index first, so both triangles at an edge get the same middle and no
    // crack opens between them.
    std::unordered_map<glm::uvec2, uint32_t> midpoints;
    std::vector<Triangle> pending = std::exchange(triangles, {});
    while (!pending.empty()) {
        auto corners = pending.back().corners;
        pending.pop_back();
        const auto edge = [&](int from) {
            return glm::distance(vertices[corners[from]].position, vertices[corners[(from + 1) % 3]].position);
        };
        // Rotating keeps the facing. With edges of 3, 5 and 4 the corners become b, c, a, and
        // edge(0) is then the 5.
        std::ranges::rotate(corners, corners.begin() + std::ranges::max({0, 1, 2}, {}, edge));
        if (edge(0) <= longest) {
            triangles.push_back({corners});
            continue;
        }
        if (triangles.size() > kMostTriangles || longest <= 0) {
            throw BakeError("'detail' is too fine for a shape of this size");
        }

        const auto [a, b, c] = corners;
        const auto [middle, isNew] = midpoints.emplace(glm::uvec2(std::min(a, b), std::max(a, b)), vertices.size());
        if (isNew) {
            vertices.push_back(Midpoint(vertices[a], vertices[b]));
        }
        pending.push_back({{a, middle->second, c}});
        pending.push_back({{middle->second, b, c}});
    }
}

glm::vec3 Geometry::AreaVector(const Triangle& triangle) const {
    const auto [a, b, c] = triangle.corners;
    return glm::cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
}

Sample Geometry::SampleAt(const Triangle& triangle, glm::vec3 weights) const {
    Sample sample{glm::vec3(0.0f), glm::vec3(0.0f), glm::vec2(0.0f)};
    for (int corner = 0; corner < 3; ++corner) {
        const Vertex& vertex = vertices[triangle.corners[corner]];
        sample.position += vertex.position * weights[corner];
        sample.normal += vertex.normal * weights[corner];
        sample.uv += vertex.shapeUv * weights[corner];
    }
    sample.normal = Direction(sample.normal);
    return sample;
}

// Without vertices, low stays at infinity and high at minus infinity.
std::pair<glm::vec3, glm::vec3> Geometry::Bounds() const {
    glm::vec3 low(INFINITY);
    glm::vec3 high(-INFINITY);
    for (const Vertex& vertex : vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    return {low, high};
}

// Each weight is the area opposite its corner divided by the whole, so either winding works. For
// corners (0, 0), (4, 0), (0, 4) and point (1, 1) that is 8, 4 and 4 over 16. A flat triangle
// yields minus infinity, which counts as outside.
glm::vec3 Barycentric(glm::vec2 point, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const glm::vec3 areas(Cross(b - point, c - point), Cross(c - point, a - point), Cross(a - point, b - point));
    const float whole = Cross(b - a, c - a);
    return whole == 0 ? glm::vec3(-INFINITY) : areas / whole;
}

glm::mat4 RotationMatrix(glm::vec3 euler) {
    const glm::vec3 angles = glm::radians(euler);
    return glm::eulerAngleYXZ(angles.y, angles.x, angles.z);
}

glm::mat4 ReadPlacement(const Recipe& recipe) {
    const glm::vec3 scale = recipe["scale"].Vec3(glm::vec3(1.0f));
    // A zero would flatten the shape and leave Transform with a matrix that has no inverse.
    // Negative scales pass, and mirror it.
    if (scale.x * scale.y * scale.z == 0) {
        recipe["scale"].Fail("must not be zero");
    }
    return glm::translate(recipe["position"].Vec3(glm::vec3(0.0f))) *
           RotationMatrix(recipe["rotation"].Vec3(glm::vec3(0.0f))) * glm::scale(scale);
}

}  // namespace zentrox::bake
