/*
 * Builds the text of a room search that starts near a player's score and widens step by step.
 * FromJson loads the condition pattern and the distances, and GetFilter fills the pattern once per
 * distance.
 */
#include "online/transport/photon_filter.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/format.h"
#include "engine/core/json.h"
#include "framework/settings/builtin_settings.h"

namespace zentrox {

std::optional<PhotonFilter> PhotonFilter::FromJson(std::string_view text) {
    try {
        const Json json = Json::Parse(text);
        if (!json.isObject()) {
            return std::nullopt;
        }
        PhotonFilter filter;
        if (const Json* base = json.Find("_baseFlter")) {
            filter._baseFlter = base->AsString();
        }
        if (const Json* ranges = json.Find("_ranges")) {
            for (const Json& range : ranges->AsArray()) {
                // Clamped while still 64-bit, so a huge number cannot wrap in the cast and a
                // negative one becomes 0.
                filter._ranges.push_back(static_cast<int>(std::clamp<int64_t>(range.AsInt(), 0, 1'000'000'000)));
            }
        }
        if (const Json* platform = json.Find("_platform")) {
            filter._platform = platform->AsBool();
        }
        return filter;
    } catch (const DataError&) {
        return std::nullopt;
    }
}

int PhotonFilter::gameMode() const { return _platform ? 6 : BuiltinSettings::BuildVersion() + 3; }

std::string PhotonFilter::GetFilter(int pool, int score, int range) const {
    // Computed in 64 bits because score plus range can exceed an int. Score 100 with range 300
    // gives 0 to 400.
    const int64_t low = std::max<int64_t>(int64_t{score} - range, 0);
    const int64_t high = std::min<int64_t>(int64_t{score} + range, INT32_MAX);
    return Format(_baseFlter, pool, low, high);
}

std::string PhotonFilter::GetFilter(int score) const {
    const int pool = gameMode();
    std::string chain;
    for (const int range : _ranges) {
        // Pool 6, score 250 and ranges 100, 300 with the default pattern give "C1 = 6 AND C0
        // BETWEEN 150 AND 350;C1 = 6 AND C0 BETWEEN 0 AND 550;C1 = 6".
        chain += GetFilter(pool, score, range) + ";";
    }
    return chain + "C1 = " + std::to_string(pool);
}

}  // namespace zentrox
