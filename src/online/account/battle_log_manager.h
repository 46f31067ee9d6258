#pragma once

#include "battle/team.h"

namespace zentrox {

class BattleManager;

/// Keeps the record of the online match that is being played.
// TODO(online): the record, and its upload.
class BattleLogManager {
public:
    static void RecordRound(const BattleManager& /*battle*/, eTEAM_ID /*winner*/) {}
    /// Closes the record of a match that has been decided.
    static void FinalDecision() {}
    static void Clear() {}
};

}  // namespace zentrox
