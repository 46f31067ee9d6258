#pragma once

#include "gadgets/kinds/gadget_javelin.h"
#include "gadgets/kinds/gadget_swing_impact.h"

namespace zentrox {

/// A club that, thrown, flies back towards its thrower's claw, which may take it again at once.
class GadgetWarHammer : public GadgetSwingImpact {
public:
    bool CanEquip(Ref<AttackSensorScissor> claw) const override;
    bool OnPurge(bool throwing) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnThrowFinish() override;

private:
    ThrowReturn _return;
};

}  // namespace zentrox
