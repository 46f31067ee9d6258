#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/accounts/address_quota.h"
#include "services/accounts/secrets.h"
#include "services/accounts/server_content.h"
#include "services/protocol/account_protocol.h"
#include "services/storage/account_store.h"

namespace zentrox::services {

class PasswordRecovery;

struct HandlerOptions {
    int64_t sessionSeconds = 24 * 3600;
    int64_t rememberSeconds = 180 * 24 * 3600;
    /// Password logins: the tries for one account from one address, and from one address for any account, that go
    /// through freely within `failureWindowSeconds`. Later ones wait `slowerEachSeconds` longer each after the last
    /// try, up to `slowestSeconds`, so that a stranger can slow a login down but never shut its owner out.
    int failuresPerAccount = 5;
    int failuresPerAddress = 20;
    int64_t failureWindowSeconds = 15 * 60;
    int64_t slowerEachSeconds = 10;
    int64_t slowestSeconds = 5 * 60;
    /// Holds first-clear rewards to the campaign's order and pace, and statistics to the pace of play, as well as
    /// to what play can reach. The game's own service leaves the order and pace out: its player holds its database
    /// anyway, and its headless runs play faster than the wall clock.
    bool holdToPlay = true;
    PasswordCost passwordCost;
    int hashThreads = 2;
    /// Seconds since 1970; the system clock unless a test sets it.
    std::function<int64_t()> clock;
    /// Told to every player who logs in, as `LoginResult::relayAddress`; empty for a service without a relay.
    std::string relayAddress;
    /// The new accounts that one address may make in an hour, all at once or one by one; 0 for no cap. A device
    /// already known signs in whatever its address made.
    int newAccountsPerAddress = 100;
    /// The sessions that logins from one address may start in an hour, by any kind of login; 0 for no cap. Each is
    /// kept for a day.
    int signInsPerAddress = 3600;
};

/// An answer: the HTTP status and the JSON body.
struct HandlerReply {
    int status = 200;
    std::string body;
};

/// The account service's requests, independent of HTTP: each checks its input once, names its session, reaches only
/// that session's account, and either answers or refuses without changing anything. Thread-safe.
class AccountHandler {
public:
    AccountHandler(AccountStore& store, ServerContent content, HandlerOptions options = {});

    /// `route` is one of `Routes()`; `sessionToken` the token of the session that the request names, if any;
    /// `peer` the caller's address, for rate limits.
    HandlerReply Handle(std::string_view route, std::string_view sessionToken, std::string_view body,
                        std::string_view peer);

    /// Starts a request whose whole work is one write that the store takes without a thread waiting for it, and
    /// answers it through `done`, from the thread that commits the write or, for a refusal, from this one. It reads
    /// and checks the request and draws its secrets here, and never waits. False, with nothing done, for a body of
    /// more than a few KiB and for any other request, which `Handle` answers; `done` must not throw.
    bool Post(std::string_view route, std::string_view body, std::string_view peer,
              const std::function<void(HandlerReply)>& done);

    /// Every route, "/v1/" followed by the request's name.
    static const std::vector<std::string>& Routes();

    const ServerContent& content() const { return _content; }

    /// From now on "SendRecoveryMail" sends its mails through `recovery`, which must outlive the requests; without
    /// one, the service answers that it sends no mail. Call it before serving.
    void SetRecovery(PasswordRecovery* recovery) { _recovery = recovery; }
    /// The hashing threads, which the recovery page shares.
    PasswordHasher& hasher() { return _hasher; }

private:
    struct Context;
    struct Route;
    static const std::vector<Route>& RouteTable();

    template <class Request, class Result>
    HandlerReply Call(Context& context, std::string_view body, bool needsSession,
                      std::variant<Result, ServiceError> (AccountHandler::*handler)(Context&, const Request&));
    template <bool needsSession, auto handler>
    HandlerReply Answer(Context& context, std::string_view body);

    std::variant<LoginResult, ServiceError> LoginWithDevice(Context&, const LoginWithDeviceRequest&);
    /// A device's sign-in as far as the store: checked, its ids and session drawn.
    struct DeviceLogin {
        std::string deviceHash;
        bool create = false;
        /// The request asked for an account, which its address may not make now.
        bool creationWithheld = false;
        std::string newId;
        int64_t now = 0;
        std::string peer;
        LoginResult result;  ///< with the session, to which the store's account is added
    };
    std::variant<DeviceLogin, ServiceError> PrepareDeviceLogin(const LoginWithDeviceRequest& request,
                                                               std::string_view peer);
    /// The answer, once the store has the device's account or none; counts an account made against its address.
    std::variant<LoginResult, ServiceError> FinishDeviceLogin(
        LoginResult result, const std::optional<std::pair<std::string, bool>>& account, bool creationWithheld,
        std::string_view peer, int64_t now);
    /// Whether this sign-in also clears the sessions that have expired, which it does now and then.
    bool SweepDue();
    std::variant<LoginResult, ServiceError> LoginWithPassword(Context&, const LoginWithPasswordRequest&);
    std::variant<LoginResult, ServiceError> LoginWithEmail(Context&, const LoginWithEmailRequest&);
    std::variant<LoginResult, ServiceError> LoginWithRememberToken(Context&, const LoginWithRememberTokenRequest&);
    std::variant<Empty, ServiceError> RevokeRememberToken(Context&, const RevokeRememberTokenRequest&);
    std::variant<AccountInfo, ServiceError> GetAccountInfo(Context&, const GetAccountInfoRequest&);
    std::variant<UpdateDisplayNameResult, ServiceError> UpdateDisplayName(Context&, const UpdateDisplayNameRequest&);
    std::variant<AddUserNamePasswordResult, ServiceError> AddUserNamePassword(Context&,
                                                                              const AddUserNamePasswordRequest&);
    std::variant<Empty, ServiceError> SendRecoveryMail(Context&, const SendRecoveryMailRequest&);
    std::variant<PlayerProfile, ServiceError> GetPlayerProfile(Context&, const GetPlayerProfileRequest&);
    std::variant<Empty, ServiceError> SetProfileLanguage(Context&, const SetProfileLanguageRequest&);
    std::variant<TitleDataResult, ServiceError> GetTitleData(Context&, const GetTitleDataRequest&);
    std::variant<TitleNewsResult, ServiceError> GetTitleNews(Context&, const GetTitleNewsRequest&);
    std::variant<UserDataResult, ServiceError> GetUserData(Context&, const GetUserDataRequest&);
    std::variant<Empty, ServiceError> UpdateUserData(Context&, const UpdateUserDataRequest&);
    std::variant<StatisticsResult, ServiceError> GetStatistics(Context&, const GetStatisticsRequest&);
    std::variant<Empty, ServiceError> UpdateStatistics(Context&, const UpdateStatisticsRequest&);
    std::variant<LeaderboardResult, ServiceError> GetLeaderboard(Context&, const GetLeaderboardRequest&);
    std::variant<LeaderboardResult, ServiceError> GetLeaderboardAroundPlayer(Context&,
                                                                             const GetLeaderboardAroundPlayerRequest&);
    std::variant<InventoryResult, ServiceError> GetInventory(Context&, const GetInventoryRequest&);
    std::variant<StoreItemsResult, ServiceError> GetStoreItems(Context&, const GetStoreItemsRequest&);
    std::variant<PurchaseItemResult, ServiceError> PurchaseItem(Context&, const PurchaseItemRequest&);
    std::variant<ConsumeItemResult, ServiceError> ConsumeItem(Context&, const ConsumeItemRequest&);
    std::variant<RunCloudScriptResult, ServiceError> RunCloudScript(Context&, const RunCloudScriptRequest&);
    std::variant<AdPlacementsResult, ServiceError> GetAdPlacements(Context&, const GetAdPlacementsRequest&);
    std::variant<ClaimAdRewardResult, ServiceError> ClaimAdReward(Context&, const ClaimAdRewardRequest&);

    std::variant<LoginResult, ServiceError> PasswordLogin(Context& context, const std::optional<AccountRow>& account,
                                                          const std::string& loginKey, const std::string& password,
                                                          bool issueRememberToken);
    std::variant<LoginResult, ServiceError> StartSession(const std::string& accountId, bool created,
                                                         bool issueRememberToken, std::string_view peer);
    /// The refusal of a login from `peer` that would start one session more than its address may, or none.
    std::optional<ServiceError> CheckSignIns(std::string_view peer, int64_t now);
    std::optional<ServiceError> CheckTitle(const std::string& titleId) const;
    /// What a campaign reward needs of the account's earlier ones, or none for any other item.
    std::optional<GrantGate> ClearGate(const std::string& catalog, const CatalogItem& item) const;
    LeaderboardResult Board(const std::string& name, std::optional<int32_t> version, int32_t start, int32_t count);
    int64_t Now() const;

    AccountStore& _store;
    ServerContent _content;
    HandlerOptions _options;
    PasswordHasher _hasher;
    std::string _dummyHash;  ///< checked against when no account matches, so that timing tells nothing
    PasswordRecovery* _recovery = nullptr;
    std::atomic<uint64_t> _deviceLogins = 0;
    std::atomic<bool> _sweepPending = false;  ///< a sign-in found the sweep due, which a worker makes
    std::atomic<bool> _storePosts = true;     ///< until the store says it cannot take a write without a waiter
    AddressQuota _newAccounts;
    AddressQuota _signIns;
    /// The password logins and added passwords that one address may have hashing at once, on half of the hash
    /// threads: one that sent right passwords again and again, which give their tries back, or one account's
    /// credentials many times at once, had all of them, and every other player's login waited or was refused as busy.
    AddressSlots _hashing;
};

}  // namespace zentrox::services
