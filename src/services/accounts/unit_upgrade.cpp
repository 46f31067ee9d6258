/*
 * Reads, writes and prices a unit's parameters. ParseUnitStatus admits a record only when its
 * shape, ranges and level hold, and the sums and prices here count on those bounds to stay small.
 */
#include "services/accounts/unit_upgrade.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace zentrox::services {

int32_t UnitStatus::Sum() const {
    int32_t sum = 0;
    for (const int32_t value : params) {
        sum += value;
    }
    return sum;
}

// Five parameters of 10 sum to 50 and give level 1; each point above that adds one level.
int32_t UnitStatus::Level() const { return 1 + Sum() - kUnitParams * kLowestParam; }

std::optional<UnitStatus> ParseUnitStatus(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    // A failed parse is not an object either, so this test also covers malformed text, and the
    // indexing after it is reached only once the keys exist.
    if (!json.is_object() || json.size() != 2 || !json.contains("_params") || !json.contains("_ver") ||
        !json["_params"].is_array() || json["_params"].size() != kUnitParams || !json["_ver"].is_number_integer()) {
        return std::nullopt;
    }
    UnitStatus status;
    // Read in 64 bits so that the range is checked before narrowing.
    const int64_t version = json["_ver"].get<int64_t>();
    if (version < 1 || version > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    status.version = static_cast<int32_t>(version);
    for (int param = 0; param < kUnitParams; ++param) {
        const auto& value = json["_params"][param];
        if (!value.is_number_integer() || value.get<int64_t>() < kLowestParam || value.get<int64_t>() > kHighestParam) {
            return std::nullopt;
        }
        status.params[param] = value.get<int32_t>();
    }
    // Single values in range can still add up to too much: 99, 20, 10, 10, 10 gives level 100 and
    // is refused.
    if (status.Level() > kHighestUnitLevel) {
        return std::nullopt;
    }
    return status;
}

std::string UnitStatusText(const UnitStatus& status) {
    std::string text = "{\"_params\":[";
    for (int param = 0; param < kUnitParams; ++param) {
        text += (param ? "," : "") + std::to_string(status.params[param]);
    }
    return text + "],\"_ver\":" + std::to_string(status.version) + "}";
}

int32_t PointSouls(int32_t level) {
    // The upgrade screen prices its points with this too, so the charge it shows is the charge made.
    return static_cast<int32_t>(std::ceil(std::pow(level, 1.5f) * 100)) + 900;
}

int32_t UpgradeSp(const UnitStatus& from, const UnitStatus& to) {
    const int32_t points = to.Sum() - from.Sum();
    if (points <= 0) {
        return 0;
    }
    int32_t souls = 0;
    // Each point is priced at the level reached before it. Two points from level 1 cost 1000 +
    // 1183 = 2183 souls, which is 22 SP, rounded up once on the total.
    for (int32_t step = 0; step < points; ++step) {
        souls += PointSouls(from.Level() + step);
    }
    return static_cast<int32_t>(std::ceil(static_cast<float>(souls) / kSoulsPerSp));
}

}  // namespace zentrox::services
