#pragma once

#include <vector>

namespace zentrox {

/// Counts the players' votes for a stage.
class VoteClass {
public:
    void AddVote(int key);
    /// The key with the most votes; chance settles a tie. There must have been a vote.
    int GetResult() const;

private:
    struct Tally {
        int key = 0;
        int count = 0;
    };

    std::vector<Tally> _votes;  ///< in the order of their first votes
};

}  // namespace zentrox
