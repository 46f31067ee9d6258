#pragma once

#include <functional>
#include <map>
#include <span>

#include "engine/assets/asset.h"
#include "engine/render/pipeline/glm_bridge.h"

namespace zentrox {

class Material;
class MaterialProperties;
class Renderer;
struct Mesh;

/// A bone or an instance, as the shaders' "Poses" block holds it.
struct Pose {
    static constexpr size_t kMostPerDraw = 256;

    explicit Pose(const glm::mat4& toWorld, glm::vec4 tint = glm::vec4(1.0f))
        : rows(glm::transpose(toWorld)), tint(tint) {}

    glm::mat3x4 rows;
    glm::vec4 tint;
};

/// A corner of a particle or ribbon, in the world.
struct EffectVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    glm::vec4 color;  ///< linear
};

/// What one view has to draw, in batches. Opaque copies of a mesh that share a material become one batch.
class DrawList {
public:
    struct Batch {
        const Material* material = nullptr;
        const MaterialProperties* overrides = nullptr;
        AssetRef<Mesh> mesh;  ///< empty when the indices are the list's own
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        std::vector<Pose> poses;
        bool isSkinned = false;
        bool isMirrored = false;
        std::optional<glm::mat4> worldToMarks;
        float distance = 0;
    };

    /// Without a field of view, as for a shadow map, nothing is sized to the view.
    DrawList(Vector3 eye, Quaternion rotation, float fieldOfView = 0)
        : _eye(eye), _rotation(rotation), _fieldOfView(fieldOfView) {}

    void Add(const Renderer& renderer, const Bounds& bounds);
    /// Opaque batches from front to back, then the others by order and from back to front.
    void Sort();

    const std::vector<Batch>& batches() const { return _batches; }
    const std::vector<EffectVertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }

    // For the renderer that is being added.

    Vector3 eye() const { return _eye; }
    Quaternion rotation() const { return _rotation; }
    /// Of the view's height, in degrees.
    float fieldOfView() const { return _fieldOfView; }

    /// From the world to where damage marks and arm glows are given. It is asked for only if a material has any.
    void SetMarkSpace(const std::function<glm::mat4()>& worldToMarks);
    void AddMesh(const AssetRef<Mesh>& mesh, const Pose& pose);
    void AddSkinnedMesh(const AssetRef<Mesh>& mesh, std::span<const Pose> bones);
    /// A strip of quadrilaterals: each pair of vertices is one rung.
    void AddStrip(std::span<const EffectVertex> rungs);

private:
    /// Material, overrides, mesh, first index, and whether it is mirrored.
    using BatchKey = std::tuple<const Material*, const MaterialProperties*, const Mesh*, uint32_t, bool>;

    Batch NewBatch(size_t part) const;
    Batch NewMeshBatch(const AssetRef<Mesh>& mesh, size_t part, const Pose& pose) const;

    Vector3 _eye;
    Quaternion _rotation;
    float _fieldOfView = 0;
    std::vector<Batch> _batches;
    std::map<BatchKey, size_t> _openBatches;
    std::vector<EffectVertex> _vertices;
    std::vector<uint32_t> _indices;

    const Renderer* _renderer = nullptr;
    Bounds _bounds;
    size_t _firstOwnBatch = 0;
    std::optional<glm::mat4> _worldToMarks;
};

}  // namespace zentrox
