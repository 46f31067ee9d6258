#pragma once

#include "gadgets/gadget.h"

namespace zentrox {

/// A gadget that carries its creature.
// TODO(gadgets): so far this is only what a creature asks of one.
class GadgetRider : public Gadget {
public:
    bool isOnGround() const { return false; }
};

}  // namespace zentrox
