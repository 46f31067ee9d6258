#pragma once

#include "engine/core/math/quaternion.h"
#include "engine/core/ref.h"

namespace zentrox {

class Camera;
class CreatureBody;

/// One player's view of a battle.
// TODO(battle): the rest of the interface, and the rig.
class IBattleCamera {
public:
    virtual Ref<CreatureBody> targetBody() = 0;
    virtual Ref<Camera> realCamera() const = 0;
    virtual bool isActive() const = 0;
    /// The point that it looks at.
    virtual Vector3 targetPosition() const = 0;
    virtual Quaternion armRotation() const = 0;
    /// Shakes the view along a hit.
    virtual void OnDamage(const Vector3& direction) = 0;

protected:
    ~IBattleCamera() = default;
};

}  // namespace zentrox
