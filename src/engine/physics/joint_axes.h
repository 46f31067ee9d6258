#pragma once

#include <limits>

namespace zentrox {

class FieldList;

inline constexpr float kUnlimitedForce = std::numeric_limits<float>::max();

/// A spring and damper that pull a joint toward its target. Stable at any stiffness.
struct JointDrive {
    float spring = 0;  ///< force per unit, or torque per radian
    float damper = 0;
    float maxForce = kUnlimitedForce;

    bool isActive() const { return (spring > 0 || damper > 0) && maxForce > 0; }
    void ListFields(FieldList& fields);
    bool operator==(const JointDrive&) const = default;
};

/// Softens a joint limit. With no spring the limit is a hard stop.
struct LimitSpring {
    float spring = 0;
    float damper = 0;

    void ListFields(FieldList& fields);
    bool operator==(const LimitSpring&) const = default;
};

}  // namespace zentrox
