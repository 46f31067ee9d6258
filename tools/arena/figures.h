#pragma once

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace zentrox {

/// What this process has spent of the processor.
inline double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

inline double Rounded(double value, double unit) { return static_cast<float>(std::round(value / unit) * unit); }

/// The value that `share` of them do not exceed; 0 when there are none.
inline float Percentile(std::vector<float> values, float share) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[static_cast<size_t>(share * static_cast<float>(values.size() - 1))];
}

}  // namespace zentrox
