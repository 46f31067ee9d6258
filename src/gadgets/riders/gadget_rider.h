#pragma once

#include "gadgets/kinds/gadget_swing_impact.h"

namespace zentrox {

/// A gadget that carries its creature.
// TODO(mounts): so far this is only what creatures and other gadgets ask of one.
class GadgetRider : public GadgetSwingImpact {
public:
    bool isOnGround() const { return false; }
    /// What it costs an enemy's gadget to be run into.
    float speedStaminaDamage() const { return 0; }
};

}  // namespace zentrox
