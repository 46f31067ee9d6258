#pragma once

#include "engine/core/event.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Announces the round, and starts it.
// TODO(hud): the signs, and the handshake with the peers.
class UIReady : public SingletonBehaviour<UIReady> {
public:
    bool isShown() const { return false; }

    Event<> onShowEnd;

protected:
    Routine OnStartRoutine() override;
};

}  // namespace zentrox
