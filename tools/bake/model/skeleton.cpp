/*
 * Flattens a recipe's tree of bones into a list in which a parent precedes its children, each with
 * its accumulated transform to model space. A bone's place in that list is the index written into
 * vertices, so Attach and Skin both resolve names through IndexOf.
 */
#include "bake/model/skeleton.h"

#include <algorithm>

namespace zentrox::bake {
namespace {

// Vertices store a bone as a uint8_t, so indices must stay within 0 to 255.
constexpr size_t kMostBones = 256;

}  // namespace

Skeleton::Skeleton(const Recipe& bones) { Add(bones, glm::mat4(1.0f)); }

void Skeleton::Add(const Recipe& bones, const glm::mat4& parentToModel) {
    for (const auto& [name, bone] : bones.Entries()) {
        if (_bones.size() == kMostBones || std::ranges::count(_bones, name, &Bone::name) > 0) {
            bone.Fail("a model has at most 256 bones, each with a name of its own");
        }
        // A template's tree of objects may serve as it is.
        for (const std::string_view key : {"components", "tag", "layer", "active"}) {
            // Calling raw() marks the whole subtree as used, so RejectUnreadKeys does not complain
            // about keys inside it.
            bone[key].raw();
        }
        const glm::mat4 toModel = parentToModel * ReadPlacement(bone);
        _bones.push_back({name, toModel});
        Add(bone["children"], toModel);
    }
}

uint8_t Skeleton::IndexOf(const Recipe& name) const {
    const auto found = std::ranges::find(_bones, name.Text(), &Bone::name);
    if (found == _bones.end()) {
        name.Fail("there is no bone '" + name.Text() + "'");
    }
    return static_cast<uint8_t>(found - _bones.begin());
}

void Skeleton::Attach(Geometry& geometry, const Recipe& name) const {
    const uint8_t bone = IndexOf(name);
    geometry.Transform(_bones[bone].toModel);
    for (Vertex& vertex : geometry.vertices) {
        // Vertices that already carry weights, for example from Skin, keep their bones.
        if (vertex.weights == glm::vec4(0.0f)) {
            vertex.bones = {bone, 0, 0, 0};
            vertex.weights = {1, 0, 0, 0};
        }
    }
}

void Skeleton::Skin(Geometry& geometry, const Recipe& chain, float blend) const {
    // Fails unless the chain has two names, so the search below, which skips the first joint, has
    // something to find.
    chain.At(1);
    std::vector<uint8_t> links;
    std::vector<glm::vec3> joints;
    for (const Recipe& name : chain.Items()) {
        links.push_back(IndexOf(name));
        joints.emplace_back(_bones[links.back()].toModel[3]);
    }

    for (Vertex& vertex : geometry.vertices) {
        const auto distance = [&](glm::vec3 joint) { return glm::distance(joint, vertex.position); };
        const size_t joint = std::ranges::min_element(joints.begin() + 1, joints.end(), {}, distance) - joints.begin();
        const glm::vec3 in = glm::normalize(joints[joint] - joints[joint - 1]);
        const glm::vec3 out = joint + 1 < joints.size() ? glm::normalize(joints[joint + 1] - joints[joint]) : in;
        const float past = glm::dot(vertex.position - joints[joint], glm::normalize(in + out));
        // With blend 0.1, the weight passes from the previous bone to this one between 0.1 before
        // the joint and 0.1 after it, about half each at the joint. The tiny addition keeps the
        // two edges apart when blend is 0.
        const float share = glm::smoothstep(-blend, blend + 1e-6f, past);
        vertex.bones = {links[joint - 1], links[joint], 0, 0};
        vertex.weights = {1 - share, share, 0, 0};
    }
}

}  // namespace zentrox::bake
