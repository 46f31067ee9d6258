#pragma once

#include <span>
#include <vector>

#include "engine/scene/component.h"

namespace zentrox {

/// Lays out the bones of a fish, and gives its tail to an `AnimatorFish`.
class BoneBuilderFish : public Component {
public:
    /// Makes the nodes from `first` on a chain of jointed bodies that hangs from a kinematic one.
    static void BuildRigids(std::span<const Ref<SceneObject>> nodes, size_t first);

    /// Replaces the bones of an earlier build.
    void BuildBones();
    /// The root, the three joints of the tail, the head and the mouth.
    const std::vector<Ref<Transform>>& bones() const { return _bones; }

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<SceneObject> AddBone(std::string boneName, Transform& parent, const Vector3& placeInLengths);

    Ref<SceneObject> _animatorOwner;  ///< this object when unset
    std::vector<Ref<Transform>> _bones;
    float _width = 1;  ///< the fish's length
    bool _buildRigids = true;
};

}  // namespace zentrox
