#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/math/color.h"

namespace zentrox {

/// Values over time, joined by straight lines and held beyond both ends. Content writes one as
/// `[[time, value], ...]`, in rising time.
template <class T>
struct Keyframes {
    struct Key {
        float time = 0;
        T value{};
    };

    std::vector<Key> keys;

    float duration() const { return keys.empty() ? 0 : keys.back().time; }

    T Evaluate(float time) const {
        if (keys.empty()) {
            return T{};
        }
        const auto next = std::find_if(keys.begin(), keys.end(), [time](const Key& key) { return key.time > time; });
        if (next == keys.begin()) {
            return next->value;
        }
        const Key& previous = *(next - 1);
        if (next == keys.end()) {
            return previous.value;
        }
        return Lerp(previous.value, next->value, InverseLerp(previous.time, next->time, time));
    }
};

using Curve = Keyframes<float>;
using Gradient = Keyframes<Color>;

}  // namespace zentrox
