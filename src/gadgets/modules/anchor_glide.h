#pragma once

#include "engine/core/math/vector.h"
#include "engine/core/ref.h"

namespace zentrox {

class Joint;

/// Lets a joint that is made while its two bodies are apart take hold where they are, then draws the anchor on one of
/// them to the point that it is meant to hold, at a pace that the solver keeps up with. Made at its true place, such a
/// joint would stand open by the whole distance and throw the bodies together within a step or two, as a claw that is
/// still far from a weapon's second grip when the weapon is taken up.
class AnchorGlide {
public:
    /// In world units a second: a claw at the far side of a long weapon comes to its grip in half a second.
    static constexpr float kSpeed = 8;

    /// Glides the anchor on the joint's connected body when `onConnected`, else the one on the joint's own body, from
    /// where the other anchor lies now to `goal`, in that body's frame. The joint needs a connected body.
    void Begin(Joint& joint, bool onConnected, Vector3 goal);
    /// Moves the anchor on, by the distance of one step. Nothing happens once it is there or the joint is gone.
    void Step();
    bool isGliding() const;

private:
    Ref<Joint> _joint;
    bool _onConnected = false;
    Vector3 _goal;
};

}  // namespace zentrox
