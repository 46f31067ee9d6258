#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/routine.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"
#include "online/account/i_account.h"

namespace zentrox {

class PlayfabAccount;

/// The one way to the online account service. It owns the client, logs in, and scores what the service kept of a
/// ranked match that was left. Without an instance, everything answers as for a player who is not logged in.
class Accounts : public SingletonBehaviourDontDestroy<Accounts> {
public:
    static constexpr int INVALID_SEASON = -1;
    static constexpr int limitRating = 1000;
    /// While the login has failed, it is tried again after this many seconds of real time.
    static constexpr float kLoginRetrySeconds = 10;
    /// The placement of an advert button that names none of its own.
    static constexpr std::string_view normalad = "NormalAd";
    static constexpr std::string_view _prevPlayDatePrefs = "prevAdPlay";
    /// Seconds between two rewarded videos.
    static constexpr int kAdCoolSeconds = 300;

    Accounts();
    ~Accounts() override;

    /// The client, for the few who need more than the facade offers; null without an instance.
    static PlayfabAccount* client();

    // Login
    static void StartLogin();
    static void Cancel();
    static bool isReady();
    static bool loginExec();
    static LoginState loginState();
    static bool devMode() { return false; }
    static std::string GetLastError();
    static bool IsInventoryLoaded();

    // Availability
    static void CheckNetwrokFeaturesAvailables(const std::function<void(bool)>& onFinished, eNetworkFreatures feature);
    static bool IsNetwrokFeaturesAvailable(eNetworkFreatures feature);
    /// Whether online play of a game mode is open: 0 versus, 1 co-op; -1 asks for no mode in particular.
    static bool IsNetworkMatchAvailable(int mode);

    // Title values
    static bool GetTitleBool(eTitleValue key);
    static int GetTitleInt(eTitleValue key);
    static bool versionIsOk();
    static bool disconnectCheck();
    /// The rank search's wishes as the title data gives them, as JSON; empty without any.
    static std::string photonFilter();
    /// The title news as (title, body), in the profile's language. Always answers: with nothing on failure.
    static void GetNews(std::function<void(std::optional<std::vector<std::pair<std::string, std::string>>>)> callback);

    // Names
    /// The display name of one of this device's players.
    static std::string GetUserName(int localIndex);
    static std::string UserName() { return GetUserName(0); }
    static std::string OnileUserId();
    static void SetUserName(int localIndex, const std::string& name);
    static void TrySetUserName(const std::string& name, NameCallback callback);
    static void ResetPassward(const std::string& mail, ResultCallback callback);

    // Cloud save
    static bool GetIdAndPass(std::string& id, std::string& email, std::string& password);
    static void UploadSavedata(const std::string& id, const std::string& email, const std::string& password,
                               ResultCallback callback);
    static void DownloadSavedata(const std::string& id, const std::string& password, ResultCallback callback);
    /// Adds what the account holds to a save that has just been loaded.
    static void SavedataAfterLoad(Savedata& save);

    // Ranked matches
    /// Notes the ranked match under way, so that leaving it counts as a loss; with a winner, counts it.
    static void SetCurrentMatch(const BattleLog* log, eTEAM_ID winner);
    static const BattleLog* CheckPrevBattle();
    static int rankMatchBattleCount();
    static int rankMatchWinCount();
    /// The counts move only as matches are recorded; these two are kept for the callers that count.
    static void IncrementRankMatchBattleCount() {}
    static void IncrementRankMatchWinCount() {}
    static std::string rankWinPercent();
    static int rankMatchScore();
    /// Uploads the score.
    static void SetRankMatchScore(int score);
    static bool rankMatchScoreLoaded();
    /// The last read of the rank score failed, and it waits to be read again.
    static bool rankMatchScoreFailed();
    static eNetworkInfra rankmatchInfra();
    /// Shown scores are ten times the stored ones.
    static std::string ScoreString(int score);
    static int CalcNewScore(int myscore, int enemyscore, bool wins);

    // Statistics and leaderboards
    static void GetAccountValue(eAccountValue key, std::function<void(int)> result);
    /// The counters are uploaded by the next flush.
    static void IncremantAccountValue(eAccountValue counter);
    static void FlushAccountValues();
    static void SetStatistics(const std::string& name, int value, std::function<void(bool, bool)> result);
    static bool IsAutoUploadLeaderboard(const std::string& name, int value);
    static void GetLeaderboardAroundPlayer(const std::string& name, int count, LeaderboardCallback action,
                                           int season = INVALID_SEASON);
    static void GetLeaderboard(const std::string& name, int position, int count, LeaderboardCallback action,
                               int season = INVALID_SEASON);
    static void FindPlayerByName(const std::string& accountId, FindPlayerCallback callback);

    // Currencies, shop and upgrades
    /// -1 until the inventory has come.
    static int spMoney();
    static int GetMoney(const std::string& currency);
    /// -1 for what the shop does not sell for SP.
    static int GetShopPrice(const std::string& itemId);
    static void BuyShopItem(const std::string& itemId, ResultCallback callback);
    static void ComsumeShopItem(const std::string& instanceId, ResultCallback callback);
    /// What has been received since the player was last told; `clear` marks it as told.
    static std::optional<ItemGetInfo> GetItemGetInfo(bool clear);
    static bool HasCreature(eCreatureType type);
    static bool HasGadgets(eGadgetType type);
    /// Uploads the account's own record of unlocks, if that has changed.
    static void StoreSystemData();
    static void UploadParams(const std::string& instanceId, const std::vector<int>& values, int version, int sp,
                             ResultCallback callback);
    /// Claims a cleared level's reward. True when `callback` will follow.
    static bool OnStageCleared(eStages stage, int level, int difficulty, ResultCallback callback);
    static const AdInfo* GetAdInfo(const std::string& placement);

    // Rewarded videos
    /// Plays a video for the placement; `action` learns whether its reward was paid.
    void ShowAd(BehaviorAction<bool> action, const std::string& placement);
    void ShowAd(const std::string& placement);
    /// Notes the time of a video, for the cool time.
    void UpdatePlaydate();
    /// Seconds until the next video; 0 or less when one may be shown.
    int coolTimeSec();

    /// The login routine that every screen starts or waits on.
    Routine Login();
    /// Scores an abandoned ranked match as a loss and shows it.
    Routine ShowPrevBattleLog(BattleLog lastlog);

protected:
    void Initialize() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    Routine CheckInventry();
    Routine CheckNetwrokMatchAvailablesExec(std::function<void(bool)> onFinished, eNetworkFreatures feature);
    Routine LeaderboardAfterCheck(std::function<void()> request, LeaderboardCallback action);
    /// Hands an abandoned match to `ShowPrevBattleLog` once per login.
    void CheckPrevBattleOnce();
    /// Opens the details on a scored abandoned match, once a screen has them.
    void ShowScoredPrevBattle();
    void OnAdFinished(const std::string& placement);
    void OnAdFailedOrCanceled();

    std::unique_ptr<PlayfabAccount> _account;
    bool _isReady = false;
    bool _loginExec = false;
    RoutineHandle _checkingInventory;
    bool _showingPrevBattle = false;
    /// An abandoned match scored at the login, before any screen could show it.
    std::unique_ptr<BattleLog> _prevBattleToShow;
    float _retryIn = 0;  ///< real seconds until a failed login is tried again
    BehaviorAction<bool> onAdFinished;
    int _prevPlaydateSet = 0;  ///< 0 not read yet, 1 known, -1 no cool time
    std::time_t _prevPlayDate = 0;
};

}  // namespace zentrox
