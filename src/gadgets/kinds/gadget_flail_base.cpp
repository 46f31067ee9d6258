/*
 * Keeps the hanging part on the proper side when the gadget changes hands, by mirroring its
 * joint's anchor before the base handles the change.
 */
#include "gadgets/kinds/gadget_flail_base.h"

#include "engine/physics/joint.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetFlailBase);

void GadgetFlailBase::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_rootJoint", _rootJoint);
}

void GadgetFlailBase::OnCreate() {
    Gadget::OnCreate();
    if (_rootJoint) {
        _rootConnectedAnchor = _rootJoint->settings().connectedAnchor;
    }
}

void GadgetFlailBase::SetRight(int right, bool reverse) {
    const int side = right ^ static_cast<int>(reverse);
    if (side != _handOfs && _rootJoint) {
        _rootJoint->Edit().autoConnectedAnchor = false;
        // Mirrors the anchor saved at creation, not the current one, so repeated changes can't add
        // up: a saved x of 0.2 gives -0.2 for side 1 and 0.2 otherwise.
        _rootJoint->Edit().connectedAnchor = Scale(_rootConnectedAnchor, {side == 1 ? -1.0f : 1.0f, 1, 1});
    }
    Gadget::SetRight(right, reverse);
}

}  // namespace zentrox
