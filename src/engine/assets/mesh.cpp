/*
 * Fills a `Mesh` from a binary glTF file. `Read` parses the file, `ReadMesh` copies vertices,
 * indices and bones out of its buffers, and the bounds are worked out last from the positions.
 * Whatever standard exception arises on the way leaves `Read` as a `DataError`.
 */
#include "engine/assets/mesh.h"

#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

#include <glm/common.hpp>

namespace zentrox {
namespace {

/// The baker packs every accessor tightly, in the very layout that `Mesh` uses.
template <typename Element>
std::vector<Element> ReadAccessor(const tinygltf::Model& model, int index) {
    // A bad index, -1 included, makes `at` throw.
    const tinygltf::Accessor& accessor = model.accessors.at(index);
    const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
    const std::vector<unsigned char>& bytes = model.buffers.at(view.buffer).data;
    const size_t start = view.byteOffset + accessor.byteOffset;
    // The start is tested first, since the unsigned subtraction would wrap around. Dividing the
    // space instead of multiplying the count avoids overflow: 100 bytes with a start of 40 leave
    // 60, room for five 12-byte vectors.
    if (accessor.ByteStride(view) != sizeof(Element) || start > bytes.size() ||
        accessor.count > (bytes.size() - start) / sizeof(Element)) {
        throw std::runtime_error("its data is not laid out as the baker writes it");
    }
    std::vector<Element> elements(accessor.count);
    std::memcpy(elements.data(), bytes.data() + start, elements.size() * sizeof(Element));
    return elements;
}

// Submeshes, indices and bones are appended, so the mesh must come in empty.
void ReadMesh(const tinygltf::Model& model, Mesh& mesh) {
    // All primitives share one set of vertices.
    const std::vector<tinygltf::Primitive>& primitives = model.meshes.at(0).primitives;
    const std::map<std::string, int>& attributes = primitives.at(0).attributes;

    mesh.positions = ReadAccessor<glm::vec3>(model, attributes.at("POSITION"));
    mesh.normals = ReadAccessor<glm::vec3>(model, attributes.at("NORMAL"));
    mesh.uvs = ReadAccessor<glm::vec2>(model, attributes.at("TEXCOORD_0"));
    mesh.colors = ReadAccessor<glm::vec4>(model, attributes.at("COLOR_0"));

    for (const tinygltf::Primitive& primitive : primitives) {
        const std::vector<uint32_t> indices = ReadAccessor<uint32_t>(model, primitive.indices);
        // The first index is taken before the indices are appended. Primitives of 300 and 120
        // indices give the runs (0, 300) and (300, 120).
        mesh.subMeshes.push_back({model.materials.at(primitive.material).name,
                                  static_cast<uint32_t>(mesh.indices.size()), static_cast<uint32_t>(indices.size())});
        mesh.indices.insert(mesh.indices.end(), indices.begin(), indices.end());
    }

    if (!model.skins.empty()) {
        const tinygltf::Skin& skin = model.skins[0];
        mesh.boneIndices = ReadAccessor<glm::u8vec4>(model, attributes.at("JOINTS_0"));
        mesh.boneWeights = ReadAccessor<glm::vec4>(model, attributes.at("WEIGHTS_0"));
        for (const glm::mat4& inverseBind : ReadAccessor<glm::mat4>(model, skin.inverseBindMatrices)) {
            // The number of bones so far is the index of the joint that belongs to this matrix.
            // The order must stay that of the skin's joints, because `boneIndices` counts in it.
            mesh.bones.push_back({model.nodes.at(skin.joints.at(mesh.bones.size())).name, inverseBind});
        }
    }
    mesh.RecalculateBounds();
}

}  // namespace

void Mesh::Read(const std::filesystem::path& file) {
    try {
        tinygltf::Model model;
        std::string error;
        std::string warning;
        if (!tinygltf::TinyGLTF().LoadBinaryFromFile(&model, &error, &warning, file.string())) {
            throw std::runtime_error(error);
        }
        ReadMesh(model, *this);
    } catch (const std::exception& error) {
        throw DataError(std::string("not a baked model: ") + error.what());
    }
}

void Mesh::RecalculateBounds() {
    // Starting from a real position keeps the origin out of the box: x values of 2 and 5 give 2 to
    // 5, not 0 to 5. Without positions the box is a point at zero.
    boundsMin = boundsMax = positions.empty() ? glm::vec3(0.0f) : positions[0];
    for (const glm::vec3& position : positions) {
        boundsMin = glm::min(boundsMin, position);
        boundsMax = glm::max(boundsMax, position);
    }
}

}  // namespace zentrox
