#pragma once

#include "framework/caches/frame_clock.h"

namespace zentrox {

/// A value that is computed at most once a frame.
template <class T>
class FrameCache {
public:
    FrameCache() = default;
    explicit FrameCache(T initial) : _value(initial) {}

    bool isUpToDate() const { return _time == FrameClock::updateFrame(); }
    const T& value() const { return _value; }

    void SetValue(T value) {
        _value = value;
        _time = FrameClock::updateFrame();
    }

    /// The value, computed first if it is stale.
    template <class Function>
    const T& Get(Function compute) {
        if (!isUpToDate()) {
            SetValue(compute());
        }
        return _value;
    }

private:
    T _value{};
    int _time = -1;
};

}  // namespace zentrox
