#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// The pause menu. TODO(hud)
class UIPause : public SingletonBehaviour<UIPause> {
public:
    MEMBER_ENUM(ePauseState, int, None, Root, PhotoMode);

    ePauseState pauseState() const { return ePauseState::None; }
    void WatchingMode() {}
};

}  // namespace zentrox
