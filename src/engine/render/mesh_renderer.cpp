/*
 * Places a mesh in the world for drawing, for its bounds and for picking points on its surface.
 * Without a mesh it has one part, no bounds, and its own position as the random point.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/assets/mesh.h"
#include "engine/core/math/random.h"
#include "engine/render/pipeline/draw_list.h"

namespace zentrox {

REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::ListFields(FieldList& fields) {
    Renderer::ListFields(fields);
    fields.Add("mesh", _mesh);
}

// At least one part, because a mesh without submeshes is drawn whole and still needs a material.
size_t MeshRenderer::partCount() const { return std::max<size_t>(_mesh ? _mesh->subMeshes.size() : 0, 1); }

std::string MeshRenderer::DefaultMaterial(size_t part) const {
    if (_mesh && part < _mesh->subMeshes.size()) {
        const std::string namesake = "materials/" + _mesh->subMeshes[part].name;
        if (Assets::Exists(namesake, Material::kSuffix)) {
            return namesake;
        }
    }
    return "materials/matte";
}

Vector3 MeshRenderer::VertexInWorld(size_t vertex) const {
    return transform().PointToWorld(FromGlm(_mesh->positions[vertex]));
}

Vector3 MeshRenderer::RandomPoint(RandomStream& random) const {
    if (!_mesh || _mesh->indices.empty()) {
        return transform().position();
    }
    // Picks a triangle by number, not by area, so small triangles are as likely as large ones.
    // With 12 indices there are four, and number 2 starts at index 6.
    const size_t first = 3 * static_cast<size_t>(random.Range(0, static_cast<int>(_mesh->indices.size() / 3)));
    // Going through the virtual VertexInWorld lets a subclass that moves its vertices move the
    // random points too.
    const auto corner = [&](size_t offset) { return VertexInWorld(_mesh->indices[first + offset]); };
    const Vector3 onEdge = Lerp(corner(1), corner(2), random.Value());
    // The root spreads points evenly over the triangle: the part within half the way from corner 0
    // has a quarter of the area, and a value of 0.25 gives just that half.
    return Lerp(corner(0), onEdge, std::sqrt(random.Value()));
}

std::optional<Bounds> MeshRenderer::bounds() const {
    if (!_mesh) {
        return std::nullopt;
    }
    return Transformed({FromGlm(_mesh->boundsMin), FromGlm(_mesh->boundsMax)}, LocalToWorld(transform()));
}

void MeshRenderer::Submit(DrawList& list) const {
    const glm::mat4 toWorld = LocalToWorld(transform());
    // Must come before AddMesh, whose batches copy the matrix. It is passed as a function so that
    // the inverse is worked out just for materials with marks.
    list.SetMarkSpace([&] { return glm::inverse(glm::scale(toWorld, ToGlm(transform().localScale()))); });
    list.AddMesh(_mesh, Pose(toWorld));
}

}  // namespace zentrox
