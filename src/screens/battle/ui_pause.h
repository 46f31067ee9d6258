#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// The pause menu. TODO(hud)
class UIPause : public SingletonBehaviour<UIPause> {
public:
    void WatchingMode() {}
};

}  // namespace zentrox
