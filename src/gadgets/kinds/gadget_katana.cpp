#include "gadgets/kinds/gadget_katana.h"

namespace zentrox {

REGISTER_COMPONENT(GadgetKatana);

void GadgetKatana::ListFields(FieldList& fields) {
    Gadget::ListFields(fields);
    fields.Add("_tipRadius", _tipRadius);
}

void GadgetKatana::OnStep() {
    Gadget::OnStep();
    _prevTipPosition = _tipPositionCache;
    _tipPositionCache = tipPosition();
}

bool GadgetKatana::BladeIneffectiveCheck(const ContactPoint& contact) const {
    if (!Gadget::BladeIneffectiveCheck(contact)) {
        return false;
    }
    if (Distance(contact.point, _tipTransform->position()) <= _tipRadius) {
        return false;
    }
    // The tip node faces the way that the point does: a thrust drives the flat in as a cut.
    return Dot(_tipPositionCache - _prevTipPosition, _tipTransform->forward()) <= 0;
}

}  // namespace zentrox
