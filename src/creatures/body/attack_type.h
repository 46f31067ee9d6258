#pragma once

#include "engine/core/enum.h"
#include "engine/core/ref.h"

namespace zentrox {

class RigidBody;

/// How a contact damages.
///
/// `Enter` hurts at the first touch and `StayDamage` for as long as it lasts. The speed counts as at least 10 with
/// `MinimumVelocity`, is ignored with `ConstVelocity`, and is that between the two whole bodies with
/// `ThrowingVelocity`. With `StayFixed` or `EnterFixed` the speed is itself the magnitude of that kind of hit.
FLAGS_ENUM(eAttackType, int, Enter = 1, StayDamage = 2, MinimumVelocity = 4, ConstVelocity = 8, ThrowingVelocity = 16,
           StayFixed = 32, EnterFixed = 64, EnterStay = 3, StayOnly = 2, StayV = 6, EnterStayV = 7, StayConstV = 10,
           EnterStayThrow = 19, EnterStayFixed = 35);

/// Anything that deals hits.
class IAttacker {
public:
    /// The body that stands for the whole attacker in contact records.
    virtual Ref<RigidBody> mainRigidbody() const = 0;

protected:
    ~IAttacker() = default;
};

}  // namespace zentrox
