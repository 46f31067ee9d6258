#pragma once

#include "engine/render/renderer.h"

namespace zentrox {

struct Mesh;
class RandomStream;

/// Draws a model at its object. A part without a material takes the one of its own name under materials/.
class MeshRenderer : public Renderer {
public:
    const AssetRef<Mesh>& mesh() const { return _mesh; }
    /// A mesh must not change once it has been drawn: hand over a new one.
    void SetMesh(AssetRef<Mesh> mesh) { _mesh = std::move(mesh); }

    /// Somewhere on the surface, in the world.
    Vector3 RandomPoint(RandomStream& random) const;
    virtual Vector3 VertexInWorld(size_t vertex) const;

    std::optional<Bounds> bounds() const override;
    void Submit(DrawList& list) const override;

protected:
    void ListFields(FieldList& fields) override;
    size_t partCount() const override;
    std::string DefaultMaterial(size_t part) const override;

private:
    AssetRef<Mesh> _mesh;
};

}  // namespace zentrox
