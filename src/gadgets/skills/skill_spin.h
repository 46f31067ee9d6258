#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// The skill that spins a creature like a rotor.
// TODO(skills): so far this is only what the posture controller asks of it.
class SkillSpin : public Component {
public:
    /// These two take the posture controller's own turning out of the spin.
    void ModTorque(Vector3& /*torqueRatio*/, bool& /*powerTorque*/) {}
    void ModRelTorque(Vector3& /*bodyTorque*/) {}
};

}  // namespace zentrox
