#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/storage/account_store.h"

namespace zentrox::services {

/// What a statistic that the title declares counts, which says how it combines and how far play can move it.
enum class StatisticKind {
    Counter,    ///< online matches played or won: one more a match; the greatest value is kept
    Waves,      ///< the best wave of a stage's endless level: one more a wave; the greatest is kept
    Time,       ///< the best time of a level: positive; the least is kept
    RankScore,  ///< the rank-match score: moved by one match's result at a time; the last is kept
};

/// The kind's name in the title's content ("Counter", ...), or none.
std::optional<StatisticKind> StatisticKindNamed(std::string_view name);
Aggregation AggregationOf(StatisticKind kind);

/// The fewest seconds that one battle takes: the ready sign before it and the pause after its decision, both in
/// real time, whatever the fight between them.
inline constexpr int64_t kShortestMatchSeconds = 3 + 3;
/// The fewest seconds between two waves of an endless level: the ready sign that starts each one.
inline constexpr int64_t kShortestWaveSeconds = 3;
/// The rank score: what one match can move it by. A win gains up to 100 points below 1000 and 32 from there on; a
/// loss costs at most 10 and never goes below 0.
inline constexpr int32_t kRankTier = 1000;
inline constexpr int32_t kRankGainBelowTier = 100;
inline constexpr int32_t kRankGainFromTier = 32;
inline constexpr int32_t kRankLossAtMost = 10;

/// Whether play can take a statistic of `kind` from `stored` (none: never written since `accountCreated`) to
/// `value` by `now`; without `paced`, in any time at all.
bool IsReachable(StatisticKind kind, int32_t value, const std::optional<StoredStatistic>& stored,
                 int64_t accountCreated, int64_t now, bool paced = true);

}  // namespace zentrox::services
