/*
 * Moves a mesh by the scene objects that stand for its bones. BindBones fills the list of bones,
 * in the order of the mesh's own, and bounds, vertex positions and drawing all go through
 * BoneMatrix. While the list does not match the mesh, each of them falls back to the rigid
 * MeshRenderer.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/assets/mesh.h"
#include "engine/render/pipeline/draw_list.h"

namespace zentrox {

REGISTER_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::ListFields(FieldList& fields) {
    MeshRenderer::ListFields(fields);
    fields.Add("rootBone", _rootBone);
    fields.Add("bones", _bones);
}

void SkinnedMeshRenderer::OnCreate() {
    // Bones that came with the content are kept if their number fits the mesh.
    if (!isBound()) {
        BindBones();
    }
}

// Only the number is compared. A new mesh with as many bones passes too, so BindBones has to
// follow each change of mesh.
bool SkinnedMeshRenderer::isBound() const { return mesh() && !_bones.empty() && _bones.size() == mesh()->bones.size(); }

Ref<Transform> SkinnedMeshRenderer::rootBone() const {
    if (_rootBone) {
        return _rootBone;
    }
    return !_bones.empty() && _bones.front() ? _bones.front() : Ref(&transform());
}

void SkinnedMeshRenderer::BindBones() {
    _bones.clear();
    // Has to be emptied here, because bounds() measures again only when the sizes differ.
    _boneBounds.clear();
    if (!mesh()) {
        return;
    }
    if (mesh()->bones.size() > Pose::kMostPerDraw) {
        Log::Error("{0}: {1} has more than {2} bones", Describe(), mesh()->id(), Pose::kMostPerDraw);
        // Leaves the list empty, so the mesh is drawn rigid.
        return;
    }
    for (const Mesh::Bone& bone : mesh()->bones) {
        _bones.push_back(FindBone(bone.name));
        // The first bone is the model's own object, whatever that has been named.
        if (!_bones.back() && _bones.size() > 1) {
            Log::Error("{0}: no object is named after the bone {1}", Describe(), bone.name);
        }
    }
}

Ref<Transform> SkinnedMeshRenderer::FindBone(const std::string& name) const {
    Ref<Transform> found;
    // Searches this object and what is below it, then widens to each ancestor in turn, so the
    // nearest match wins. Within one scope the first one visited is kept.
    for (const SceneObject* scope = &object(); scope && !found; scope = scope->parent()) {
        scope->Visit(true, [&](const SceneObject& candidate) {
            if (!found && candidate.name() == name) {
                found = candidate.transform();
            }
        });
    }
    return found;
}

glm::mat4 SkinnedMeshRenderer::BoneMatrix(size_t bone) const {
    // A bone without an object leaves its vertices where the rigid mesh would have them.
    return _bones[bone] ? LocalToWorld(*_bones[bone]) * mesh()->bones[bone].inverseBind : LocalToWorld(transform());
}

Vector3 SkinnedMeshRenderer::VertexInWorld(size_t vertex) const {
    if (!isBound()) {
        return MeshRenderer::VertexInWorld(vertex);
    }
    glm::vec4 position(0.0f);
    for (int influence = 0; influence < 4; ++influence) {
        if (const float weight = mesh()->boneWeights[vertex][influence]; weight > 0) {
            // Each bone pulls by its weight: if one with 0.25 moves 4 units and the one with 0.75
            // stays, the vertex moves 1 unit.
            position +=
                BoneMatrix(mesh()->boneIndices[vertex][influence]) * glm::vec4(mesh()->positions[vertex], 1) * weight;
        }
    }
    return FromGlm(position);
}

void SkinnedMeshRenderer::MeasureBones() const {
    _boneBounds.assign(_bones.size(), std::nullopt);
    for (size_t vertex = 0; vertex < mesh()->positions.size(); ++vertex) {
        const Vector3 position = FromGlm(mesh()->positions[vertex]);
        for (int influence = 0; influence < 4; ++influence) {
            if (mesh()->boneWeights[vertex][influence] > 0) {
                // A vertex counts for each bone that moves it, so the boxes of neighbouring bones
                // overlap.
                Enclose(_boneBounds[mesh()->boneIndices[vertex][influence]], {position, position});
            }
        }
    }
}

std::optional<Bounds> SkinnedMeshRenderer::bounds() const {
    if (!isBound()) {
        return MeshRenderer::bounds();
    }
    if (_boneBounds.size() != _bones.size()) {
        MeasureBones();
    }
    std::optional<Bounds> all;
    for (size_t bone = 0; bone < _bones.size(); ++bone) {
        if (_boneBounds[bone]) {
            // Moving one box per bone spares a walk over all vertices. A posed vertex is a
            // weighted mean of points inside these boxes, so the joint box holds it.
            Enclose(all, Transformed(*_boneBounds[bone], BoneMatrix(bone)));
        }
    }
    return all;
}

void SkinnedMeshRenderer::Submit(DrawList& list) const {
    if (!isBound()) {
        MeshRenderer::Submit(list);
        return;
    }
    std::vector<Pose> poses;
    for (size_t bone = 0; bone < _bones.size(); ++bone) {
        poses.emplace_back(BoneMatrix(bone));
    }
    // Built from position and rotation alone, so the scale of the root bone does not enter the
    // space of the marks.
    list.SetMarkSpace([this] { return glm::inverse(ToMatrix(rootBone()->position(), rootBone()->rotation())); });
    list.AddSkinnedMesh(mesh(), poses);
}

}  // namespace zentrox
