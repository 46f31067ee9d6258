#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/mat4x4.hpp>

#include "engine/assets/asset.h"

namespace zentrox {

/// Triangles in main memory, for drawing and for colliders.
///
/// Everything is in engine space. For a triangle (a, b, c), cross(b - a, c - a) points outwards, which is clockwise
/// on screen.
struct Mesh : Asset {
    static constexpr std::string_view kSuffix = ".glb";

    /// A run of `indices` drawn with one material: the renderer's material of the same position.
    struct SubMesh {
        std::string name;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    struct Bone {
        std::string name;             ///< of the object that moves it
        glm::mat4 inverseBind{1.0f};  ///< from the mesh's space to the bone's, at rest
    };

    /// Throws a `DataError` when the file is missing or is not a baked model.
    void Read(const std::filesystem::path& file) override;

    void RecalculateBounds();

    bool isSkinned() const { return !bones.empty(); }

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;     ///< (0, 0) is a picture's first pixel, at its top left
    std::vector<glm::vec4> colors;  ///< linear, with ambient occlusion multiplied in

    std::vector<glm::u8vec4> boneIndices;  ///< empty unless skinned
    std::vector<glm::vec4> boneWeights;    ///< each sums to 1; empty unless skinned

    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    std::vector<Bone> bones;

    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

}  // namespace zentrox
