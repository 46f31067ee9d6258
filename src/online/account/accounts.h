#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "creatures/creature_type.h"
#include "gadgets/gadget_type.h"
#include "net/session_types.h"

namespace zentrox {

class BattleLog;
class Savedata;
enum class eTEAM_ID : int;

enum class LoginState { None, IsLogined, HasError };
enum class eAccountValue { WinAll, WinDuel, WinTag, VersusCount, BattleState, Num };
enum class eNetworkFreatures { Match, Leaderboard };

/// What the account has received and the player has not been told of.
struct ItemGetInfo {
    int spMoney = 0;
};

/// The game's view of the online account service.
// TODO(online): these answer as for a player who is not logged in.
class Accounts {
public:
    static bool isExists() { return false; }
    static LoginState loginState() { return LoginState::None; }
    static void StartLogin() {}
    /// Stops waiting for a login.
    static void Cancel() {}
    static std::string GetLastError() { return {}; }

    /// The display name of one of this device's players.
    static std::string GetUserName(int /*localIndex*/) { return {}; }
    static std::string UserName() { return {}; }
    /// What has been received since the player was last told; `clear` marks it as told.
    static std::optional<ItemGetInfo> GetItemGetInfo(bool clear) {
        return clear ? std::exchange(pendingItemGet, std::nullopt) : pendingItemGet;
    }
    static int GetShopPrice(const std::string& /*itemId*/) { return 0; }
    static bool HasCreature(eCreatureType /*type*/) { return false; }

    static bool HasGadgets(eGadgetType /*type*/) { return false; }
    /// Notes the ranked match under way, so that leaving it counts as a loss.
    static void SetCurrentMatch(const BattleLog* /*log*/, eTEAM_ID /*winner*/) {}
    static bool disconnectCheck() { return false; }
    static int rankMatchScore() { return 0; }
    static eNetworkInfra rankmatchInfra() { return eNetworkInfra::Photon; }

    /// The counters are uploaded by the next flush.
    static void IncremantAccountValue(eAccountValue /*counter*/) {}
    static void IncrementRankMatchBattleCount() {}
    static void IncrementRankMatchWinCount() {}
    static void FlushAccountValues() {}

    /// Adds what the account holds to a save that has just been loaded.
    static void SavedataAfterLoad(Savedata& /*save*/) {}
    /// Uploads the account's own record of unlocks, if that has changed.
    static void StoreSystemData() {}

    /// Whether online play of a game mode is open; -1 asks for no mode in particular.
    static bool IsNetworkMatchAvailable(int mode) { return mode == -1; }

    /// Filled as the service reports a gift to the account; never without a login.
    static inline std::optional<ItemGetInfo> pendingItemGet;

    /// Asks the service anew whether the feature is open.
    static void CheckNetwrokFeaturesAvailables(const std::function<void(bool)>& onFinished,
                                               eNetworkFreatures /*feature*/) {
        onFinished(false);
    }
};

}  // namespace zentrox
