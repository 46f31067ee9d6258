#pragma once

#include <map>
#include <memory>
#include <set>

#include "battle/log/battle_log.h"
#include "framework/settings/platform_mask.h"
#include "online/account/i_account.h"
#include "online/account/service/account_service.h"

namespace zentrox {

class Accounts;

/// The account service's client: it logs in, keeps what the service answered and offers it to the facade.
class PlayfabAccount : public IAccount {
public:
    using UnitParam = AccountUnitParam;
    using SystemSave = AccountSystemSave;

    static constexpr int INVALID_SEASON = -1;
    static constexpr std::string_view prefsUserName = "uname";
    static constexpr std::string_view RankmatchScoreName = "RANKMATCH";
    static constexpr std::string_view RankmatchScorePrefs = "RankMatchScore";
    static constexpr std::string_view lastRankMatchPrefs = "lastRankMatch";
    static constexpr std::string_view usrnamePrefs = "playfabUsrName";
    static constexpr std::string_view emailPrefs = "playfabEmail";
    static constexpr int SAVEDATA_COUNT = 4;
    static constexpr std::string_view currentMatchKey = "CurrentMatch";
    static constexpr std::string_view winLoseKey = "WinLoseLog";
    static constexpr std::string_view Currency = "SP";
    static constexpr std::string_view RealMoneyCurrency = "RP";
    static constexpr std::string_view ShopStoreId = "Shop";
    static constexpr std::string_view SystemSaveKey = "UnlockData";
    static constexpr std::string_view catalogVersion = "Global";
    static constexpr std::string_view stagesStore = "Stages";
    static constexpr std::string_view regulationDataKey = "REGULATION_DATA";
    /// The file of the data folder that keeps the token of a password login, in place of the password.
    static constexpr std::string_view rememberTokenFile = "account_token";

    /// The account id of the logged-in player.
    static inline std::string playfabId;

    /// `owner` carries the routines and receives the answers.
    PlayfabAccount(Accounts& owner, std::unique_ptr<AccountService> service);
    ~PlayfabAccount() override;

    AccountService& service() { return *_service; }
    /// Points the client library at the server of the settings, the command line, or the one of this process.
    void Connect();

    // Login (playfab_account_login.cpp)
    std::string IdentifierId();
    void Login() override;
    void Login(const std::string& custom);
    LoginState IsLogined() const override;
    const std::string& lastError() const override { return _lastError; }
    Routine CheckNetwrokFeaturesAvailableExec(eNetworkFreatures feature) override;
    bool IsNetwrokFeaturesAvailable(eNetworkFreatures feature) const override;
    /// Runs the facade's login, then `callback` whatever came of it.
    void TryLogin(std::function<void()> callback);
    std::string GetUserName(int index) const override;
    std::string GetOnlineUserId(int /*index*/) const override { return playfabId; }
    /// What the room relay checks the online user id with: the live session's token; empty without one.
    const std::string& photonAuthToken() const { return _service->sessionToken(); }
    void SetUserName(int index, const std::string& value) override;
    void TrySetUserName(const std::string& name, NameCallback callback) override;
    void ResetPassward(const std::string& mail, ResultCallback callback) override;
    void PlayFabErrorHandler(const services::ServiceError& error);
    /// Logs a failed request: a service out of reach is the player's network, where the game plays on offline, and
    /// is a warning; anything else is a fault.
    static void LogFailure(const services::ServiceError& error, std::string_view text);
    static std::string GetErrorMassage(const services::ServiceError& error);
    /// What the account link tells the player of a failed request: the service's own words, or in the player's
    /// language that the service was not reached.
    static std::string LinkFailure(const services::ServiceError& error, bool withDetails);
    void Update(float unscaledDelta) override;
    void OnDestroy() override {}

    // Title data (playfab_account_title.cpp)
    LoginState IsTitleValueLoaded() const override { return _isTitleValueLoaded; }
    void RefleshOnlineValues() override;
    bool GetTitleBool(eTitleValue key) const override;
    int GetTitleInt(eTitleValue key) const override;
    bool isVersionOk() const override;
    bool disconnectCheck() const override { return PlatformMask::Check(_disconneckCheckMask); }
    const std::string& photonFilter() const override { return _photonFilter; }
    void GetNews(std::function<void(std::optional<std::vector<std::pair<std::string, std::string>>>)>) override;
    static std::optional<std::string> GetSavedRegulation();
    static void SetSavedRegulation(const std::string& text);

    // Cloud save (playfab_account_savedata.cpp)
    bool GetIdAndPass(std::string& id, std::string& email, std::string& password) const override;
    void UploadSavedata(const std::string& id, const std::string& email, const std::string& password,
                        ResultCallback callback) override;
    void DownloadSavedata(const std::string& id, const std::string& password, ResultCallback callback) override;
    void SavedataAfterLoad(Savedata& data) override;
    void UpdateUserData(ResultCallback callback);
    static std::string GetSavKeyName(int index) { return "Sav" + std::to_string(index); }
    static std::string GetSystemSaveName() { return "System"; }

    // Current match and win/lose log (playfab_account_match.cpp)
    void SetCurrentMatch(const BattleLog* log, eTEAM_ID winner) override;
    const BattleLog* CheckPrevBattle() const override { return _serverBattle ? &*_serverBattle : nullptr; }
    void RefleshPrevBattleLog();
    /// After a write of the match records that the service missed, the real seconds until they are written again,
    /// so that a decided match is not read back at the next login as one abandoned.
    static constexpr float kMatchWriteRetrySeconds = 10;
    int rankMatchBattleCount() const override { return _winLoseLog.GetBattleCount(_rankMatchVersion); }
    int rankMatchWinCount() const override { return _winLoseLog.GetWinCount(_rankMatchVersion); }
    std::optional<BattleLog> lastRankMatchLog() const;
    /// Writes the records of the current match, and the win and lose log with them when `withLog` or when an
    /// earlier write was missed.
    void WriteMatchRecords(bool withLog);
    void SetLastRankMatchLog(const BattleLog* log);

    // Statistics (playfab_account_statistics.cpp)
    void IncrementCount(eAccountValue key) override;
    void FlushAccountValues() override;
    /// -1 when the value cannot be read now.
    void GetAccountValue(eAccountValue key, std::function<void(int)> result) override;
    void SetStatistics(const std::string& name, int value, std::function<void(bool, bool)> result) override;
    bool IsAutoUploadLeaderboard(const std::string& name, int value) const override;
    static std::string ConvertStatisticName(const std::string& name);

    // Leaderboards (playfab_account_leaderboard.cpp)
    void GetLeaderboardAroundPlayer(const std::string& name, int count, LeaderboardCallback action,
                                    int version) override;
    void GetLeaderboard(const std::string& name, int position, int count, LeaderboardCallback action,
                        int version) override;
    void FindPlayerByName(const std::string& accountId, FindPlayerCallback callback) override;
    static std::vector<LeaderBoardScore> GetLeaderBoardScores(const std::vector<services::LeaderboardEntry>& entries);
    /// Loads the leaderboards that come with the game, unless they are loaded, then calls `act`. The caller runs it.
    static Routine LoadLeaderboardDic(std::function<void()> act);

    // Rank score (playfab_account_rank.cpp)
    void RefleshRankMatchScore();
    int rankMatchScore() const override { return _rankscore < 0 ? 0 : _rankscore; }
    void SetRankMatchScore(int score) override;
    bool rankMatchScoreLoaded() const override { return _rankMatchScoreLoaded; }
    bool rankMatchScoreFailed() const override { return _rankMatchScoreFailed; }
    /// After a failed read of the rank score, the real seconds until it is read again: until it is read, no ranked
    /// match of the session could be scored.
    static constexpr float kRankReadRetrySeconds = 10;
    eNetworkInfra rankmatchInfra() const override { return eNetworkInfra::Photon; }
    /// Whether the title values name this platform for rank matches and for boards of the service.
    bool rankmatchPhoton() const { return TitleMaskHasPlatform(eTitleValue::RANK_PHOTON); }
    bool rankingPlayfab() const { return TitleMaskHasPlatform(eTitleValue::LEADERBOARD_PLAYFAB); }
    bool rankingPlayfabRankMatch() const { return true; }
    int rankMatchVersion() const { return _rankMatchVersion; }

    // Inventory and shop (playfab_account_inventory.cpp)
    void GetUserInventory() override;
    void GetStoreData(const std::string& storeId);
    void GetShopData();
    bool IsInventoryLoaded() const override { return _inventoryLoaded; }
    bool isStoreReady() const { return _inventoryLoaded && StageItems; }
    int spMoney() const override;
    int GetMoney(const std::string& currency) const override;
    void AddMoney(const std::string& currency, int amount);
    int GetShopPrice(const std::string& itemId) const override;
    void BuyShopItem(const std::string& itemId, ResultCallback callback) override;
    void PurchaseItem(const std::string& catalog, const std::string& store, const std::string& itemId,
                      const std::string& currency, int price, ResultCallback callback);
    void ComsumeShopItem(const std::string& instanceId, ResultCallback callback) override;
    std::optional<ItemGetInfo> GetItemGetInfo(bool clear) override;
    /// Notes currency that the player has received and not yet been told of.
    void AddItemGet(int spMoney);
    bool HasCreature(eCreatureType type) const override;
    bool HasGadgets(eGadgetType type) const override;

    // Unlock data and unit parameters (playfab_account_unlock.cpp)
    void LoadUnlockData();
    void StoreUnlockData() override;
    void UploadParams(const std::string& instanceId, const std::vector<int>& values, int version, int sp,
                      ResultCallback callback) override;
    void StoreUnitParam(const std::string& instanceId, const UnitParam& param) { unitParams[instanceId] = param; }

    // Adverts (playfab_account_ads.cpp)
    void GetAdPlacements();
    const AdInfo* GetAdInfo(const std::string& placement) const override;
    void OnAdFinished(BehaviorAction<bool> finished, const std::string& placement) override;

    // Stage-clear items (playfab_account_stage.cpp)
    static std::string GetItemId(eStages stage, int level, int difficulty);
    bool OnStageCleared(eStages stage, int level, int difficulty, ResultCallback callback) override;

    const UnlockInfo& unlocked() const { return _unlocked; }
    const std::map<std::string, UnitParam>& storedUnitParams() const { return unitParams; }

private:
    /// Hands a board's page to `action`, and keeps the board's version.
    void AnswerLeaderboard(const LeaderboardCallback& action, const services::LeaderboardResult& result);
    /// Reports a board that could not be read, and hands `action` no page.
    void RefuseLeaderboard(const LeaderboardCallback& action, const services::ServiceError& error);

    void OnLoginSuccess(const services::LoginResult& result);
    void LoginWithPassword(const std::string& userName, const std::string& password,
                           std::function<void(const services::LoginResult&)> onLogin,
                           std::function<void(const services::ServiceError&)> onError);
    void OnAccountInfo(const services::AccountInfo& info);
    /// Takes on the session of a password login: keeps its token, and reads anew what belongs to its account.
    void AdoptLogin(const services::LoginResult& result);
    /// Forgets what belongs to the account that was logged in, before another one's is read.
    void ResetAccountState();
    static std::string savedRememberToken();
    static void SaveRememberToken(const std::string& token);

    void OnGetTitileDataSuccess(const services::TitleDataResult& result);
    bool TitleMaskHasPlatform(eTitleValue key) const;
    void CheckRegulation(const std::string& digest);
    static void OnGetRegulationSuccess(const services::TitleDataResult& result, const std::string& digest);

    void GetPlayerStatistics(std::function<void()> onSuccess, std::function<void()> onFailure);
    void OnGetPlayerStatisticsSuccess(const services::StatisticsResult& result);
    void UpdatePlayerStatistics();

    void OnInventory(const services::InventoryResult& result);
    void ConsumeAfterLogin(std::string instanceId, ResultCallback callback);
    void UploadParamsInternal(std::string instanceId, std::vector<int> values, int version, int sp,
                              ResultCallback callback);
    /// Claims the item once the login and the store have come. Empty when nothing is to be bought.
    std::optional<bool> ClaimStageItem(const std::string& itemId, ResultCallback& callback);
    Routine WaitToOnStageCleared(std::string itemId, ResultCallback callback);

    Accounts& _owner;
    std::unique_ptr<AccountService> _service;

    std::map<int, int> accountValues;
    std::map<int, int> incrementQueue;
    std::map<int, std::string> titleValues;
    bool IsLoginError = false;
    services::EntityKey _entityKey;
    std::string _lastError;
    std::vector<std::string> _getStatisticsQueue;
    std::vector<int> _updateStatisticsQueue;
    ePlafromMask _disconneckCheckMask{};
    std::string _photonFilter;  ///< the rank search's wishes as JSON, for the rank matching to read
    LoginState _isTitleValueLoaded = LoginState::None;
    std::string userNameCache;
    int currentLeaderboardVersion = 0;
    int _rankscore = -1;
    int _rankMatchVersion = 0;
    bool _rankMatchScoreLoaded = false;
    bool _rankMatchScoreFailed = false;
    float _rankReadRetryIn = 0;  ///< real seconds, while the last read failed
    std::optional<BattleLog> _prevBattle;
    std::optional<BattleLog> _serverBattle;
    WinLoseLog _winLoseLog;
    bool _winLoseLogRead = false;  ///< the stored log has been read, so that a write keeps its counts
    bool _matchUnsent = false;     ///< the service missed a write of the match records, which are newer here
    float _matchRetryIn = 0;       ///< real seconds, while `_matchUnsent`
    std::map<std::string, int> ItemDictionary;
    /// Stage items bought, or on their way, in this login: the inventory shows them only once it is read again.
    std::set<std::string> _stageClaims;
    /// By item id, the request id of a shop purchase that the service did not answer: it may have sold. Buying the
    /// item again sends the same id, which the service answers as the first time without charging twice.
    std::map<std::string, std::string> _unansweredPurchases;
    bool _inventoryLoaded = false;
    std::map<std::string, services::ItemInstance> _creatures;
    std::map<eGadgetType, services::ItemInstance> _gadgets;
    std::map<std::string, UnitParam> unitParams;
    eCreatureFlag _creatureFlags{};
    std::map<std::string, int> moneyDictionary;
    std::map<std::string, AdInfo> _adInfos;
    BehaviorAction<bool> onAdFinished;
    std::optional<std::vector<services::StoreItem>> StageItems;
    std::optional<std::vector<services::StoreItem>> ShopItems;
    std::optional<ItemGetInfo> _itemGetInfo;
    SystemSave _systemSave;
    bool _systemDataGeted = false;
    UnlockInfo _unlocked;
    bool _prevBattleChecked = false;  ///< the abandoned match of this login has been handed to the facade
    int _loginGeneration = 0;         ///< counts logins, so that an answer for an earlier account is dropped

    friend class Accounts;
};

}  // namespace zentrox
