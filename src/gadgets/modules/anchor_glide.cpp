#include "gadgets/modules/anchor_glide.h"

#include "engine/core/time.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace zentrox {

void AnchorGlide::Begin(Joint& joint, bool onConnected, Vector3 goal) {
    const Ref<RigidBody> connected = joint.connectedBody();
    _joint = connected ? &joint : nullptr;
    _onConnected = onConnected;
    _goal = goal;
    if (!connected) {
        return;
    }
    // A glide may begin during the frame, while a fast body is shown up to a step behind where the simulation has it:
    // the joint is shut where the simulation has the bodies, or it would stand open by the difference.
    const Ref<RigidBody> own = joint.body();
    JointSettings& settings = joint.Edit();
    if (onConnected) {
        const Vector3 point =
            own ? own->SimulatedPoint(settings.anchor) : joint.transform().PointToWorld(settings.anchor);
        settings.connectedAnchor = connected->SimulatedPointToLocal(point);
    } else {
        const Vector3 point = connected->SimulatedPoint(settings.connectedAnchor);
        settings.anchor = own ? own->SimulatedPointToLocal(point) : joint.transform().PointToLocal(point);
    }
}

void AnchorGlide::Step() {
    if (!isGliding()) {
        return;
    }
    const Ref<RigidBody> connected = _joint->connectedBody();
    if (!connected) {
        _joint = nullptr;
        return;
    }
    const Transform& body = _onConnected ? connected->transform() : _joint->transform();
    Vector3& anchor = _onConnected ? _joint->Edit().connectedAnchor : _joint->Edit().anchor;
    const Vector3 moved = MoveTowards(body.PointToWorld(anchor), body.PointToWorld(_goal), kSpeed * Time::kStepSeconds);
    anchor = Distance(moved, body.PointToWorld(_goal)) < 1e-4f ? _goal : body.PointToLocal(moved);
}

bool AnchorGlide::isGliding() const {
    if (!_joint) {
        return false;
    }
    const JointSettings& settings = _joint->settings();
    return (_onConnected ? settings.connectedAnchor : settings.anchor) != _goal;
}

}  // namespace zentrox
