#pragma once

#include "framework/physics/raycast_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/modules/power_modules.h"

namespace zentrox {

/// A live fish that the stage lets loose. Left alone it swims on by itself, keeps upright, holds a few units over the
/// ground and turns back once it strays too far from the stage's centre. A claw may grab it, and then it drags its
/// holder the way that the arm points, tiring the arm as it wriggles.
class GadgetTuna : public Gadget {
public:
    /// What the arm that holds it pays.
    float staminaWastePerSec() const override { return kHeldStaminaWaste; }

    /// The fish's own steering for one step: upright, back toward the centre, and to its swimming height.
    void ControlTourque();

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;
    void FixedUpdateOnNetwork() override;
    void GetSyncAxis(eAxisFlag& position, eAxisFlag& rotation) const override;

private:
    static constexpr float kHeldStaminaWaste = 0.4f;  ///< of the arm's stamina, a second
    static constexpr float kSwimDrag = 0.5f;

    Ref<Transform> _handNode;
    GadgetModuleThrust _thrust;
    Ref<Transform> _centerOfStage;    ///< none on a stage that gives it nothing to circle
    float _swimRadius = 50;           ///< units from the centre, beyond which it turns back
    Vector3 swimAccel;                ///< in its own axes
    RaycastHandle _raycast;           ///< the ground under it, as the last frame found it
    Vector3 _controlTorque{5, 5, 5};  ///< x and z keep it upright; y turns it back
};

}  // namespace zentrox
