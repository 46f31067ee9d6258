#pragma once

#include <array>

#include "battle/team.h"

namespace zentrox {

/// The match in progress: a set of battles that ends when one side has won enough of them.
class MatchInfos {
public:
    /// The time limit of the coming battle, in seconds; 0 for none.
    static int matchTime();
    /// The limit that the players have chosen for versus.
    static int matchTimeVersus() { return _matchTimeVersus; }
    static void SetMatchTime(int seconds);

    /// The wins that take the match; 0 in a campaign level.
    static int matchCount();
    /// The battles of this match that have been decided.
    static int allWinCount();
    /// Counts a battle. Any winner but the two sides is a draw.
    static void AddVersusWinCount(eTEAM_ID team);
    /// Gives a side the match at once, for when the other surrenders.
    static void SetDummyWin(eTEAM_ID team);
    static void ClearWinCount();
    static void ClearBattleCount() { battleCount = 0; }

    /// Whether a win that has not been counted yet will end the match.
    static bool CheckFinalDecisionNext(eTEAM_ID winner);
    static bool CheckFinalDecision();

    /// Draws the next stage, if the random one is chosen.
    static void CalcStageRandomIndexIfNeeded();

    static inline std::array<int, 3> teamWinCount{};  ///< of `P0`, of `P1`, and draws
    static inline int battleCount = 0;                ///< the sides swap spawn points while it is odd
    static inline bool onlineSelfDisconnect = false;  ///< this device left its online match itself
    static inline int stageIndex = 0;                 ///< in the stage catalogue

private:
    static inline int _matchTimeVersus = 0;
};

}  // namespace zentrox
