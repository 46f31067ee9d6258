#pragma once

// The requests and answers of the account service, shared by the server and the game's client. Plain records: their
// JSON lives in account_json.cpp alone.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zentrox::services {

/// Why the service refused a request. The codes travel on the wire; new ones are only ever added.
enum class ErrorCode : int {
    None = 0,
    BadRequest = 1000,          ///< malformed body, wrong JSON shape, a number out of range
    NotLoggedIn = 1001,         ///< no session, or an expired or unknown one
    NotAllowed = 1002,          ///< the session may not reach what was asked for
    NotFound = 1003,            ///< no such account, item, instance, store or placement
    InvalidCredentials = 1004,  ///< wrong user name, e-mail or password, or an unknown token
    TooManyAttempts = 1005,     ///< password logins, or an address's new accounts, are refused for a while
    NameTaken = 1006,           ///< another account has this display name or user name
    InvalidName = 1007,         ///< a display name, user name or e-mail the service does not take
    PriceMismatch = 1008,       ///< the price sent is not the store's price
    NoUsesLeft = 1009,          ///< the instance has fewer uses than asked to consume
    LimitReached = 1010,        ///< no views of a placement are left until its reset
    TooLarge = 1011,            ///< a request or a record above the service's size caps
    Unavailable = 1012,         ///< the service could not be reached or failed inside
    NotSupported = 1013,        ///< this service does not do what was asked, e.g. send mail
    InsufficientFunds = 1059,   ///< the balance is below the price
};

/// A refusal or a failure, as the caller sees it.
struct ServiceError {
    ErrorCode code = ErrorCode::Unavailable;
    std::string name;                                         ///< the code's name, e.g. "InsufficientFunds"
    std::string message;                                      ///< one line for the player
    std::map<std::string, std::vector<std::string>> details;  ///< per field, what was wrong with it
    std::string report;                                       ///< everything above in one printable text
};

/// The player's entity on the service.
struct EntityKey {
    std::string id;
    std::string type;  ///< "player"
};

/// An answer without content.
struct Empty {};

// --- Login -------------------------------------------------------------------------------------------------------

struct LoginWithDeviceRequest {
    std::string titleId;
    std::string deviceId;        ///< 1..100 printable characters; never logged
    bool createAccount = false;  ///< a device never seen makes a new account
};

struct LoginWithPasswordRequest {
    std::string titleId;
    std::string userName;
    std::string password;
    bool issueRememberToken = false;  ///< also answer a long-lived token that logs this device in again
};

struct LoginWithEmailRequest {
    std::string titleId;
    std::string email;
    std::string password;
    bool issueRememberToken = false;
};

/// Logs in again with a token that a password login issued; the token stays valid until it is revoked or expires.
struct LoginWithRememberTokenRequest {
    std::string titleId;
    std::string rememberToken;
};

struct RevokeRememberTokenRequest {
    std::string rememberToken;
};

struct LoginResult {
    std::string accountId;         ///< 16 upper-case hexadecimal digits
    std::string sessionToken;      ///< names the session in every later request; never logged
    int64_t sessionExpiresAt = 0;  ///< seconds since 1970
    EntityKey entity;
    bool newlyCreated = false;
    std::string rememberToken;  ///< only when it was asked for
    /// Where this service's room relay is: HOST:PORT, or :PORT on the host that the service was reached at.
    std::string relayAddress;
};

// --- Account -----------------------------------------------------------------------------------------------------

/// Reads one account: the session's own when both fields are empty, else by account id or by user name.
struct GetAccountInfoRequest {
    std::string accountId;
    std::string userName;
};

struct AccountInfo {
    std::string accountId;
    std::string userName;                         ///< empty until a user name and password were added
    std::string email;                            ///< only in the session's own account
    std::optional<std::string> titleDisplayName;  ///< the title info: the display name, empty until one is set
    int64_t created = 0;
};

struct UpdateDisplayNameRequest {
    std::string displayName;  ///< 3..25 characters, unique among the title's players
};

struct UpdateDisplayNameResult {
    std::string displayName;
};

/// Adds a user name, e-mail and password to the session's account, which then logs in by password too.
struct AddUserNamePasswordRequest {
    std::string userName;  ///< 3..20 letters and digits
    std::string email;
    std::string password;  ///< 6..100 characters
};

struct AddUserNamePasswordResult {
    std::string userName;
};

struct SendRecoveryMailRequest {
    std::string titleId;
    std::string email;
};

/// Another player as others may see it.
struct GetPlayerProfileRequest {
    std::string accountId;
};

struct PlayerProfile {
    std::string accountId;
    std::string displayName;
};

struct SetProfileLanguageRequest {
    EntityKey entity;
    std::string language;  ///< "en", "ja", "zh-Hans", "zh-Hant", "ru" or "ko"
    int expectedVersion = 0;
};

// --- Title data and news -----------------------------------------------------------------------------------------

struct GetTitleDataRequest {
    std::vector<std::string> keys;  ///< empty asks for every key
};

/// The delivered values, in the order asked for; keys the title does not hold are left out.
struct TitleDataResult {
    std::vector<std::pair<std::string, std::string>> data;
};

struct GetTitleNewsRequest {
    int count = 10;
};

struct NewsItem {
    std::string newsId;
    std::string title;
    std::string body;
    int64_t timestamp = 0;
};

/// In the profile's language, newest first.
struct TitleNewsResult {
    std::vector<NewsItem> news;
};

// --- Player data -------------------------------------------------------------------------------------------------

/// The session's own records; `accountId`, when given, must be the session's.
struct GetUserDataRequest {
    std::string accountId;
    std::vector<std::string> keys;  ///< empty asks for every record
};

struct UserDataRecord {
    std::string value;
    int64_t lastUpdated = 0;
};

/// The stored records among those asked for, in the order asked for.
struct UserDataResult {
    std::vector<std::pair<std::string, UserDataRecord>> data;
};

/// Writes every record in one step. Keys: "Sav0".."Sav3", "System", "CurrentMatch", "WinLoseLog", "UnlockData".
struct UpdateUserDataRequest {
    std::map<std::string, std::string> data;
};

// --- Statistics and leaderboards ---------------------------------------------------------------------------------

struct StatisticValue {
    std::string name;
    int32_t value = 0;
    int32_t version = 0;
};

struct GetStatisticsRequest {
    std::vector<std::string> names;  ///< a name may stand more than once
};

/// The session's stored statistics among those asked for; a statistic never written is left out.
struct StatisticsResult {
    std::vector<StatisticValue> statistics;
};

struct StatisticUpdate {
    std::string name;
    int32_t value = 0;
};

/// The service keeps only the statistics that the title declares, each within what play can reach from its stored
/// value, and combines the value with it as the statistic's kind says: counters and bests the maximum, times the
/// minimum, the rank score the last value.
struct UpdateStatisticsRequest {
    std::vector<StatisticUpdate> statistics;
};

struct GetLeaderboardRequest {
    std::string statisticName;
    int32_t startPosition = 0;       ///< 0-based
    int32_t maxCount = 10;           ///< 1..100
    std::optional<int32_t> version;  ///< none asks for the current one
};

/// A window of `maxCount` rows with the session's own row in its middle, where the board allows.
struct GetLeaderboardAroundPlayerRequest {
    std::string statisticName;
    int32_t maxCount = 10;
    std::optional<int32_t> version;
};

struct LeaderboardEntry {
    int32_t position = 0;  ///< 0-based
    int32_t statValue = 0;
    std::string accountId;
    std::string displayName;
};

struct LeaderboardResult {
    std::vector<LeaderboardEntry> entries;
    int32_t version = 0;
};

// --- Inventory, stores and purchases -----------------------------------------------------------------------------

struct ItemInstance {
    std::string itemId;
    std::string itemClass;
    std::string itemInstanceId;
    std::string displayName;
    std::optional<int32_t> remainingUses;
    std::map<std::string, std::string> customData;
};

struct GetInventoryRequest {};

struct InventoryResult {
    std::vector<ItemInstance> inventory;
    std::vector<std::pair<std::string, int32_t>> virtualCurrency;  ///< "SP" and "RP"
};

struct GetStoreItemsRequest {
    std::string catalogVersion;  ///< "Global"
    std::string storeId;         ///< "Shop" or "Stages"
};

struct StoreItem {
    std::string itemId;
    std::map<std::string, int32_t> virtualCurrencyPrices;
};

struct StoreItemsResult {
    std::string catalogVersion;
    std::string storeId;
    std::vector<StoreItem> store;
};

/// Buys one item; refused unless `price` is the store's price in `virtualCurrency`.
struct PurchaseItemRequest {
    std::string catalogVersion;
    std::string storeId;
    std::string itemId;
    std::string virtualCurrency;
    int32_t price = 0;
    /// Up to 64 letters, digits, '-' and '_', chosen by the client for this purchase and sent again with its retries:
    /// the service sells once for it and answers a repeat as the first time, for a day. Empty: every request buys.
    std::string requestId;
};

/// The instances granted, the bought item's first.
struct PurchaseItemResult {
    std::vector<ItemInstance> items;
};

struct ConsumeItemRequest {
    std::string itemInstanceId;
    int32_t consumeCount = 1;
};

struct ConsumeItemResult {
    std::string itemInstanceId;
    int32_t remainingUses = 0;  ///< 0: the instance is gone
};

// --- Cloud scripts -----------------------------------------------------------------------------------------------

/// Runs one of the service's own functions. The only one is "UpdateCustomDataInventory", whose parameter is
/// {"ItemInstanceId": text, "Data": {"status": text}, "Sp": number}: it stores "Data" as the custom data of one of
/// the session's instances and charges "Sp" of "SP", both in one step.
struct RunCloudScriptRequest {
    std::string functionName;
    std::string functionParameter;  ///< a JSON object, as text
    bool logAsPlayerEvent = false;  ///< the service notes the call among the player's events
    bool liveRevision = true;       ///< runs the function as it is live, not one being tried out
};

/// A function that ran but refused is a success of the request that carries `error`.
struct ScriptError {
    std::string error;  ///< the refusal's name, e.g. "InsufficientFunds"
    std::string message;
    std::string stackTrace;
};

struct RunCloudScriptResult {
    std::string functionName;
    std::string functionResult;  ///< a JSON value, as text; empty when there is none
    std::optional<ScriptError> error;
};

// --- Adverts -----------------------------------------------------------------------------------------------------

struct GetAdPlacementsRequest {
    std::string appId;
};

struct AdPlacement {
    std::string placementName;
    std::string placementId;
    std::string rewardId;
    std::optional<int32_t> placementViewsRemaining;
    std::optional<double> placementViewsResetMinutes;
};

struct AdPlacementsResult {
    std::vector<AdPlacement> placements;
};

/// Claims the reward of one watched video; refused when the placement has no views left.
struct ClaimAdRewardRequest {
    std::string placementId;
    std::string rewardId;
};

struct ClaimAdRewardResult {
    std::map<std::string, int32_t> grantedVirtualCurrencies;
};

}  // namespace zentrox::services
