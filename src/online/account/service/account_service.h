#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/protocol/account_protocol.h"

namespace zentrox {

class Component;
template <class T>
class Ref;

/// Where the account service is.
struct AccountServiceSettings {
    /// "http://HOST:PORT" or "https://HOST:PORT". Empty takes the command line's `--server`, else the preference
    /// `kServerSetting`; when neither names one, the service runs inside this process, on loopback, over SQLite in
    /// `dataFolder`, so that everything the service gives works offline.
    std::string serverUrl;
    std::filesystem::path dataFolder;
};

/// What the logged-in session is. The session token itself is handed only to the room relay (`sessionToken`).
struct AccountSession {
    std::string accountId;
    services::EntityKey entity;
    int64_t expiresAt = 0;  ///< seconds since 1970
    /// The service's room relay, as the login told it: HOST:PORT, :PORT on the service's host, or empty.
    std::string relayAddress;
};

/// The game's way to the account service. Every request goes to a worker thread, so no call blocks a frame, and
/// answers exactly once, on the main thread: through its success callback with the typed result, or through its
/// error callback with a `ServiceError` (also when the service cannot be reached). Requests answer in the order they
/// were made. Main thread only, except where a call says otherwise.
///
/// A request that needs a session and is made while none is logged in answers `NotLoggedIn` without being sent; an
/// answer `NotLoggedIn` from the service (an expired session) ends the session here too.
class AccountService {
public:
    template <class T>
    using OnSuccess = std::function<void(const T&)>;
    using OnError = std::function<void(const services::ServiceError&)>;
    /// Hands an answer to the main thread. Called on the worker.
    using Dispatch = std::function<void(std::function<void()>)>;

    /// Answers through `MainThreadManager`, on behalf of `owner`: they run in the next frame while owner lives.
    static Dispatch MainThread(Ref<Component> owner);

    explicit AccountService(Dispatch dispatch);
    /// Waits for the request being sent, if any; what is queued behind it is dropped, and nothing more is answered.
    ~AccountService();
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    /// The `--server` of the command line, taken by `Connect` when its settings name no server.
    static inline std::string commandLineServer;
    /// The global preference that names a server, taken by `Connect` when neither its settings nor the command line
    /// name one.
    static constexpr std::string_view kServerSetting = "accountServer";
    static constexpr int kPurchaseRetries = 2;

    /// Points the library at a server, or starts the one in this process. Ends the session. Requests made before
    /// the first `Connect` answer `Unavailable`.
    void Connect(const AccountServiceSettings& settings);
    /// The server in use: `serverUrl`, or the loopback address of the one in this process once the first request
    /// has started it (empty before).
    const std::string& serverUrl() const;
    /// The room relay of the service in this process, as HOST:PORT, once it runs; empty for a server elsewhere.
    std::string localRelayAddress() const;

    /// This data folder's own random device id, made at the first call and kept in the folder, so that two copies of
    /// the game are two players. Never log it. Any thread.
    static std::string DeviceId(const std::filesystem::path& dataFolder);

    /// The title id sent with logins and the recovery mail whose requests name none; empty until set.
    const std::string& titleId() const;
    bool HasTitleId() const { return !titleId().empty(); }
    void SetTitleId(std::string titleId);

    /// A session is logged in and has not expired.
    bool IsLoggedIn() const;
    /// The logged-in session, or none.
    const std::optional<AccountSession>& session() const;
    /// The logged-in session's token, for the room relay to check against the service; empty without one. Never
    /// log it.
    const std::string& sessionToken() const;
    /// Forgets the session here; the service lets it expire.
    void Logout();

    // --- Login. A success replaces the session; a failure leaves it as it was. ---------------------------------

    /// Logs in by device id, making an account for a device the service has not seen when `createAccount` is set.
    void LoginWithDevice(const services::LoginWithDeviceRequest& request, OnSuccess<services::LoginResult> onSuccess,
                         OnError onError);
    /// Refused for a while (`TooManyAttempts`) after repeated failures for one user name or from one address.
    void LoginWithPassword(const services::LoginWithPasswordRequest& request,
                           OnSuccess<services::LoginResult> onSuccess, OnError onError);
    void LoginWithEmail(const services::LoginWithEmailRequest& request, OnSuccess<services::LoginResult> onSuccess,
                        OnError onError);
    /// Logs in with the token a password login issued, so that a device stays on a restored account without
    /// keeping its password.
    void LoginWithRememberToken(const services::LoginWithRememberTokenRequest& request,
                                OnSuccess<services::LoginResult> onSuccess, OnError onError);
    /// Needs no session. An unknown token is a success too.
    void RevokeRememberToken(const services::RevokeRememberTokenRequest& request, OnSuccess<services::Empty> onSuccess,
                             OnError onError);

    // --- Account (session needed, but for the recovery mail) ----------------------------------------------------

    /// The session's own account, or another's by id or user name (then without its e-mail).
    void GetAccountInfo(const services::GetAccountInfoRequest& request, OnSuccess<services::AccountInfo> onSuccess,
                        OnError onError);
    /// `NameTaken` when another player has the name, `InvalidName` for what the service does not take.
    void UpdateDisplayName(const services::UpdateDisplayNameRequest& request,
                           OnSuccess<services::UpdateDisplayNameResult> onSuccess, OnError onError);
    /// Adds a user name, e-mail and password to the session's account (the first cloud-save upload).
    void AddUserNamePassword(const services::AddUserNamePasswordRequest& request,
                             OnSuccess<services::AddUserNamePasswordResult> onSuccess, OnError onError);
    /// Needs no session. Answers success for an address that no account has, so that addresses cannot be probed;
    /// the service has no mail sender yet and answers `NotSupported` with a message that says so.
    void SendRecoveryMail(const services::SendRecoveryMailRequest& request, OnSuccess<services::Empty> onSuccess,
                          OnError onError);
    /// Another player's display name.
    void GetPlayerProfile(const services::GetPlayerProfileRequest& request,
                          OnSuccess<services::PlayerProfile> onSuccess, OnError onError);
    /// The language of the title news; `entity` must be the session's.
    void SetProfileLanguage(const services::SetProfileLanguageRequest& request, OnSuccess<services::Empty> onSuccess,
                            OnError onError);

    // --- Title data and news (session needed) --------------------------------------------------------------------

    /// Title values, among them "REGULATION" (the MD5 digest of the regulation) and "REGULATION_DATA" (its text).
    void GetTitleData(const services::GetTitleDataRequest& request, OnSuccess<services::TitleDataResult> onSuccess,
                      OnError onError);
    void GetTitleNews(const services::GetTitleNewsRequest& request, OnSuccess<services::TitleNewsResult> onSuccess,
                      OnError onError);

    // --- Player data (session needed; the session's own records only) ------------------------------------------

    void GetUserData(const services::GetUserDataRequest& request, OnSuccess<services::UserDataResult> onSuccess,
                     OnError onError);
    /// All records or none. An empty value clears a record.
    void UpdateUserData(const services::UpdateUserDataRequest& request, OnSuccess<services::Empty> onSuccess,
                        OnError onError);

    // --- Statistics and leaderboards (session needed) ------------------------------------------------------------

    /// The versions of the answer are the current season of each statistic.
    void GetStatistics(const services::GetStatisticsRequest& request, OnSuccess<services::StatisticsResult> onSuccess,
                       OnError onError);
    /// Every update in one step; see `UpdateStatisticsRequest` for how values combine.
    void UpdateStatistics(const services::UpdateStatisticsRequest& request, OnSuccess<services::Empty> onSuccess,
                          OnError onError);
    /// A page from a position; past the end it is empty.
    void GetLeaderboard(const services::GetLeaderboardRequest& request,
                        OnSuccess<services::LeaderboardResult> onSuccess, OnError onError);
    /// The page around the session's row (the top page when it has none); rows carry positions on the board.
    void GetLeaderboardAroundPlayer(const services::GetLeaderboardAroundPlayerRequest& request,
                                    OnSuccess<services::LeaderboardResult> onSuccess, OnError onError);

    // --- Inventory, stores and purchases (session needed) --------------------------------------------------------

    /// The session's item instances and its "SP" and "RP" balances.
    void GetInventory(const services::GetInventoryRequest& request, OnSuccess<services::InventoryResult> onSuccess,
                      OnError onError);
    /// A store of the catalogue, with prices by currency.
    void GetStoreItems(const services::GetStoreItemsRequest& request, OnSuccess<services::StoreItemsResult> onSuccess,
                       OnError onError);
    /// Charges and grants in one step. `PriceMismatch` unless the price is the store's, `InsufficientFunds` (1059)
    /// when the balance is short; then nothing changes. A request without a `requestId` is given a new one, and is
    /// sent again with it, `kPurchaseRetries` times, when no answer comes: the service sells once for an id.
    void PurchaseItem(const services::PurchaseItemRequest& request, OnSuccess<services::PurchaseItemResult> onSuccess,
                      OnError onError);
    /// One of the session's own instances; an instance without uses left is removed.
    void ConsumeItem(const services::ConsumeItemRequest& request, OnSuccess<services::ConsumeItemResult> onSuccess,
                     OnError onError);
    /// "UpdateCustomDataInventory": refuses (through `RunCloudScriptResult::error`) a negative charge, another
    /// player's instance and a short balance; otherwise stores and charges in one step.
    void RunCloudScript(const services::RunCloudScriptRequest& request,
                        OnSuccess<services::RunCloudScriptResult> onSuccess, OnError onError);

    // --- Adverts (session needed) --------------------------------------------------------------------------------

    /// The placements with the session's views left and the minutes until they reset.
    void GetAdPlacements(const services::GetAdPlacementsRequest& request,
                         OnSuccess<services::AdPlacementsResult> onSuccess, OnError onError);
    /// `LimitReached` when no views are left.
    void ClaimAdReward(const services::ClaimAdRewardRequest& request,
                       OnSuccess<services::ClaimAdRewardResult> onSuccess, OnError onError);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace zentrox
