#pragma once

#include "bake/model/geometry.h"

namespace zentrox::bake {

/// A model's `bones` at rest.
class Skeleton {
public:
    struct Bone {
        std::string name;
        glm::mat4 toModel;
    };

    explicit Skeleton(const Recipe& bones);

    const std::vector<Bone>& bones() const { return _bones; }

    /// Takes geometry from the space of the named bone to the model's, and binds what is not yet bound to that bone.
    void Attach(Geometry& geometry, const Recipe& name) const;

    /// Binds geometry in the model's space to a chain of bones, blending over `blend` units either side of each joint.
    void Skin(Geometry& geometry, const Recipe& chain, float blend) const;

private:
    void Add(const Recipe& bones, const glm::mat4& parentToModel);
    uint8_t IndexOf(const Recipe& name) const;

    std::vector<Bone> _bones;
};

}  // namespace zentrox::bake
