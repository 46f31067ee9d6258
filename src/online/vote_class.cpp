/*
 * Tallies votes per key, then sorts a copy of the tallies by count and draws the winner from the
 * leading ones.
 */
#include "online/vote_class.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/math/random.h"

namespace zentrox {

void VoteClass::AddVote(int key) {
    const auto tally = std::ranges::find(_votes, key, &Tally::key);
    if (tally == _votes.end()) {
        _votes.push_back({key, 1});
    } else {
        ++tally->count;
    }
}

int VoteClass::GetResult() const {
    std::vector<Tally> ranking = _votes;
    std::ranges::stable_sort(ranking, std::greater{}, &Tally::count);

    std::string report;
    for (const Tally& tally : ranking) {
        report += Format("vote{0}:{1}\n", tally.key, tally.count);
    }
    Log::Write(LogLevel::Info, report);

    // The sort puts the highest count first, so counts 3, 3, 1 give two leaders at the front.
    // Without votes, at(0) throws.
    const auto leaders = std::ranges::count(ranking, ranking.at(0).count, &Tally::count);
    return ranking[Random().Range(0, static_cast<int>(leaders))].key;
}

}  // namespace zentrox
