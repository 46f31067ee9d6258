#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/accounts/secrets.h"
#include "services/accounts/server_content.h"
#include "services/protocol/account_protocol.h"
#include "services/storage/account_store.h"

namespace zentrox::services {

struct HandlerOptions {
    int64_t sessionSeconds = 24 * 3600;
    int64_t rememberSeconds = 180 * 24 * 3600;
    /// Password logins refused after this many failures within `failureWindowSeconds`, per account and per address.
    int failuresPerAccount = 5;
    int failuresPerAddress = 20;
    int64_t failureWindowSeconds = 15 * 60;
    PasswordCost passwordCost;
    int hashThreads = 2;
    /// Seconds since 1970; the system clock unless a test sets it.
    std::function<int64_t()> clock;
    /// Told to every player who logs in, as `LoginResult::relayAddress`; empty for a service without a relay.
    std::string relayAddress;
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

    /// Every route, "/v1/" followed by the request's name.
    static const std::vector<std::string>& Routes();

    const ServerContent& content() const { return _content; }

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
                                                          const std::string& failureKey, const std::string& password,
                                                          bool issueRememberToken);
    std::variant<LoginResult, ServiceError> StartSession(const std::string& accountId, bool created,
                                                         bool issueRememberToken);
    std::optional<ServiceError> CheckTitle(const std::string& titleId) const;
    LeaderboardResult Board(const std::string& name, std::optional<int32_t> version, int32_t start, int32_t count);
    int64_t Now() const;

    AccountStore& _store;
    ServerContent _content;
    HandlerOptions _options;
    PasswordHasher _hasher;
    std::string _dummyHash;  ///< checked against when no account matches, so that timing tells nothing
};

}  // namespace zentrox::services
