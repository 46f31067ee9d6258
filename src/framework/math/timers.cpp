/*
 * Turns elapsed time into ratios, between received updates or over a fixed duration.
 */
#include "framework/math/timers.h"

#include "engine/core/time.h"

namespace zentrox {

void FloatTimeLerper::RecordTime(float time) {
    recvTime[_older] = time;
    // Slot 0 is filled first, so a write to slot 1 completes the pair.
    _isReady = _isReady || _older == 1;
    _older = newer();
}

float FloatTimeLerper::CalcRatio() const {
    const float interval = recvTime[newer()] - recvTime[_older];
    // Updates at 10.0 and 10.1 give 0.5 at 10.15; a late update lets the ratio pass 1.
    return interval > 0 ? (Time::now() - recvTime[newer()]) / interval : 1;
}

RatioTimer::RatioTimer(float duration, std::function<void(float)> action)
    : _action(std::move(action)), _time(Time::exactUnscaledNow()), _duration(duration) {}

bool RatioTimer::Exec() const {
    const auto elapsed = static_cast<float>(Time::exactUnscaledNow() - _time);
    const float ratio = elapsed < _duration ? elapsed / _duration : 1;
    _action(ratio);
    return ratio < 1;
}

}  // namespace zentrox
