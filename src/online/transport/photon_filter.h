#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrox {

/// How a rank search widens its score window, as the title value "RANK_SEARCH_FILTER" gives it.
struct PhotonFilter {
    /// One condition, with {0} the pool, {1} the lowest score and {2} the highest.
    std::string _baseFlter = "C1 = {0} AND C0 BETWEEN {1} AND {2}";
    std::vector<int> _ranges;  ///< score distances, tried in order
    bool _platform = false;    ///< the shared pool 6 instead of this build's

    /// Absent members keep their defaults; none for text that is not an object of this shape.
    static std::optional<PhotonFilter> FromJson(std::string_view text);

    /// The matching pool: only rooms of the same pool meet.
    int gameMode() const;
    std::string GetFilter(int pool, int score, int range) const;
    /// Every range's window in order, then any score of the pool.
    std::string GetFilter(int score) const;
};

}  // namespace zentrox
