#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "online/account/account_records.h"

namespace zentrox {

/// A leaderboard shipped with the game, read as pages like one from the service.
class LeaderboardLog : public DataAsset {
public:
    struct CLeaderBoardScore {
        /// `Mine` when the row is the logged-in player's.
        LeaderBoardScore ToScore() const;
        void ListFields(FieldList& fields);

        std::string Name;
        int Score = 0;
        int Position = 0;
        std::string Id;
    };

    /// Up to `count` rows from `position`; a window that would run past the end ends with the last row.
    std::vector<LeaderBoardScore> GetScores(int position, int count) const;
    /// Up to `count` rows with the logged-in player's in their middle, or the top rows when the player has none.
    std::vector<LeaderBoardScore> GetScoresAround(int count) const;

    std::string _leaderboardName;
    int _maxCount = 0;
    std::vector<CLeaderBoardScore> _scores;

protected:
    void ListFields(FieldList& fields) override;
};

}  // namespace zentrox
