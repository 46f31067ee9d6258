#pragma once

#include "framework/caches/frame_clock.h"
#include "framework/caches/value_cache.h"

namespace zentrox {

/// A value that holds until the scaled clock moves: for a frame, or for the whole of a pause.
template <class T>
class TimeCache {
public:
    explicit TimeCache(T initial = {}) : _cache(initial, -1) {}

    /// Also notes the time, with which the next `SetValue` is stamped.
    bool isUpToDate() { return _cache.isUpToDate(FrameClock::updateTime()); }
    const T& value() const { return _cache.value(); }
    void SetValue(T value) { _cache.SetValue(value); }

    /// The value, computed first if it is stale.
    template <class Function>
    const T& Get(Function compute) {
        if (!isUpToDate()) {
            SetValue(compute());
        }
        return value();
    }

private:
    ValueCache<T, float> _cache;
};

}  // namespace zentrox
