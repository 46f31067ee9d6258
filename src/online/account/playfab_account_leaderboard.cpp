/*
 * Asks the service for leaderboard sections and player profiles and hands the results to
 * callbacks. The two leaderboard requests differ in how they choose their section, but share
 * AnswerLeaderboard for success and RefuseLeaderboard for failure. A leaderboard callback gets
 * either scores with their version, or nullopt with -1.
 */
#include "engine/core/log.h"
#include "online/account/leaderboard_log.h"
#include "online/account/playfab_account.h"
#include "online/transport/match_info.h"

namespace zentrox {

// Keeps the order of the entries. The player's own row is found by account id, not by display
// name, so playfabId must already be set for Mine to be right.
std::vector<LeaderBoardScore> PlayfabAccount::GetLeaderBoardScores(
    const std::vector<services::LeaderboardEntry>& entries) {
    std::vector<LeaderBoardScore> scores;
    scores.reserve(entries.size());
    for (const services::LeaderboardEntry& entry : entries) {
        scores.push_back({.Score = entry.statValue,
                          .Name = entry.displayName,
                          .Position = entry.position,
                          .Mine = entry.accountId == playfabId,
                          .Id = entry.accountId});
    }
    return scores;
}

// Loads the bundle when no instance exists yet, and runs act after that or right away if there is
// one.
Routine PlayfabAccount::LoadLeaderboardDic(std::function<void()> act) {
    if (!LeaderboardLogDictionary::Instance()) {
        co_await LeaderboardLogDictionary::LoadFromAssetBundle(LeaderboardLogDictionary::kBundle);
    }
    if (act) {
        act();
    }
}

// Without a login it answers at once, before the method returns, and sends no request.
void PlayfabAccount::GetLeaderboardAroundPlayer(const std::string& name, int count, LeaderboardCallback action,
                                                int version) {
    if (!_service->IsLoggedIn()) {
        Log::Warning("The leaderboard needs a login");
        if (action) {
            action(std::nullopt, -1);
        }
        return;
    }
    services::GetLeaderboardAroundPlayerRequest request{.statisticName = ConvertStatisticName(name), .maxCount = count};
    // A negative version leaves the field unset; 0 is passed on as a version of its own.
    if (version >= 0) {
        request.version = version;
    }
    _service->GetLeaderboardAroundPlayer(
        request, [this, action](const services::LeaderboardResult& result) { AnswerLeaderboard(action, result); },
        [this, action](const services::ServiceError& error) { RefuseLeaderboard(action, error); });
}

// The callback runs before currentLeaderboardVersion changes, so it must take the version from its
// second argument; the member still holds the earlier one.
void PlayfabAccount::AnswerLeaderboard(const LeaderboardCallback& action, const services::LeaderboardResult& result) {
    if (action) {
        action(GetLeaderBoardScores(result.entries), result.version);
    }
    currentLeaderboardVersion = result.version;
}

void PlayfabAccount::RefuseLeaderboard(const LeaderboardCallback& action, const services::ServiceError& error) {
    PlayFabErrorHandler(error);
    if (action) {
        action(std::nullopt, -1);
    }
}

void PlayfabAccount::GetLeaderboard(const std::string& name, int position, int count, LeaderboardCallback action,
                                    int version) {
    // A negative start is raised to the first place: -5 becomes 0.
    services::GetLeaderboardRequest request{
        .statisticName = ConvertStatisticName(name), .startPosition = std::max(0, position), .maxCount = count};
    if (version >= 0) {
        request.version = version;
    }
    _service->GetLeaderboard(
        request, [this, action](const services::LeaderboardResult& result) { AnswerLeaderboard(action, result); },
        [this, action](const services::ServiceError& error) { RefuseLeaderboard(action, error); });
}

// Looks up by account id. The callback's flag tells whether the service gave an answer: a user
// with true is found, nullopt with true means no such account, nullopt with false means the lookup
// failed.
void PlayfabAccount::FindPlayerByName(const std::string& accountId, FindPlayerCallback callback) {
    Log::Info("FindPlayerByName:{0}...", accountId);
    _service->GetPlayerProfile(
        {.accountId = accountId},
        [accountId, callback](const services::PlayerProfile& profile) {
            Log::Info("FindPlayer:{0}", profile.displayName);
            if (callback) {
                callback(NetworkUser{.userId = accountId, .nickName = profile.displayName}, true);
            }
        },
        [this, accountId, callback](const services::ServiceError& error) {
            Log::Info("playerNotFound:{0}", accountId);
            // Only the service's word that no account has the id means that nobody has it: a lookup that did not
            // get through says nothing of the player.
            const bool answered = error.code == services::ErrorCode::NotFound;
            // NotFound is an ordinary answer here and does not go to the error handler.
            if (!answered) {
                PlayFabErrorHandler(error);
            }
            if (callback) {
                callback(std::nullopt, answered);
            }
        });
}

}  // namespace zentrox
