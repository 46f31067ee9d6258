#pragma once

#include "framework/singletons/singleton_behaviour_dont_destroy.h"
#include "input/buttons.h"

namespace zentrox {

/// Holds the button pictures of the controller in use.
// TODO(touch): the sprite sets.
class PlatformSpriteManager : public SingletonBehaviourDontDestroy<PlatformSpriteManager> {
public:
    eControllerType controllerType() const { return eControllerType::Xbox; }
    void Reload() {}
};

}  // namespace zentrox
