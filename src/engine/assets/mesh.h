#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace zentrox {

/// Triangles in main memory, for drawing and for colliders. `AssetRef<Mesh>`
/// loads one from `ID.glb`.
///
/// Everything is in engine space. For a triangle (a, b, c), cross(b - a, c - a)
/// points outwards, which is clockwise on screen.
struct Mesh {
  /// A run of `indices` drawn with one material: the renderer's material of the
  /// same position.
  struct SubMesh {
    std::string name;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };

  struct Bone {
    std::string name; ///< of the object that moves it
    glm::mat4 inverseBind{
        1.0f}; ///< from the mesh's space to the bone's, at rest
  };

  /// Throws `std::runtime_error` when the file is missing or is not a baked
  /// model.
  static Mesh Load(const std::filesystem::path &file);

  void RecalculateBounds();

  bool isSkinned() const { return !bones.empty(); }

  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2>
      uvs; ///< (0, 0) is a picture's first pixel, at its top left

  /// Linear RGB with ambient occlusion multiplied in. Alpha is 1 unless the
  /// recipe paints it; on an opaque material it says how much of the material's
  /// tint the vertex takes.
  std::vector<glm::vec4> colors;

  std::vector<glm::u8vec4> boneIndices; ///< empty unless skinned
  std::vector<glm::vec4> boneWeights; ///< each sums to 1; empty unless skinned

  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  std::vector<Bone> bones;

  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
};

} // namespace zentrox
