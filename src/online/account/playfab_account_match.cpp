#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "online/account/playfab_account.h"

namespace zentrox {

void PlayfabAccount::RefleshPrevBattleLog() {
    services::GetUserDataRequest request{.accountId = playfabId};
    if (disconnectCheck()) {
        request.keys.emplace_back(currentMatchKey);
    }
    request.keys.emplace_back(winLoseKey);
    const int generation = _loginGeneration;
    _service->GetUserData(
        request,
        [this, generation](const services::UserDataResult& result) {
            if (generation != _loginGeneration) {
                return;
            }
            _isTitleValueLoaded = LoginState::IsLogined;
            // A log that the service has never stored reads as empty; one that it holds in a form that cannot be
            // read stays unread, so that no count is written over it.
            bool readable = true;
            for (const auto& [key, record] : result.data) {
                // What the service missed is newer here, and is written again.
                if (_matchUnsent && (key == currentMatchKey || (key == winLoseKey && _winLoseLogRead))) {
                    continue;
                }
                if (key == currentMatchKey) {
                    _serverBattle.reset();
                    if (!record.value.empty()) {
                        try {
                            BattleLog log;
                            FromJsonOverwrite(record.value, log);
                            _serverBattle = std::move(log);
                        } catch (const DataError& error) {
                            Log::Warning("The match under way cannot be read: {0}", error.what());
                        }
                    }
                } else if (key == winLoseKey && !record.value.empty()) {
                    try {
                        WinLoseLog log;
                        FromJsonOverwrite(record.value, log);
                        _winLoseLog = std::move(log);
                    } catch (const DataError& error) {
                        Log::Warning("The win and lose log cannot be read: {0}", error.what());
                        readable = false;
                    }
                }
            }
            _winLoseLogRead = readable;
        },
        [this, generation](const services::ServiceError& error) {
            if (generation != _loginGeneration) {
                return;
            }
            Log::Warning("{0}", error.message);
            _isTitleValueLoaded = LoginState::IsLogined;
        });
}

void PlayfabAccount::SetCurrentMatch(const BattleLog* log, eTEAM_ID winner) {
    const bool clearing = _serverBattle && !log;
    const bool same = log ? _prevBattle && *_prevBattle == *log : !_prevBattle;
    if (!clearing && same) {
        return;
    }
    if (clearing) {
        _serverBattle.reset();
    }
    _prevBattle = log ? std::optional(*log) : std::nullopt;

    if (winner != eTEAM_ID::UNDEF) {
        _winLoseLog.AddWinLose(winner == eTEAM_ID::P0, _rankMatchVersion);
        // Written only over a log that was read, so that a failed read never replaces the stored counts.
        if (!_winLoseLogRead) {
            Log::Warning("The win and lose log has not been read; the result is kept here only");
        }
    }
    WriteMatchRecords(winner != eTEAM_ID::UNDEF);
}

void PlayfabAccount::WriteMatchRecords(bool withLog) {
    // A write that holds every record that a missed one did brings the service up to date.
    const bool whole = withLog || _matchUnsent;
    services::UpdateUserDataRequest request;
    if (disconnectCheck()) {
        request.data[std::string(currentMatchKey)] = _prevBattle ? ToJson(*_prevBattle) : "";
    }
    if (whole && _winLoseLogRead) {
        request.data[std::string(winLoseKey)] = ToJson(_winLoseLog);
    }
    if (request.data.empty()) {
        return;
    }
    const int generation = _loginGeneration;
    _service->UpdateUserData(
        request,
        [this, generation, whole](const services::Empty&) {
            if (generation == _loginGeneration && whole) {
                _matchUnsent = false;
            }
        },
        [this, generation](const services::ServiceError& error) {
            Log::Warning("{0}", error.message);
            // A service out of reach, or a session that it forgot, takes the same records later; a refusal would
            // refuse them again.
            const bool later =
                error.code == services::ErrorCode::Unavailable || error.code == services::ErrorCode::NotLoggedIn;
            if (generation == _loginGeneration && later) {
                _matchUnsent = true;
                _matchRetryIn = kMatchWriteRetrySeconds;
            }
        });
}

std::optional<BattleLog> PlayfabAccount::lastRankMatchLog() const {
    const std::string text = PlayerPrefsWrapper::GetString(lastRankMatchPrefs);
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        BattleLog log;
        FromJsonOverwrite(text, log);
        return log;
    } catch (const DataError&) {
        return std::nullopt;
    }
}

void PlayfabAccount::SetLastRankMatchLog(const BattleLog* log) {
    if (log) {
        PlayerPrefsWrapper::SetString(lastRankMatchPrefs, ToJson(*log));
    } else if (PlayerPrefsWrapper::HasKey(lastRankMatchPrefs)) {
        PlayerPrefsWrapper::DeleteKey(lastRankMatchPrefs);
    }
    PlayerPrefsWrapper::Save();
}

}  // namespace zentrox
