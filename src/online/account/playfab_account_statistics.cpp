/*
 * Keeps the account's counters and leaderboard scores in step with the service's statistics. Known
 * counters live in accountValues; a count raised before its value is known waits in incrementQueue
 * until a read brings the stored value, and the sum is then written back. IncrementCount only
 * queues work, and FlushAccountValues sends it. Scores take a separate way through SetStatistics,
 * which also keeps the best one in the local prefs.
 */
#include <map>

#include "engine/core/log.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "online/account/playfab_account.h"

namespace zentrox {
namespace {

const std::map<int, std::string>& statisticsNames() {
    // Leaving out the destructor keeps the map usable for code that still runs while the program
    // exits. A counter not listed here has no statistic: IncrementCount ignores it and
    // GetAccountValue answers 0.
    [[clang::no_destroy]] static const std::map<int, std::string> names{
        {ToInt(eAccountValue::WinAll), "WinCount"},
        {ToInt(eAccountValue::WinDuel), "WinDuel"},
        {ToInt(eAccountValue::WinTag), "WinTag"},
        {ToInt(eAccountValue::VersusCount), "TIME_6_3_DEV"},
    };
    return names;
}

std::optional<int> NamesToKey(const std::string& name) {
    for (const auto& [key, statistic] : statisticsNames()) {
        if (statistic == name) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace

// A name without an entry is passed on unchanged: "1_X" becomes "RANKING_1", while "7_X" stays
// "7_X".
std::string PlayfabAccount::ConvertStatisticName(const std::string& name) {
    [[clang::no_destroy]] static const std::map<std::string, std::string, std::less<>> scoreToKey{
        {"1_X", "RANKING_1"}, {"2_X", "RANKING_2"}, {"3_X", "RANKING_3"},
        {"4_X", "RANKING_4"}, {"5_X", "RANKING_5"}, {"6_X", "RANKING_6"},
    };
    const auto found = scoreToKey.find(name);
    return found == scoreToKey.end() ? name : found->second;
}

// A cached counter is raised at once and queued for writing. For an unknown one the total cannot
// be formed yet, so its name is queued for reading and the raise is remembered.
void PlayfabAccount::IncrementCount(eAccountValue key) {
    const auto name = statisticsNames().find(ToInt(key));
    if (name == statisticsNames().end()) {
        return;
    }
    if (const auto cached = accountValues.find(ToInt(key)); cached != accountValues.end()) {
        ++cached->second;
        _updateStatisticsQueue.push_back(ToInt(key));
        return;
    }
    _getStatisticsQueue.push_back(name->second);
    ++incrementQueue[ToInt(key)];
}

void PlayfabAccount::FlushAccountValues() {
    if (!_service->IsLoggedIn()) {
        Log::Warning("The counters wait for a login");
        return;
    }
    // One call sends one kind of request. Reads go first, and updates queued beside them wait for
    // a later call.
    if (!_getStatisticsQueue.empty()) {
        GetPlayerStatistics({}, {});
    } else if (!_updateStatisticsQueue.empty()) {
        UpdatePlayerStatistics();
    }
}

void PlayfabAccount::GetPlayerStatistics(std::function<void()> onSuccess, std::function<void()> onFailure) {
    if (!_service->IsLoggedIn()) {
        Log::Warning("The statistics wait for a login");
        if (onFailure) {
            onFailure();
        }
        return;
    }
    // Taking the queue and leaving it empty means that names added while this request is under way
    // go into the next one.
    services::GetStatisticsRequest request{.names = std::exchange(_getStatisticsQueue, {})};
    const int generation = _loginGeneration;
    _service->GetStatistics(
        request,
        [this, generation, onSuccess](const services::StatisticsResult& result) {
            // An answer meant for an earlier login is dropped, so that its values do not enter the
            // cache of the present one.
            if (generation != _loginGeneration) {
                return;
            }
            OnGetPlayerStatisticsSuccess(result);
            if (onSuccess) {
                onSuccess();
            }
        },
        [onFailure](const services::ServiceError& error) {
            LogFailure(error, error.report);
            if (onFailure) {
                onFailure();
            }
        });
}

// Stores the values read, then adds the raises that waited for them. The order matters, as a value
// stored later would wipe out the raise: 10 read with 2 waiting gives 12, which is cached and
// sent.
void PlayfabAccount::OnGetPlayerStatisticsSuccess(const services::StatisticsResult& result) {
    Log::Info("OnGetPlayerStatisticsSuccess");
    for (const services::StatisticValue& statistic : result.statistics) {
        if (const std::optional<int> key = NamesToKey(statistic.name)) {
            accountValues[*key] = statistic.value;
            Log::Info("{0}:{1}", statistic.name, statistic.value);
        }
    }
    services::UpdateStatisticsRequest updates;
    for (const auto& [key, count] : incrementQueue) {
        if (count <= 0) {
            continue;
        }
        // A statistic that neither the answer nor the cache holds starts from 0 here, so its first
        // raises become its value.
        accountValues[key] += count;
        updates.statistics.push_back({.name = statisticsNames().at(key), .value = accountValues[key]});
    }
    // Cleared so that the next read does not add the same raises again.
    for (auto& [key, count] : incrementQueue) {
        count = 0;
    }
    if (!updates.statistics.empty()) {
        _service->UpdateStatistics(
            updates, [](const services::Empty&) { Log::Info("Complete"); },
            [](const services::ServiceError& error) { Log::Warning("{0}", error.report); });
    }
}

// Sends totals, not differences: each value is taken from the cache at the moment of sending,
// including raises made after the key was queued.
void PlayfabAccount::UpdatePlayerStatistics() {
    services::UpdateStatisticsRequest updates;
    for (const int key : std::exchange(_updateStatisticsQueue, {})) {
        updates.statistics.push_back({.name = statisticsNames().at(key), .value = accountValues[key]});
    }
    if (updates.statistics.empty()) {
        return;
    }
    Log::Info("UpdatePlayerStatistics:{0}", updates.statistics.size());
    _service->UpdateStatistics(
        updates, [](const services::Empty&) { Log::Info("UpdatePlayerComplete"); },
        [](const services::ServiceError& error) { Log::Warning("{0}", error.report); });
}

// Answers from the cache at once when it can, otherwise after a read. A statistic that the read
// does not bring is answered with 0, which keeps it apart from the -1 of a failed read.
void PlayfabAccount::GetAccountValue(eAccountValue key, std::function<void(int)> result) {
    const auto name = statisticsNames().find(ToInt(key));
    if (name == statisticsNames().end()) {
        if (result) {
            result(0);
        }
        return;
    }
    if (const auto cached = accountValues.find(ToInt(key)); cached != accountValues.end()) {
        if (result) {
            result(cached->second);
        }
        return;
    }
    _getStatisticsQueue.push_back(name->second);
    // Every ask is answered: with -1 when the value cannot be read now.
    GetPlayerStatistics(
        [this, key, result] {
            const auto cached = accountValues.find(ToInt(key));
            if (result) {
                result(cached == accountValues.end() ? 0 : cached->second);
            }
        },
        [result] {
            if (result) {
                result(-1);
            }
        });
}

// The value is uploaded even when it is no record; only the local best is guarded. With a best of
// 50, a value of 40 is sent, the best stays 50, and the result is (true, false) on success. The
// prefs use the name as given, and only the service sees the converted one.
void PlayfabAccount::SetStatistics(const std::string& name, int value, std::function<void(bool, bool)> result) {
    // A read with a default stores it: a board's first upload keeps 0 as its best, whatever the value was.
    const int best = PlayerPrefsWrapper::GetInt(name, 0);
    const bool newRecord = best < value;
    if (newRecord) {
        PlayerPrefsWrapper::SetInt(name, value);
        PlayerPrefsWrapper::Save();
    }
    _service->UpdateStatistics(
        {.statistics = {{.name = ConvertStatisticName(name), .value = value}}},
        [result, newRecord](const services::Empty&) {
            if (result) {
                result(true, newRecord);
            }
        },
        [this, result](const services::ServiceError& error) {
            if (result) {
                result(false, false);
            }
            PlayFabErrorHandler(error);
        });
}

// Board and value play no part: what counts is a finished login and a user name that is not empty.
bool PlayfabAccount::IsAutoUploadLeaderboard(const std::string& /*name*/, int /*value*/) const {
    return IsLogined() == LoginState::IsLogined && !GetUserName(0).empty();
}

}  // namespace zentrox
