#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include "bake/paint/mask.h"

namespace zentrox::bake {

/// For a chart or material that has not been given.
constexpr int kUnset = -1;

struct Vertex {
    Sample sample() const { return {position, normal, shapeUv}; }

    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec2 shapeUv{0.0f};  ///< 0 to 1 around and along its shape
    glm::vec2 flat{0.0f};     ///< where it lies when its shape is unrolled, in the shape's units
    glm::vec2 uv{0.0f};       ///< as written to the file
    glm::vec4 color{1.0f};    ///< sRGB until the model is finished
    glm::u8vec4 bones{0};
    glm::vec4 weights{0.0f};  ///< all 0 until it is bound
    int chart = kUnset;       ///< its place in the atlas
    bool hasUv = false;
};

struct Triangle {
    std::array<uint32_t, 3> corners;
    int material = kUnset;
};

/// Triangles on their way to being a model. Outwards is cross(b - a, c - a).
struct Geometry {
    void Append(const Geometry& other);

    /// A mirroring transform leaves the faces pointing outwards.
    void Transform(const glm::mat4& matrix);
    void TurnInsideOut();

    /// Skips a triangle that has no area.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);

    /// Joins rows of equal length into quads that face cross(along a row, towards the next row).
    void AddGrid(const std::vector<std::vector<Vertex>>& rows);

    /// Averages the faces that meet at less than `crease` degrees, across seams, and splits vertices where they do not.
    void ComputeNormals(float crease);

    /// Halves edges until none is longer than `longest`.
    void Subdivide(float longest);

    /// Outwards, and twice as long as the triangle's area.
    glm::vec3 AreaVector(const Triangle& triangle) const;
    Sample SampleAt(const Triangle& triangle, glm::vec3 weights) const;
    std::pair<glm::vec3, glm::vec3> Bounds() const;

    /// For each vertex, the lowest index of a vertex in the same place.
    std::vector<uint32_t> Weld() const;

    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
};

/// The z of the cross product: positive when `b` lies anticlockwise of `a`.
inline float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

/// The weights of three corners that give `point`; one is negative when it lies outside.
glm::vec3 Barycentric(glm::vec2 point, glm::vec2 a, glm::vec2 b, glm::vec2 c);

/// The `position`, `rotation` and `scale` of a map.
glm::mat4 ReadPlacement(const Recipe& recipe);

/// Euler angles in degrees, applied z, then x, then y.
glm::mat4 RotationMatrix(glm::vec3 euler);

}  // namespace zentrox::bake
