#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// The match clock. TODO(hud)
class UITimeCount : public SingletonBehaviour<UITimeCount> {
public:
    void SetVisible(bool /*visible*/) {}
    void SetupTimer() {}
    void ResetTimer() {}
    void ForceTimeup() {}
    bool isFinished() const { return false; }
    /// Seconds left.
    float timeUpdateTime() const { return 0; }
};

}  // namespace zentrox
