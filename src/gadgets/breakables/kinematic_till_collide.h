#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class RigidBody;

/// Holds a stage object still until something touches it.
// TODO(gadgets): so far this is only what its checker asks of it.
class KinematicTillCollide : public Component {
public:
    Ref<RigidBody> rigidBody() const { return nullptr; }
    bool hasGadget() const { return false; }
};

}  // namespace zentrox
