/*
 * A swing weapon whose return helper can admit a claw the base rule would refuse, and hears of a
 * purge before the base class does.
 */
#include "gadgets/kinds/gadget_war_hammer.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetWarHammer);

void GadgetWarHammer::ListFields(FieldList& fields) {
    GadgetSwingImpact::ListFields(fields);
    _return.ListFields(fields);
}

bool GadgetWarHammer::CanEquip(Ref<AttackSensorScissor> claw) const {
    return _return.CanCatch(*this, claw) || GadgetSwingImpact::CanEquip(claw);
}

bool GadgetWarHammer::OnPurge(bool throwing) {
    _return.OnPurge(*this, throwing);
    return GadgetSwingImpact::OnPurge(throwing);
}

void GadgetWarHammer::OnThrowFinish() {
    if (const Ref<RigidBody> body = purgedRigidBody()) {
        _return.Bounce(*this);
        // Without gravity, drag alone slows the body between other pushes.
        body->SetUseGravity(false);
        body->SetDrag(1);
    }
}

}  // namespace zentrox
