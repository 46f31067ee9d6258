#include "online/account/leaderboard_log.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "online/account/playfab_account.h"

namespace zentrox {

LeaderBoardScore LeaderboardLog::CLeaderBoardScore::ToScore() const {
    return {.Score = Score, .Name = Name, .Position = Position, .Mine = Id == PlayfabAccount::playfabId, .Id = Id};
}

void LeaderboardLog::CLeaderBoardScore::ListFields(FieldList& fields) {
    fields.Add("Name", Name);
    fields.Add("Score", Score);
    fields.Add("Position", Position);
    fields.Add("Id", Id);
}

void LeaderboardLog::ListFields(FieldList& fields) {
    fields.Add("_leaderboardName", _leaderboardName);
    fields.Add("_maxCount", _maxCount);
    fields.Add("_scores", _scores);
}

std::vector<LeaderBoardScore> LeaderboardLog::GetScores(int position, int count) const {
    // Clamped both ways: a board shorter than the page starts at its top, and a page never starts past the end.
    const int size = static_cast<int>(_scores.size());
    count = std::clamp(count, 0, size);
    position = std::clamp(position, 0, size - count);
    std::vector<LeaderBoardScore> page;
    for (int index = position; index < position + count; ++index) {
        page.push_back(_scores[index].ToScore());
    }
    return page;
}

std::vector<LeaderBoardScore> LeaderboardLog::GetScoresAround(int count) const {
    const auto mine = std::ranges::find(_scores, PlayfabAccount::playfabId, &CLeaderBoardScore::Id);
    if (PlayfabAccount::playfabId.empty() || mine == _scores.end()) {
        return GetScores(0, count);
    }
    const int index = static_cast<int>(mine - _scores.begin());
    return GetScores(index - (count - 1) / 2, count);
}

}  // namespace zentrox
