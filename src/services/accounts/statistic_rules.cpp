#include "services/accounts/statistic_rules.h"

#include <algorithm>
#include <limits>

namespace zentrox::services {

std::optional<StatisticKind> StatisticKindNamed(std::string_view name) {
    if (name == "Counter") {
        return StatisticKind::Counter;
    }
    if (name == "Waves") {
        return StatisticKind::Waves;
    }
    if (name == "Time") {
        return StatisticKind::Time;
    }
    if (name == "RankScore") {
        return StatisticKind::RankScore;
    }
    return std::nullopt;
}

Aggregation AggregationOf(StatisticKind kind) {
    switch (kind) {
        case StatisticKind::Counter:
        case StatisticKind::Waves:
            return Aggregation::Max;
        case StatisticKind::Time:
            return Aggregation::Min;
        default:
            return Aggregation::Last;
    }
}

bool IsReachable(StatisticKind kind, int32_t value, const std::optional<StoredStatistic>& stored,
                 int64_t accountCreated, int64_t now, bool paced) {
    const int64_t before = stored ? stored->value : 0;
    const int64_t elapsed = paced ? std::max<int64_t>(0, now - (stored ? stored->changed : accountCreated))
                                  : std::numeric_limits<int32_t>::max();
    switch (kind) {
        case StatisticKind::Counter:
            // Several matches may come in one update when earlier updates were lost; each took its time, and the
            // match that the stored value counted had ended when it was written.
            return value >= 0 && value <= before + elapsed / kShortestMatchSeconds;
        case StatisticKind::Waves:
            // A new best was reached in one run, which began after the stored best was.
            return value >= 0 && (value <= before || value <= 1 + elapsed / kShortestWaveSeconds);
        case StatisticKind::Time:
            return value > 0;
        case StatisticKind::RankScore: {
            const int64_t gain = before < kRankTier ? kRankGainBelowTier : kRankGainFromTier;
            if (value < std::max<int64_t>(0, before - kRankLossAtMost) || value > before + gain) {
                return false;
            }
            return value <= before || elapsed >= kShortestMatchSeconds;
        }
    }
    return false;
}

}  // namespace zentrox::services
