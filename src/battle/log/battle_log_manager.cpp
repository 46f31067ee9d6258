/*
 * Keeps the match being played in one shared record and the finished matches in a history stored
 * as JSON. RecordProfile opens the record, RecordRound adds to it, and either FinalDecision or
 * DummyWin closes it through Finish, which copies it into the history. The finished flag lets the
 * first ending count and turns a second one away. Ranked endings also move the account's rank
 * score, and a decided match may unlock creatures or gadgets.
 */
#include "battle/log/battle_log_manager.h"

#include "creatures/creature_dictionary.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/save_data_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"

namespace zentrox {
namespace {

// The existence check comes first, so offline play answers false without touching the session.
bool isRankedSession() {
    return NetworkManager::isExists() && NetworkManager::Instance()->sessionType() == eSessionType::RankMatch;
}

/// The opponent's rank score as its profile gave it; null when there is no profile.
const int* OpponentRankScore() {
    // The session must exist here; callers ask isRankedSession first. The host reads profile 1 and
    // the other side reads profile 0.
    NetworkManager& session = *NetworkManager::Instance();
    const BasicProfile* profile = session.GetProfile(session.isHost() ? 1 : 0);
    return profile ? &profile->rankScore : nullptr;
}

// A missing dictionary or an unknown type counts as not unlockable.
bool MayUnlock(eCreatureType type) {
    const CreatureDictionary* creatures = CreatureDictionary::Instance();
    const auto* info = creatures ? creatures->GetCreatureInfo(type) : nullptr;
    return info && !creatures->SpecialVersusAvailable(type) && !info->SpOnly();
}

bool MayUnlock(eGadgetType type) {
    const GadgetDictionary* gadgets = GadgetDictionary::Instance();
    const auto* info = gadgets ? gadgets->GetGadgetInfo(type) : nullptr;
    return info && !gadgets->SpecialVersusAvailable(type) && !info->SpOnly();
}

/// What beating these enemies unlocks for the whole device. True when anything was new.
bool UnlockEnemies(SystemSavedata& unlocks, const std::vector<BattleLog::Player>& enemies) {
    bool unlocked = false;
    for (const BattleLog::Player& enemy : enemies) {
        // The results are gathered with |= rather than ||, so a first success does not skip the
        // unlocks that follow.
        if (MayUnlock(enemy._creature)) {
            unlocked |= unlocks.UnlockCreature(enemy._creature);
        }
        for (const eGadgetType gadget : enemy._gadgets) {
            if (gadget != eGadgetType::None && MayUnlock(gadget)) {
                unlocked |= unlocks.UnlockGadget(gadget);
            }
        }
    }
    return unlocked;
}

}  // namespace

void BattleLogManager::BattleLogs::ListFields(FieldList& fields) { fields.Add("logs", logs); }

BattleLogManager::BattleLogs& BattleLogManager::battleLogs() {
    BattleLogManager& manager = Instance();
    if (!manager._loaded) {
        Load();
    }
    return manager._battleLogs;
}

std::vector<BattleLog>& BattleLogManager::GetLogs() { return battleLogs().logs; }

// The pointer leads into the history vector, so adding or trimming matches may leave it dangling.
const BattleLog* BattleLogManager::lastLog() {
    const std::vector<BattleLog>& logs = GetLogs();
    return logs.empty() ? nullptr : &logs.back();
}

void BattleLogManager::Load() {
    BattleLogManager& manager = Instance();
    // Set before reading, so a damaged entry is reported once and leaves an empty history instead
    // of being read again on each access.
    manager._loaded = true;
    manager._battleLogs = {};
    if (!PlayerPrefsWrapper::HasKey(prefs)) {
        return;
    }
    try {
        // Parsed into a local first: if the text is bad, the exception leaves the emptied history
        // in place and no half-read list.
        BattleLogs stored;
        FromJsonOverwrite(PlayerPrefsWrapper::GetString(prefs), stored);
        manager._battleLogs = std::move(stored);
        LimitBattleLog();
    } catch (const DataError& error) {
        PlayerPrefsWrapper::ReportDamage(prefs, error.what());
    }
}

void BattleLogManager::Save() {
    LimitBattleLog();
    PlayerPrefsWrapper::SetString(prefs, ToJson(battleLogs()));
    PlayerPrefsWrapper::Save();
}

void BattleLogManager::LimitBattleLog() {
    // Reaches the member directly, not through battleLogs(), because Load itself calls this. With
    // 103 matches, the first 3 go and the newest 100 stay.
    std::vector<BattleLog>& logs = Instance()._battleLogs.logs;
    if (std::ssize(logs) > LIMIT) {
        logs.erase(logs.begin(), logs.end() - LIMIT);
    }
}

void BattleLogManager::Clear() {
    BattleLogManager& manager = Instance();
    manager._currentLog = {};
    manager._currentFinished = false;
    Accounts::SetCurrentMatch(nullptr, eTEAM_ID::UNDEF);
}

const BattleLog* BattleLogManager::RecordProfile() {
    // Clearing also lowers the finished flag, so the new match can be stored even if the last one
    // was closed.
    Clear();
    BattleLog& log = Instance()._currentLog;
    log.RecordPlayers();
    if (isRankedSession()) {
        if (const int* score = OpponentRankScore(); score && !log._ememies.empty()) {
            log._ememies.front().score = *score;
        }
        if (!log._allies.empty()) {
            log._allies.front().score = Accounts::rankMatchScore();
        }
    }
    // Points at the live record, which later rounds and endings change in place.
    return &log;
}

void BattleLogManager::RecordRound(eTEAM_ID winner) {
    BattleLogManager& manager = Instance();
    // A decided match leaves a fresh record behind, and a round in it starts the next match.
    if (manager._currentFinished && manager._currentLog._rounds.empty()) {
        manager._currentFinished = false;
    }
    manager._currentLog.RecordRound(winner);
}

bool BattleLogManager::Finish() {
    BattleLogManager& manager = Instance();
    if (manager._currentFinished) {
        Log::Warning("The match has been recorded already");
        return false;
    }
    manager._currentFinished = true;
    // Stores a copy, so later changes to the current record do not reach the history by
    // themselves.
    GetLogs().push_back(manager._currentLog);
    return true;
}

void BattleLogManager::FinalDecision() {
    BattleLogManager& manager = Instance();
    BattleLog& log = manager._currentLog;
    // Dated before Finish, since that is where the record is copied.
    log._date = Date::Current();
    if (!Finish()) {
        return;
    }
    // Taken by value now, because the record behind `log` is emptied at the end.
    const eTEAM_ID winner = log.winner();
    if (isRankedSession()) {
        const int mine = Accounts::rankMatchScore();
        const int* theirs = OpponentRankScore();
        if (!log._allies.empty()) {
            log._allies.front().score = mine;
        }
        if (theirs && !log._ememies.empty()) {
            log._ememies.front().score = *theirs;
        }
        if (Accounts::rankMatchScoreLoaded()) {
            // A missing opponent profile counts as a score of 0. The new score is worked out from
            // `mine`, read before the account is changed.
            const int score = Accounts::CalcNewScore(mine, theirs ? *theirs : 0, winner == eTEAM_ID::P0);
            Accounts::SetRankMatchScore(score);
            log.rankScoreAfter = score;
        }
        // The scores were filled in after Finish had made its copy, so the newest history entry is
        // replaced with the completed record.
        GetLogs().back() = log;
        Accounts::SetCurrentMatch(nullptr, winner);
    }

    // A win tries the beaten enemies first and falls back to the random draw if they gave nothing
    // new; any other result goes straight to the draw. The system data is written only if
    // something was unlocked.
    if (SaveDataManager::isExists()) {
        SystemSavedata& unlocks = SaveDataManager::Instance()->systemData();
        // A random unlock is drawn only when a win unlocked none of the beaten enemies.
        const bool unlocked =
            (winner == eTEAM_ID::P0 && UnlockEnemies(unlocks, log._ememies)) || unlocks.UnlockRandom();
        if (unlocked) {
            unlocks.Save();
        }
    }
    manager._currentLog = {};
    Save();
}

void BattleLogManager::DummyWin(eTEAM_ID winner) {
    BattleLogManager& manager = Instance();
    BattleLog& log = manager._currentLog;
    // Checked before anything is changed, so giving up after the match was closed cannot move the
    // rank score a second time.
    if (manager._currentFinished) {
        Log::Warning("The match has been recorded already");
        return;
    }
    const int mine = Accounts::rankMatchScore();
    if (!log._allies.empty()) {
        log._allies.front().score = mine;
    }
    // Must precede the scoring below, which asks the record for its winner.
    log.DummyWin(winner);
    // Only a ranked match moves the rank score; a free match given up is recorded and scores nothing. A score
    // computed before the stored one was read would start from nothing.
    if (isRankedSession() && !log._ememies.empty() && Accounts::rankMatchScoreLoaded()) {
        const int score = Accounts::CalcNewScore(mine, log.enemyScore(), log.winner() == eTEAM_ID::P0);
        Accounts::SetRankMatchScore(score);
        log.rankScoreAfter = score;
    }
    // Comes after the scores are filled in, so the stored copy is complete. Unlike FinalDecision,
    // the current record is kept, and currentLog() still shows this match.
    Finish();
    Accounts::SetCurrentMatch(nullptr, winner);
    Save();
}

}  // namespace zentrox
