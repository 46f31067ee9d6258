#pragma once

#include "battle/team.h"

namespace zentrox {

class BattleLog;
class BattleManager;

/// Keeps the record of the online match that is being played.
// TODO(online): the record, and its upload.
class BattleLogManager {
public:
    /// Starts the record with who takes part.
    static const BattleLog* RecordProfile() { return nullptr; }
    static const BattleLog* lastLog() { return nullptr; }
    static void RecordRound(const BattleManager& /*battle*/, eTEAM_ID /*winner*/) {}
    /// Closes the record of a match that has been decided.
    static void FinalDecision() {}
    /// Closes the record of a match that one side has given up or left.
    static void DummyWin(eTEAM_ID /*winner*/) {}
    static void Clear() {}
};

}  // namespace zentrox
