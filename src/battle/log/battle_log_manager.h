#pragma once

#include <vector>

#include "battle/log/battle_log.h"
#include "framework/singletons/singleton.h"

namespace zentrox {

/// The history of online versus matches, newest last, and the record of the match being played. The history is one
/// entry of the global table.
class BattleLogManager : public Singleton<BattleLogManager> {
public:
    static constexpr std::string_view prefs = "BattleLog";
    static constexpr int LIMIT = 100;

    struct BattleLogs {
        void ListFields(FieldList& fields);

        std::vector<BattleLog> logs;
    };

    /// Loaded on first use.
    static std::vector<BattleLog>& GetLogs();
    /// Null without any.
    static const BattleLog* lastLog();
    static void Load();
    /// Into the global table, which is written at once.
    static void Save();

    /// Starts the record afresh, and tells the account that no match is under way.
    static void Clear();
    /// Starts the record with who takes part, and with their rank scores in a ranked match.
    static const BattleLog* RecordProfile();
    static void RecordRound(eTEAM_ID winner);
    /// Closes the record of a match that has been decided: stores it, scores a ranked one, and lets a win unlock.
    static void FinalDecision();
    /// Closes the record of a match that one side has given up or left.
    static void DummyWin(eTEAM_ID winner);

    static const BattleLog& currentLog() { return Instance()._currentLog; }

private:
    static BattleLogs& battleLogs();
    /// Appends the current record, unless it has been stored already.
    static bool Finish();
    static void LimitBattleLog();

    BattleLogs _battleLogs;
    bool _loaded = false;
    BattleLog _currentLog;
    bool _currentFinished = false;  ///< the current record is in the history; a second ending changes nothing
};

}  // namespace zentrox
