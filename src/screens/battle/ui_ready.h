#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Announces the round, and starts it.
// TODO(hud): the signs, and the handshake with the peers.
class UIReady : public SingletonBehaviour<UIReady> {
protected:
    Routine OnStartRoutine() override;
};

}  // namespace zentrox
