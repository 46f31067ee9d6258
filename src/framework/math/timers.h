#pragma once

#include <array>
#include <functional>

namespace zentrox {

/// Remembers when the last two updates of a value came in, to carry the value on between them.
class FloatTimeLerper {
public:
    /// Two times have been recorded.
    bool isReady() const { return _isReady; }
    /// The slots, 0 or 1, of the two updates. The next update goes into the older one.
    int older() const { return _older; }
    int newer() const { return 1 - _older; }

    void RecordTime(float time);
    /// 0 at the newest update, and 1 when the next is due.
    float CalcRatio() const;

private:
    bool _isReady = false;
    int _older = 0;
    std::array<float, 2> recvTime{};
};

/// Reports progress from 0 to 1 on the unscaled clock, counted from its construction.
class RatioTimer {
public:
    RatioTimer(float duration, std::function<void(float)> action);

    /// Reports once. False when the time is up.
    bool Exec() const;

private:
    std::function<void(float)> _action;
    double _time;
    float _duration;
};

}  // namespace zentrox
