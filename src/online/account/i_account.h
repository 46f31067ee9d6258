#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/team.h"
#include "creatures/creature_type.h"
#include "engine/scene/routine.h"
#include "framework/util/behavior_action.h"
#include "gadgets/gadget_type.h"
#include "net/session_types.h"
#include "online/account/account_records.h"

namespace zentrox {

class BattleLog;
class Savedata;
struct NetworkUser;
enum class eStages : int;

enum class LoginState { None, IsLogined, HasError };
NAMED_ENUM(eAccountValue, int, WinAll, WinDuel, WinTag, VersusCount, BattleState, Num);
enum class eNetworkFreatures { Match, Leaderboard };

/// What the account has received and the player has not been told of.
struct ItemGetInfo {
    int spMoney = 0;
};

/// Success, and on failure the error's text.
using ResultCallback = std::function<void(bool, std::string)>;
using LeaderboardCallback = std::function<void(std::optional<std::vector<LeaderBoardScore>>, int version)>;
/// The player of an account id, or none. `answered` is false when the service could not say, for instance while it
/// is out of reach; the last error then tells why.
/// Whether the service took the name, and the name it keeps or the reason it refused. `answered` is false when the
/// service could not say, for instance while it is out of reach.
using NameCallback = std::function<void(bool accepted, std::string text, bool answered)>;
using FindPlayerCallback = std::function<void(std::optional<NetworkUser> player, bool answered)>;

/// What the facade asks of the account service's client. Every answer comes on the main thread.
class IAccount {
public:
    virtual ~IAccount() = default;

    virtual void Login() = 0;
    virtual LoginState IsLogined() const = 0;
    virtual LoginState IsTitleValueLoaded() const = 0;
    virtual void RefleshOnlineValues() = 0;
    virtual void Update(float unscaledDelta) = 0;
    virtual void OnDestroy() = 0;
    virtual const std::string& lastError() const = 0;
    virtual Routine CheckNetwrokFeaturesAvailableExec(eNetworkFreatures feature) = 0;
    virtual bool IsNetwrokFeaturesAvailable(eNetworkFreatures feature) const = 0;

    virtual bool GetTitleBool(eTitleValue key) const = 0;
    virtual int GetTitleInt(eTitleValue key) const = 0;
    virtual bool isVersionOk() const = 0;
    virtual bool disconnectCheck() const = 0;
    virtual const std::string& photonFilter() const = 0;
    virtual void GetNews(std::function<void(std::optional<std::vector<std::pair<std::string, std::string>>>)>) = 0;

    virtual std::string GetUserName(int index) const = 0;
    virtual std::string GetOnlineUserId(int index) const = 0;
    virtual void SetUserName(int index, const std::string& value) = 0;
    virtual void TrySetUserName(const std::string& name, NameCallback callback) = 0;
    virtual void ResetPassward(const std::string& mail, ResultCallback callback) = 0;

    virtual bool GetIdAndPass(std::string& id, std::string& email, std::string& password) const = 0;
    virtual void UploadSavedata(const std::string& id, const std::string& email, const std::string& password,
                                ResultCallback callback) = 0;
    virtual void DownloadSavedata(const std::string& id, const std::string& password, ResultCallback callback) = 0;
    virtual void SavedataAfterLoad(Savedata& data) = 0;

    virtual void SetCurrentMatch(const BattleLog* log, eTEAM_ID winner) = 0;
    virtual const BattleLog* CheckPrevBattle() const = 0;
    virtual int rankMatchBattleCount() const = 0;
    virtual int rankMatchWinCount() const = 0;
    virtual int rankMatchScore() const = 0;
    virtual void SetRankMatchScore(int score) = 0;
    virtual bool rankMatchScoreLoaded() const = 0;
    /// The last read of the rank score failed; it is read again a while later.
    virtual bool rankMatchScoreFailed() const = 0;
    virtual eNetworkInfra rankmatchInfra() const = 0;

    virtual void IncrementCount(eAccountValue key) = 0;
    virtual void FlushAccountValues() = 0;
    virtual void GetAccountValue(eAccountValue key, std::function<void(int)> result) = 0;
    virtual void SetStatistics(const std::string& name, int value, std::function<void(bool, bool)> result) = 0;
    virtual bool IsAutoUploadLeaderboard(const std::string& name, int value) const = 0;
    virtual void GetLeaderboardAroundPlayer(const std::string& name, int count, LeaderboardCallback action,
                                            int version) = 0;
    virtual void GetLeaderboard(const std::string& name, int position, int count, LeaderboardCallback action,
                                int version) = 0;
    virtual void FindPlayerByName(const std::string& accountId, FindPlayerCallback callback) = 0;

    virtual int spMoney() const = 0;
    virtual int GetMoney(const std::string& currency) const = 0;
    virtual int GetShopPrice(const std::string& itemId) const = 0;
    virtual void BuyShopItem(const std::string& itemId, ResultCallback callback) = 0;
    virtual void ComsumeShopItem(const std::string& instanceId, ResultCallback callback) = 0;
    virtual std::optional<ItemGetInfo> GetItemGetInfo(bool clear) = 0;
    virtual bool IsInventoryLoaded() const = 0;
    virtual bool HasCreature(eCreatureType type) const = 0;
    virtual bool HasGadgets(eGadgetType type) const = 0;
    virtual void GetUserInventory() = 0;
    virtual void StoreUnlockData() = 0;
    virtual void UploadParams(const std::string& instanceId, const std::vector<int>& values, int version, int sp,
                              ResultCallback callback) = 0;

    virtual void OnAdFinished(BehaviorAction<bool> finished, const std::string& placement) = 0;
    virtual const AdInfo* GetAdInfo(const std::string& placement) const = 0;
    virtual bool OnStageCleared(eStages stage, int level, int difficulty, ResultCallback callback) = 0;
};

}  // namespace zentrox
