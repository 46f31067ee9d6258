#pragma once

#include "engine/core/math/vector.h"

namespace zentrox {

class CreatureBody;
class MessageReader;
class MessageWriter;

/// What a creature's control layers are doing at one moment. A replica is driven by these, not by its owner's input.
struct NetworkRecord {
    /// Past `t` = 1 the arms carry on along their last change, while everything else holds.
    static NetworkRecord Lerp(const NetworkRecord& from, const NetworkRecord& to, float t);

    /// Puts both arms at rest.
    void Init();

    void Record(CreatureBody& body);

    /// Sets the creature's arms, legs and stamina. The forces are left to the record player.
    void Apply(CreatureBody& body) const;

    Vector3 GetArm(int index) const { return index == 0 ? armLeft : armRight; }

    void Write(MessageWriter& writer) const;
    void Read(MessageReader& reader);

    bool operator==(const NetworkRecord&) const = default;

    Vector3 armLeft;  ///< steering ratios
    Vector3 armRight;
    Vector3 wforce;  ///< the walk force, in world space
    Vector3 dashForce;
    Vector3 _controlTorque;
    Vector3 _moveTorque;
    float _leftLegCycle = 0;
    float _rightLegCycle = 0;
    float _leftArmStamina = 0;
    float _rightArmStamina = 0;
    float _bodyStamina = 0;
};

}  // namespace zentrox
