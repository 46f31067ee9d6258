/*
 * Watches a released body until it either falls below the dead altitude, which destroys this
 * object, or goes to sleep, which freezes it and ends the watch.
 */
#include "gadgets/breakables/kinematic_checker.h"

#include "creatures/bounds/dead_altitude.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/breakables/kinematic_till_collide.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

REGISTER_COMPONENT(KinematicChecker);

void KinematicChecker::OnStart() { _netw = GetComponent<INetworkPlatformBehaviour>(); }

void KinematicChecker::OnStep() {
    const Ref<RigidBody> body = _kinematic ? _kinematic->rigidBody() : nullptr;
    // Without a network component the object counts as local.
    if (!body || body->isKinematic() || (_netw && !_netw->isLocal())) {
        return;
    }
    if (!_kinematic->hasGadget() && body->position().y < DeadAltitude::altitude) {
        Destroy(object());
    } else if (body->isSleeping()) {
        body->SetKinematic(true);
        SetEnabled(false);
    }
}

}  // namespace zentrox
