#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace zentrox {

class RigidBody;

/// Stops a loose chain of bodies from stretching. Its links may shorten freely.
class DistanceKeeper : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;

private:
    std::vector<Ref<RigidBody>> _rigidBodies;  ///< from the anchor to the free end
    std::vector<float> _distance;              ///< from each body to the next, at the start
};

}  // namespace zentrox
