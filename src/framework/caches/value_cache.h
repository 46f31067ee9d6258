#pragma once

#include <cstdint>

namespace zentrox {

/// A value that holds for as long as the key that it was computed for.
template <class T, class Key>
class ValueCache {
public:
    ValueCache() = default;
    ValueCache(T initial, Key key) : _value(initial), _time(key), _nextTime(key) {}

    /// Also notes the key, with which the next `SetValue` is stamped.
    bool isUpToDate(Key key) {
        _nextTime = key;
        return _time == key;
    }

    const T& value() const { return _value; }

    void SetValue(T value) {
        _value = value;
        _time = _nextTime;
    }

private:
    T _value{};
    Key _time{};
    Key _nextTime{};
};

/// A value that is stamped with a counter of the caller's.
template <class T>
class CounterCache {
public:
    bool isUpToDate(uint32_t counter) const { return _time == counter; }
    const T& value() const { return _value; }

    const T& SetValue(T value, uint32_t counter) {
        _time = counter;
        return _value = value;
    }

private:
    T _value{};
    uint32_t _time = 0;
};

}  // namespace zentrox
