#pragma once

#include "gadgets/modules/gadget_module.h"

namespace zentrox {

/// Spins a gadget that has left the hand, and flies a thrown one at exactly the least speed of a throw.
class ShurikenModule : public GadgetModule {
public:
    /// To be called after the gadget's own release.
    void OnPurge();
    void OnChangeState();
    /// Returns whether it has taken the place of the gadget's own flight in this step.
    bool FixedUpdateOnPurged();

    void SetSpinReversed(bool reversed) { _rotationTorque = std::copysign(_rotationTorque, reversed ? -1.0f : 1.0f); }

    void ListFields(FieldList& fields);

private:
    float _rotationTorque = 100;  ///< an angular acceleration; 0 switches the module off
    float _torqueTime = 0;        ///< seconds of the flight in which it acts; 0 for all
    bool _torqueOnlyThrowing = false;
    Ref<Transform> _rotPoint;
    Vector3 _rotAxis = Vector3::right;

    std::optional<Vector3> defaultCenterOfMass;
};

}  // namespace zentrox
