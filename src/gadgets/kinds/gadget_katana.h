#pragma once

#include "gadgets/gadget.h"

namespace zentrox {

/// A blade whose point always cuts, and whose flat cuts too while it is drawn along its edge.
class GadgetKatana : public Gadget {
protected:
    void ListFields(FieldList& fields) override;
    void OnStep() override;
    bool BladeIneffectiveCheck(const ContactPoint& contact) const override;

private:
    float _tipRadius = 0.5f;
    Vector3 _tipPositionCache;  ///< at the end of this step
    Vector3 _prevTipPosition;   ///< and of the one before
};

}  // namespace zentrox
