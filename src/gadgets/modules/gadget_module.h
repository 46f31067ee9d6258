#pragma once

#include "gadgets/gadget.h"

namespace zentrox {

/// A piece of behaviour that several kinds of gadget share. The gadget holds it, sets it up and drives it.
class GadgetModule {
public:
    virtual ~GadgetModule() = default;

    virtual void Setup(Ref<Gadget> gadget) { _gadget = gadget; }

protected:
    /// From now on `holder`, a field of this module, names the creature that last held the gadget.
    void TrackHolder(Ref<CreatureBody>& holder) const;

    Ref<Gadget> _gadget;
};

}  // namespace zentrox
