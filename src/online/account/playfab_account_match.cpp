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

    services::UpdateUserDataRequest request;
    if (disconnectCheck()) {
        request.data[std::string(currentMatchKey)] = log ? ToJson(*log) : "";
    }
    if (winner != eTEAM_ID::UNDEF) {
        _winLoseLog.AddWinLose(winner == eTEAM_ID::P0, _rankMatchVersion);
        // Written only over a log that was read, so that a failed read never replaces the stored counts.
        if (_winLoseLogRead) {
            request.data[std::string(winLoseKey)] = ToJson(_winLoseLog);
        } else {
            Log::Warning("The win and lose log has not been read; the result is kept here only");
        }
    }
    if (request.data.empty()) {
        return;
    }
    _service->UpdateUserData(
        request, [](const services::Empty&) {},
        [](const services::ServiceError& error) { Log::Warning("{0}", error.message); });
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
