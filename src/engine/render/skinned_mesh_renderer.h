#pragma once

#include <glm/mat4x4.hpp>

#include "engine/render/mesh_renderer.h"

namespace zentrox {

/// Draws a model that follows its bones: the objects that bear their names, below this one or its nearest ancestor
/// that has them. They are found at creation, and may then move anywhere in the scene.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    /// Ahead of the game's components, which may take a skeleton apart.
    static constexpr int kPriority = -1000;

    /// The mesh's first bone unless content names another. Damage marks and arm glows are placed in its space.
    Ref<Transform> rootBone() const;
    const std::vector<Ref<Transform>>& bones() const { return _bones; }

    /// Finds the bones anew, after the mesh was changed.
    void BindBones();

    Vector3 VertexInWorld(size_t vertex) const override;
    std::optional<Bounds> bounds() const override;
    void Submit(DrawList& list) const override;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    bool isBound() const;
    Ref<Transform> FindBone(const std::string& name) const;
    /// From the mesh at rest to the world.
    glm::mat4 BoneMatrix(size_t bone) const;
    void MeasureBones() const;

    Ref<Transform> _rootBone;
    std::vector<Ref<Transform>> _bones;
    mutable std::vector<std::optional<Bounds>> _boneBounds;  ///< of the vertices that each moves, at rest
};

}  // namespace zentrox
