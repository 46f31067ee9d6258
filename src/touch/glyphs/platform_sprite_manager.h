#pragma once

#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

/// Holds the button pictures of the controller in use.
// TODO(touch): the sprite sets.
class PlatformSpriteManager : public SingletonBehaviourDontDestroy<PlatformSpriteManager> {
public:
    void Reload() {}
};

}  // namespace zentrox
