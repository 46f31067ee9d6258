#pragma once

#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "framework/prefs/player_prefs_wrapper.h"

namespace zentrox {

/// One entry of the global table, which is looked up only once. A boolean is stored as 0 or 1. A stored number
/// outside `least` to `most` is logged, and replaced by the default.
template <class T>
class CachedPrefs {
public:
    constexpr CachedPrefs(std::string_view key, T defaultValue, T least = std::numeric_limits<T>::lowest(),
                          T most = std::numeric_limits<T>::max())
        : _key(key), _defaultValue(defaultValue), _least(least), _most(most) {}

    bool loaded() const { return _value.has_value(); }

    /// The first read of an absent key stores the default.
    T Value() {
        if (!_value) {
            if constexpr (std::floating_point<T>) {
                _value = PlayerPrefsWrapper::GetFloat(_key, _defaultValue);
            } else {
                _value = static_cast<T>(PlayerPrefsWrapper::GetInt(_key, _defaultValue));
            }
            // Written this way round, a number that is no number is outside too.
            if (!(*_value >= _least && *_value <= _most)) {
                Log::Warning("The setting \"{0}\" is {1}, which is not from {2} to {3}", _key, *_value, _least, _most);
                SetValue(_defaultValue);
            }
        }
        return *_value;
    }

    void SetValue(T value) {
        _value = value;
        PlayerPrefsWrapper::SetValue(_key, static_cast<Stored>(value));
    }

private:
    using Stored = std::conditional_t<std::floating_point<T>, float, int32_t>;

    std::string_view _key;
    std::optional<T> _value;
    T _defaultValue;
    T _least;
    T _most;
};

using CachedBoolPrefs = CachedPrefs<bool>;
using CachedIntPrefs = CachedPrefs<int>;
using CachedFloatPrefs = CachedPrefs<float>;

}  // namespace zentrox
