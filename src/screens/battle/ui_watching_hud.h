#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// What a spectator sees in place of a player's HUD.
// TODO(online): the HUD itself.
class UIWatchingHud : public SingletonBehaviour<UIWatchingHud> {
public:
    /// The camera slot that the spectator looks through.
    int cameraIndex() const { return 0; }
};

}  // namespace zentrox
