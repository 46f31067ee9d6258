#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class INetworkPlatformBehaviour;
class KinematicTillCollide;

/// Watches a stage object that has been knocked loose: freezes it again when it comes to rest, and removes it when it
/// falls out of the arena.
class KinematicChecker : public Component {
public:
    void SetKinematic(Ref<KinematicTillCollide> watched) { _kinematic = watched; }

protected:
    void OnStart() override;
    void OnStep() override;

private:
    Ref<KinematicTillCollide> _kinematic;
    Ref<INetworkPlatformBehaviour> _netw;
};

}  // namespace zentrox
