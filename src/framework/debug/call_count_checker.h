#pragma once

#include <vector>

#include "engine/core/time.h"

namespace zentrox {

/// Tells a caller to wait once it has made too many calls of late.
class CallCountChecker {
public:
    static constexpr float LimitTime = 30;  ///< real seconds for which a call counts
    static constexpr size_t LimitCount = 10;

    void Add() { _secondsLeft.push_back(LimitTime); }
    bool IsWait() const { return _secondsLeft.size() >= LimitCount; }

    /// For its owner to call once a frame.
    void Update() {
        for (float& seconds : _secondsLeft) {
            seconds -= Time::unscaledDelta();
        }
        std::erase_if(_secondsLeft, [](float seconds) { return seconds <= 0; });
    }

private:
    std::vector<float> _secondsLeft;
};

}  // namespace zentrox
