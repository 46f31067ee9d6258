#pragma once

#include "gadgets/kinds/gadget_flail_base.h"

namespace zentrox {

/// A heavy weapon. A fast enough hit winds its victim, and keeps shoving it along the swing for half a second.
class GadgetSwingImpact : public GadgetFlailBase {
protected:
    void ListFields(FieldList& fields) override;
    void OnStep() override;
    Ref<CreatureBody> HandleContactBegin(const Collision& collision) override;

private:
    void Impact(CreatureBody& victim, const Collision& collision);

    float _impactSpeed = 30;  ///< 0 switches impacts off
    float _hitAccelImpact = 100;

    Vector3 _prevTipPosition;
    Vector3 _tipVec;  ///< how far the tip moved in the last step
    Ref<RigidBody> _hitRigid;
    Vector3 _impactVector;
    float _hitTime = 0;
    float _effectTime = 0;
};

}  // namespace zentrox
