/*
 * Collects what renderers submit into batches, each of which becomes one draw call, and puts them
 * in drawing order. Add notes the renderer and its bounds and then calls its Submit, which calls
 * back into SetMarkSpace and the methods that add geometry. These rely on what Add noted, so they
 * belong inside Submit. Sort comes after the last Add.
 */
#include "engine/render/pipeline/draw_list.h"

#include "engine/assets/mesh.h"
#include "engine/render/renderer.h"

namespace zentrox {
namespace {

bool HasMarks(const AssetRef<Material>& material) {
    return material->HasKeyword("_DAMAGED") || material->HasKeyword("_ARM_SINGLE") || material->HasKeyword("_ARM_TWIN");
}

bool IsOpaque(const DrawList::Batch& batch) { return batch.material->blend() == Blend::Opaque; }

size_t PartCount(const Mesh& mesh) { return std::max<size_t>(mesh.subMeshes.size(), 1); }

}  // namespace

void DrawList::Add(const Renderer& renderer, const Bounds& bounds) {
    _renderer = &renderer;
    _bounds = bounds;
    // Batches from this index on belong to the current renderer; AddMesh and AddStrip use it to
    // tell them from earlier ones.
    _firstOwnBatch = _batches.size();
    _worldToMarks.reset();
    Guarded(renderer, "Submit", [&] { renderer.Submit(*this); });
}

void DrawList::SetMarkSpace(const std::function<glm::mat4()>& worldToMarks) {
    if (std::ranges::any_of(_renderer->sharedMaterials(), HasMarks)) {
        _worldToMarks = worldToMarks();
    }
}

DrawList::Batch DrawList::NewBatch(size_t part) const {
    const Renderer::Materials& materials = _renderer->sharedMaterials();
    // Parts beyond the last material share it: with two materials, part 3 takes number 1. There
    // must be at least one. The batch holds plain pointers, so materials and properties must live
    // until the list is drawn.
    Batch batch{.material = materials[std::min(part, materials.size() - 1)].get(),
                .overrides = _renderer->properties().values().empty() ? nullptr : &_renderer->properties(),
                .worldToMarks = _worldToMarks,
                .distance = Distance(_eye, _bounds.center())};
    // Going by the far side puts the ground after what stands on it, so its hidden pixels are never shaded.
    if (IsOpaque(batch)) {
        batch.distance += _bounds.extents().magnitude();
    }
    return batch;
}

DrawList::Batch DrawList::NewMeshBatch(const AssetRef<Mesh>& mesh, size_t part, const Pose& pose) const {
    Batch batch = NewBatch(part);
    batch.mesh = mesh;
    batch.firstIndex = mesh->subMeshes.empty() ? 0 : mesh->subMeshes[part].firstIndex;
    batch.indexCount = mesh->subMeshes.empty() ? mesh->indices.size() : mesh->subMeshes[part].indexCount;
    // A negative determinant means that the pose mirrors the mesh, which reverses the winding of
    // its triangles: scale (-1, 1, 1) does, (-1, -1, 1) does not.
    batch.isMirrored = glm::determinant(glm::mat3(pose.rows)) < 0;
    return batch;
}

void DrawList::AddMesh(const AssetRef<Mesh>& mesh, const Pose& pose) {
    for (size_t part = 0; part < PartCount(*mesh); ++part) {
        Batch batch = NewMeshBatch(mesh, part, pose);
        const BatchKey key{batch.material, batch.overrides, mesh.get(), batch.firstIndex, batch.isMirrored};
        const auto [open, isNew] = _openBatches.try_emplace(key, _batches.size());

        // Different renderers can share a batch if it is opaque and has no mark matrix, which
        // belongs to one renderer. See-through ones stay apart to be sorted by distance: ten equal
        // rocks can be one batch, ten panes of glass are ten.
        const bool mayJoin = open->second >= _firstOwnBatch || (IsOpaque(batch) && !batch.worldToMarks);
        if (isNew || !mayJoin || _batches[open->second].poses.size() == Pose::kMostPerDraw) {
            // From here on, further poses with this key go to the new batch.
            open->second = _batches.size();
            _batches.push_back(std::move(batch));
        }
        _batches[open->second].poses.push_back(pose);
    }
}

void DrawList::AddSkinnedMesh(const AssetRef<Mesh>& mesh, std::span<const Pose> bones) {
    for (size_t part = 0; part < PartCount(*mesh); ++part) {
        // Needs at least one bone, whose pose also decides whether the model counts as mirrored.
        Batch batch = NewMeshBatch(mesh, part, bones.front());
        batch.poses.assign(bones.begin(), bones.end());
        batch.isSkinned = true;
        _batches.push_back(std::move(batch));
    }
}

void DrawList::AddStrip(std::span<const EffectVertex> rungs) {
    // Strips that a renderer adds in a row share one batch, drawn with its first material; a mesh
    // in between starts a new one.
    if (_batches.size() == _firstOwnBatch || _batches.back().mesh) {
        _batches.push_back(NewBatch(0));
        _batches.back().firstIndex = _indices.size();
        // The identity, since the vertices of strips are not moved by a pose of their own.
        _batches.back().poses.emplace_back(glm::mat4(1.0f));
    }
    const auto first = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), rungs.begin(), rungs.end());
    // Vertices come in pairs, and two neighbouring pairs make two triangles. Six vertices from 0
    // give (0, 1, 2), (2, 1, 3), (2, 3, 4) and (4, 3, 5). Fewer than four give none, and strips
    // are not joined to each other.
    for (uint32_t corner = first; corner + 3 < _vertices.size(); corner += 2) {
        _indices.insert(_indices.end(), {corner, corner + 1, corner + 2, corner + 2, corner + 1, corner + 3});
    }
    _batches.back().indexCount = _indices.size() - _batches.back().firstIndex;
}

void DrawList::Sort() {
    // The map holds positions in the batch list, which sorting makes stale.
    _openBatches.clear();
    std::ranges::stable_sort(_batches, {}, [](const Batch& batch) {
        // Opaque batches come first, as false sorts before true. Order counts before distance for
        // both kinds; then opaque ones go from near to far and see-through ones from far to near:
        // distances 3 and 8 become -3 and -8, so 8 is drawn first. Ties keep the order in which
        // they were submitted.
        return std::tuple(!IsOpaque(batch), batch.material->order(),
                          IsOpaque(batch) ? batch.distance : -batch.distance);
    });
}

}  // namespace zentrox
