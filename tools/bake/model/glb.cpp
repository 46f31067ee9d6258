/*
 * Writes a model as a binary glTF file: a JSON chunk that describes it, then a chunk of raw
 * numbers. GlbWriter grows both together, since each array appended to the binary also gets its
 * entries in the JSON. EncodeGlb adds the vertex attributes, then a skin if there are bones, then
 * one primitive for each material. Finish comes last, because it records the final size of the
 * binary.
 */
#include "bake/model/glb.h"

#include <glm/gtc/type_ptr.hpp>

namespace zentrox::bake {
namespace {

enum ComponentType { kUnsignedByte = 5121, kUnsignedInt = 5125, kFloat = 5126 };

// On a little-endian machine, which is the order that the format wants, 2 gives the bytes 2, 0, 0,
// 0.
std::string Word(size_t number) {
    const auto word = static_cast<uint32_t>(number);
    return {reinterpret_cast<const char*>(&word), sizeof(word)};
}

class GlbWriter {
public:
    // Views and accessors are added in pairs, so one index serves both. The element types used
    // here are multiples of 4 bytes long, which keeps the offsets aligned without padding: ten
    // VEC3 positions end at byte 120, where the next array starts.
    template <typename Element>
    size_t AddAccessor(const std::vector<Element>& elements, const char* type, ComponentType componentType) {
        const size_t length = elements.size() * sizeof(Element);
        const size_t index = document["accessors"].size();
        document["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", _binary.size()}, {"byteLength", length}});
        document["accessors"].push_back(
            {{"bufferView", index}, {"componentType", componentType}, {"count", elements.size()}, {"type", type}});
        _binary.append(reinterpret_cast<const char*>(elements.data()), length);
        return index;
    }

    template <typename Element>
    size_t AddAttribute(const Geometry& geometry, Element Vertex::* member, const char* type,
                        ComponentType componentType = kFloat) {
        std::vector<Element> elements;
        for (const Vertex& vertex : geometry.vertices) {
            elements.push_back(vertex.*member);
        }
        return AddAccessor(elements, type, componentType);
    }

    std::string Finish() {
        document["buffers"].push_back({{"byteLength", _binary.size()}});
        std::string json = document.dump();
        // Chunks must be multiples of 4 bytes long, and trailing spaces do not change JSON: 1021
        // bytes grow to 1024.
        json.resize((json.size() + 3) / 4 * 4, ' ');
        const std::string chunks =
            Word(json.size()) + "JSON" + json + Word(_binary.size()) + std::string("BIN\0", 4) + _binary;
        // The 12 bytes are the header itself: the magic, the version and this total.
        return "glTF" + Word(2) + Word(12 + chunks.size()) + chunks;
    }

    Value document = {{"asset", {{"version", "2.0"}}}};

private:
    std::string _binary;
};

void AddSkin(GlbWriter& writer, const Skeleton& skeleton) {
    Value joints;
    std::vector<glm::mat4> inverseBinds;
    for (const Skeleton::Bone& bone : skeleton.bones()) {
        // Read before the push below, so it is the index of the node about to be added. Node 0 is
        // the mesh, so the first bone becomes node 1.
        joints.push_back(writer.document["nodes"].size());
        writer.document["scenes"][0]["nodes"].push_back(joints.back());
        const float* matrix = glm::value_ptr(bone.toModel);
        writer.document["nodes"].push_back({{"name", bone.name}, {"matrix", std::vector(matrix, matrix + 16)}});
        // Has to keep the order of the joints, as glTF matches the two lists by position.
        inverseBinds.push_back(glm::inverse(bone.toModel));
    }
    const size_t accessor = writer.AddAccessor(inverseBinds, "MAT4", kFloat);
    writer.document["skins"].push_back({{"joints", joints}, {"inverseBindMatrices", accessor}});
    writer.document["nodes"][0]["skin"] = 0;
}

}  // namespace

std::string EncodeGlb(const Geometry& geometry, const std::vector<std::string>& materials, const Skeleton& skeleton) {
    GlbWriter writer;
    writer.document["nodes"][0]["mesh"] = 0;
    writer.document["scenes"][0]["nodes"][0] = 0;

    Value attributes;
    attributes["POSITION"] = writer.AddAttribute(geometry, &Vertex::position, "VEC3");
    const auto [low, high] = geometry.Bounds();
    // Accessor 0 holds the positions only because they were added first; adding anything before
    // them would put the bounds on the wrong array.
    writer.document["accessors"][0]["min"] = {low.x, low.y, low.z};
    writer.document["accessors"][0]["max"] = {high.x, high.y, high.z};
    attributes["NORMAL"] = writer.AddAttribute(geometry, &Vertex::normal, "VEC3");
    attributes["TEXCOORD_0"] = writer.AddAttribute(geometry, &Vertex::uv, "VEC2");
    attributes["COLOR_0"] = writer.AddAttribute(geometry, &Vertex::color, "VEC4");
    if (!skeleton.bones().empty()) {
        attributes["JOINTS_0"] = writer.AddAttribute(geometry, &Vertex::bones, "VEC4", kUnsignedByte);
        attributes["WEIGHTS_0"] = writer.AddAttribute(geometry, &Vertex::weights, "VEC4");
        AddSkin(writer, skeleton);
    }

    for (int material = 0; material < static_cast<int>(materials.size()); ++material) {
        // The primitives share all attributes and differ in their indices alone. A triangle goes
        // in when its material equals this place in the list.
        std::vector<uint32_t> indices;
        for (const Triangle& triangle : geometry.triangles) {
            if (triangle.material == material) {
                indices.insert(indices.end(), triangle.corners.begin(), triangle.corners.end());
            }
        }
        // Refused here, since glTF does not allow an accessor without elements.
        if (indices.empty()) {
            throw BakeError("materials: no part uses '" + materials[material] + "'");
        }
        const size_t accessor = writer.AddAccessor(indices, "SCALAR", kUnsignedInt);
        writer.document["materials"].push_back({{"name", materials[material]}});
        writer.document["meshes"][0]["primitives"].push_back(
            {{"attributes", attributes}, {"indices", accessor}, {"material", material}});
    }
    return writer.Finish();
}

}  // namespace zentrox::bake
