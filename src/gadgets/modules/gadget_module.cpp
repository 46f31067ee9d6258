/*
 * Keeps a module's holder field current through the gadget's parent event; a null body leaves the
 * last holder in place.
 */
#include "gadgets/modules/gadget_module.h"

#include "creatures/body/creature_body.h"

namespace zentrox {

void GadgetModule::TrackHolder(Ref<CreatureBody>& holder) const {
    _gadget->onGetParent.Subscribe(_gadget.get(), [&holder](Ref<RigidBody> body) {
        if (body) {
            holder = body->GetComponentInParent<CreatureBody>();
        }
    });
}

}  // namespace zentrox
