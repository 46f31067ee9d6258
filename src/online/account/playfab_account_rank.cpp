/*
 * Reads the rank score from the service and writes new ones back, with _rankMatchScoreLoaded as
 * the gate between the two. SetRankMatchScore does nothing until RefleshRankMatchScore has had an
 * answer for the present account.
 */
#include "engine/core/log.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "online/account/playfab_account.h"

namespace zentrox {

void PlayfabAccount::RefleshRankMatchScore() {
    const int generation = _loginGeneration;
    _rankMatchScoreFailed = false;
    _service->GetStatistics(
        {.names = {std::string(RankmatchScoreName)}},
        [this, generation](const services::StatisticsResult& result) {
            if (generation != _loginGeneration) {
                return;
            }
            _rankMatchScoreLoaded = true;
            // An answer without statistics means that no score is stored yet, so the score becomes
            // 0 instead of the -1 set at an account reset, and writing is allowed.
            if (result.statistics.empty()) {
                _rankscore = 0;
                return;
            }
            for (const services::StatisticValue& statistic : result.statistics) {
                if (statistic.name == RankmatchScoreName) {
                    _rankscore = statistic.value;
                    _rankMatchVersion = statistic.version;
                }
            }
        },
        [this, generation](const services::ServiceError& error) {
            Log::Warning("{0}", error.report);
            if (generation == _loginGeneration) {
                // A failed read leaves the score and the loaded flag as they were, and sets the
                // delay for another try.
                _rankMatchScoreFailed = true;
                _rankReadRetryIn = kRankReadRetrySeconds;
            }
        });
}

void PlayfabAccount::SetRankMatchScore(int score) {
    // A score computed before the stored one was read would start from nothing, and replace it.
    if (!_rankMatchScoreLoaded) {
        Log::Warning("The rank score has not been read; {0} is not stored", score);
        return;
    }
    const int generation = _loginGeneration;
    _service->UpdateStatistics(
        {.statistics = {{.name = std::string(RankmatchScoreName), .value = score}}},
        [this, generation, score](const services::Empty&) {
            // _rankscore follows once the service has accepted the score, while the prefs below
            // take it without waiting for the answer.
            if (generation == _loginGeneration) {
                _rankscore = score;
            }
        },
        [](const services::ServiceError& error) { LogFailure(error, "rankMatchScore:" + error.message); });
    PlayerPrefsWrapper::SetInt(RankmatchScorePrefs, score);
}

}  // namespace zentrox
