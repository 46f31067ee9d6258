#include "services/accounts/account_handler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "services/protocol/account_json.h"

namespace zentrox::services {

struct AccountHandler::Context {
    std::string_view sessionToken;
    std::string_view peer;
    std::string accountId;  ///< the session's account, once checked
};

namespace {

using Json = nlohmann::json;

/// The records a player may keep, and the most one account may keep of them all.
const std::set<std::string, std::less<>> kUserDataKeys = {"Sav0",   "Sav1",         "Sav2",       "Sav3",
                                                          "System", "CurrentMatch", "WinLoseLog", "UnlockData"};
constexpr int64_t kMaxUserDataBytes = 4 * 1024 * 1024;
const std::set<std::string, std::less<>> kLanguages = {"en", "ja", "zh-Hans", "zh-Hant", "ru", "ko"};
constexpr std::string_view kUpdateCustomData = "UpdateCustomDataInventory";
constexpr std::string_view kChargedCurrency = "SP";

int StatusOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::NotLoggedIn:
        case ErrorCode::InvalidCredentials:
            return 401;
        case ErrorCode::NotAllowed:
            return 403;
        case ErrorCode::NotFound:
            return 404;
        case ErrorCode::NameTaken:
        case ErrorCode::PriceMismatch:
        case ErrorCode::InsufficientFunds:
        case ErrorCode::NoUsesLeft:
        case ErrorCode::LimitReached:
            return 409;
        case ErrorCode::TooLarge:
            return 413;
        case ErrorCode::TooManyAttempts:
            return 429;
        case ErrorCode::Unavailable:
            return 503;
        case ErrorCode::NotSupported:
            return 501;
        default:
            return 400;
    }
}

ServiceError Invalid(const std::string& field, std::string problem, ErrorCode code = ErrorCode::BadRequest) {
    return MakeError(code, "The field " + field + " " + problem + ".", {{field, {problem}}});
}

bool IsPrintableAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c > 0x20 && c < 0x7f; });
}

/// The number of characters of valid UTF-8 without control characters, or -1.
int CountCharacters(std::string_view text) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        if (length == 0 || i + length > text.size() || (length == 1 && (lead < 0x20 || lead == 0x7f))) {
            return -1;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) {
                return -1;
            }
        }
        i += length;
    }
    return count;
}

std::optional<ServiceError> CheckUserName(const std::string& name) {
    if (name.size() < 3 || name.size() > 20 ||
        !std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
        return Invalid("userName", "must be 3 to 20 letters and digits", ErrorCode::InvalidName);
    }
    return std::nullopt;
}

std::optional<ServiceError> CheckEmail(const std::string& email) {
    const auto at = email.find('@');
    if (email.size() < 3 || email.size() > 100 || !IsPrintableAscii(email) || at == std::string::npos || at == 0 ||
        at + 1 == email.size() || email.find('@', at + 1) != std::string::npos) {
        return Invalid("email", "must be an e-mail address", ErrorCode::InvalidName);
    }
    return std::nullopt;
}

std::optional<ServiceError> CheckPassword(const std::string& password) {
    if (password.size() < 6 || password.size() > 100) {
        return Invalid("password", "must be 6 to 100 bytes long", ErrorCode::InvalidName);
    }
    return std::nullopt;
}

bool IsStatisticName(std::string_view name) {
    return !name.empty() && name.size() <= 64 &&
           std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace

AccountHandler::AccountHandler(AccountStore& store, ServerContent content, HandlerOptions options)
    : _store(store),
      _content(std::move(content)),
      _options(std::move(options)),
      _hasher(_options.passwordCost, _options.hashThreads) {
    _dummyHash = _hasher.Hash(RandomHex(16)).value_or("");
}

int64_t AccountHandler::Now() const {
    if (_options.clock) {
        return _options.clock();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<ServiceError> AccountHandler::CheckTitle(const std::string& titleId) const {
    if (!_content.titleId.empty() && titleId != _content.titleId) {
        return Invalid("titleId", "names no title of this service", ErrorCode::NotFound);
    }
    return std::nullopt;
}

template <class Request, class Result>
HandlerReply AccountHandler::Call(Context& context, std::string_view body, bool needsSession,
                                  std::variant<Result, ServiceError> (AccountHandler::*handler)(Context&,
                                                                                                const Request&)) {
    const auto refuse = [](const ServiceError& error) {
        return HandlerReply{.status = StatusOf(error.code), .body = EncodeError(error)};
    };
    Request request;
    ServiceError error;
    if (!Decode(body, request, error)) {
        return refuse(error);
    }
    if (needsSession) {
        const bool wellFormed = context.sessionToken.size() == 64 && IsPrintableAscii(context.sessionToken);
        const auto account = wellFormed ? _store.SessionAccount(Sha256Hex(context.sessionToken), Now()) : std::nullopt;
        if (!account) {
            return refuse(MakeError(ErrorCode::NotLoggedIn, "The request names no session that is logged in."));
        }
        context.accountId = *account;
    }
    auto answer = (this->*handler)(context, request);
    if (const auto* refusal = std::get_if<ServiceError>(&answer)) {
        return refuse(*refusal);
    }
    return {.status = 200, .body = Encode(std::get<Result>(answer))};
}

const std::vector<std::string>& AccountHandler::Routes() {
    static const std::vector<std::string> routes = {
        "/v1/LoginWithDevice",
        "/v1/LoginWithPassword",
        "/v1/LoginWithEmail",
        "/v1/LoginWithRememberToken",
        "/v1/RevokeRememberToken",
        "/v1/GetAccountInfo",
        "/v1/UpdateDisplayName",
        "/v1/AddUserNamePassword",
        "/v1/SendRecoveryMail",
        "/v1/GetPlayerProfile",
        "/v1/SetProfileLanguage",
        "/v1/GetTitleData",
        "/v1/GetTitleNews",
        "/v1/GetUserData",
        "/v1/UpdateUserData",
        "/v1/GetStatistics",
        "/v1/UpdateStatistics",
        "/v1/GetLeaderboard",
        "/v1/GetLeaderboardAroundPlayer",
        "/v1/GetInventory",
        "/v1/GetStoreItems",
        "/v1/PurchaseItem",
        "/v1/ConsumeItem",
        "/v1/RunCloudScript",
        "/v1/GetAdPlacements",
        "/v1/ClaimAdReward",
    };
    return routes;
}

HandlerReply AccountHandler::Handle(std::string_view route, std::string_view sessionToken, std::string_view body,
                                    std::string_view peer) {
    Context context{.sessionToken = sessionToken, .peer = peer};
    try {
        // clang-format off
        if (route == "/v1/LoginWithDevice") return Call(context, body, false, &AccountHandler::LoginWithDevice);
        if (route == "/v1/LoginWithPassword") return Call(context, body, false, &AccountHandler::LoginWithPassword);
        if (route == "/v1/LoginWithEmail") return Call(context, body, false, &AccountHandler::LoginWithEmail);
        if (route == "/v1/LoginWithRememberToken") return Call(context, body, false, &AccountHandler::LoginWithRememberToken);
        if (route == "/v1/RevokeRememberToken") return Call(context, body, false, &AccountHandler::RevokeRememberToken);
        if (route == "/v1/GetAccountInfo") return Call(context, body, true, &AccountHandler::GetAccountInfo);
        if (route == "/v1/UpdateDisplayName") return Call(context, body, true, &AccountHandler::UpdateDisplayName);
        if (route == "/v1/AddUserNamePassword") return Call(context, body, true, &AccountHandler::AddUserNamePassword);
        if (route == "/v1/SendRecoveryMail") return Call(context, body, false, &AccountHandler::SendRecoveryMail);
        if (route == "/v1/GetPlayerProfile") return Call(context, body, true, &AccountHandler::GetPlayerProfile);
        if (route == "/v1/SetProfileLanguage") return Call(context, body, true, &AccountHandler::SetProfileLanguage);
        if (route == "/v1/GetTitleData") return Call(context, body, true, &AccountHandler::GetTitleData);
        if (route == "/v1/GetTitleNews") return Call(context, body, true, &AccountHandler::GetTitleNews);
        if (route == "/v1/GetUserData") return Call(context, body, true, &AccountHandler::GetUserData);
        if (route == "/v1/UpdateUserData") return Call(context, body, true, &AccountHandler::UpdateUserData);
        if (route == "/v1/GetStatistics") return Call(context, body, true, &AccountHandler::GetStatistics);
        if (route == "/v1/UpdateStatistics") return Call(context, body, true, &AccountHandler::UpdateStatistics);
        if (route == "/v1/GetLeaderboard") return Call(context, body, true, &AccountHandler::GetLeaderboard);
        if (route == "/v1/GetLeaderboardAroundPlayer") return Call(context, body, true, &AccountHandler::GetLeaderboardAroundPlayer);
        if (route == "/v1/GetInventory") return Call(context, body, true, &AccountHandler::GetInventory);
        if (route == "/v1/GetStoreItems") return Call(context, body, true, &AccountHandler::GetStoreItems);
        if (route == "/v1/PurchaseItem") return Call(context, body, true, &AccountHandler::PurchaseItem);
        if (route == "/v1/ConsumeItem") return Call(context, body, true, &AccountHandler::ConsumeItem);
        if (route == "/v1/RunCloudScript") return Call(context, body, true, &AccountHandler::RunCloudScript);
        if (route == "/v1/GetAdPlacements") return Call(context, body, true, &AccountHandler::GetAdPlacements);
        if (route == "/v1/ClaimAdReward") return Call(context, body, true, &AccountHandler::ClaimAdReward);
        // clang-format on
        const ServiceError error =
            MakeError(ErrorCode::NotFound, "The service has no request " + std::string(route.substr(0, 64)) + ".");
        return {.status = 404, .body = EncodeError(error)};
    } catch (const std::exception& failure) {
        // The message names the database's trouble, never a request's secrets.
        std::fprintf(stderr, "account service: %.*s failed: %s\n", static_cast<int>(std::min<size_t>(route.size(), 64)),
                     route.data(), failure.what());
        const ServiceError error = MakeError(ErrorCode::Unavailable, "The service failed inside; nothing was changed.");
        return {.status = 503, .body = EncodeError(error)};
    }
}

// --- Login ---------------------------------------------------------------------------------------------------

std::variant<LoginResult, ServiceError> AccountHandler::StartSession(const std::string& accountId, bool created,
                                                                     bool issueRememberToken) {
    LoginResult result{.accountId = accountId,
                       .sessionToken = NewToken(),
                       .sessionExpiresAt = Now() + _options.sessionSeconds,
                       .entity = {.id = accountId, .type = "player"},
                       .newlyCreated = created};
    _store.AddSession(Sha256Hex(result.sessionToken), accountId, result.sessionExpiresAt);
    if (issueRememberToken) {
        result.rememberToken = NewToken();
        _store.AddRememberToken(Sha256Hex(result.rememberToken), accountId, Now() + _options.rememberSeconds);
    }
    return result;
}

std::variant<LoginResult, ServiceError> AccountHandler::LoginWithDevice(Context&,
                                                                        const LoginWithDeviceRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (request.deviceId.size() < 8 || request.deviceId.size() > 100 || !IsPrintableAscii(request.deviceId)) {
        return Invalid("deviceId", "must be 8 to 100 printable characters");
    }
    std::string newId = RandomHex(8);
    std::ranges::transform(newId, newId.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (RandomHex(1) == "00") {
        _store.DeleteExpired(Now());  // now and then, so that old sessions do not pile up
    }
    LoginResult result{.sessionToken = NewToken(), .sessionExpiresAt = Now() + _options.sessionSeconds};
    const auto account = _store.DeviceAccount(
        Sha256Hex(request.deviceId), request.createAccount, newId, Now(), _content.startingCurrency,
        AccountStore::NewSession{Sha256Hex(result.sessionToken), result.sessionExpiresAt});
    if (!account) {
        return MakeError(ErrorCode::NotFound, "No account has this device.");
    }
    result.accountId = account->first;
    result.entity = {.id = account->first, .type = "player"};
    result.newlyCreated = account->second;
    return result;
}

std::variant<LoginResult, ServiceError> AccountHandler::PasswordLogin(Context& context,
                                                                      const std::optional<AccountRow>& account,
                                                                      const std::string& failureKey,
                                                                      const std::string& password,
                                                                      bool issueRememberToken) {
    const std::string addressKey = "address:" + std::string(context.peer);
    const int64_t since = Now() - _options.failureWindowSeconds;
    if (_store.CountFailures(failureKey, since) >= _options.failuresPerAccount ||
        _store.CountFailures(addressKey, since) >= _options.failuresPerAddress) {
        return MakeError(ErrorCode::TooManyAttempts, "Too many failed logins; try again in a few minutes.");
    }
    const bool hasPassword = account && !account->passwordHash.empty();
    const auto matches = _hasher.Verify(hasPassword ? account->passwordHash : _dummyHash, password);
    if (!matches) {
        return MakeError(ErrorCode::TooManyAttempts, "The service is busy; try again in a moment.");
    }
    if (!hasPassword || !*matches) {
        _store.AddFailure(failureKey, Now());
        _store.AddFailure(addressKey, Now());
        return MakeError(ErrorCode::InvalidCredentials, "The user name or the password is wrong.");
    }
    _store.ClearFailures(failureKey);
    return StartSession(account->id, false, issueRememberToken);
}

std::variant<LoginResult, ServiceError> AccountHandler::LoginWithPassword(Context& context,
                                                                          const LoginWithPasswordRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (request.userName.empty() || request.userName.size() > 100 || request.password.size() > 100) {
        return MakeError(ErrorCode::InvalidCredentials, "The user name or the password is wrong.");
    }
    std::string key = request.userName;
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return PasswordLogin(context, _store.AccountByUserName(request.userName), "user:" + key, request.password,
                         request.issueRememberToken);
}

std::variant<LoginResult, ServiceError> AccountHandler::LoginWithEmail(Context& context,
                                                                       const LoginWithEmailRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (request.email.empty() || request.email.size() > 100 || request.password.size() > 100) {
        return MakeError(ErrorCode::InvalidCredentials, "The e-mail or the password is wrong.");
    }
    std::string key = request.email;
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto account = _store.AccountByEmail(request.email);
    return PasswordLogin(context, account, account ? "user:" + account->userName : "mail:" + key, request.password,
                         request.issueRememberToken);
}

std::variant<LoginResult, ServiceError> AccountHandler::LoginWithRememberToken(
    Context&, const LoginWithRememberTokenRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    const auto account = request.rememberToken.size() == 64
                             ? _store.RememberTokenAccount(Sha256Hex(request.rememberToken), Now())
                             : std::nullopt;
    if (!account) {
        return MakeError(ErrorCode::InvalidCredentials, "The token is unknown, revoked or expired.");
    }
    return StartSession(*account, false, false);
}

std::variant<Empty, ServiceError> AccountHandler::RevokeRememberToken(Context&,
                                                                      const RevokeRememberTokenRequest& request) {
    if (request.rememberToken.size() == 64) {
        _store.DeleteRememberToken(Sha256Hex(request.rememberToken));
    }
    return Empty{};
}

// --- Account -------------------------------------------------------------------------------------------------

std::variant<AccountInfo, ServiceError> AccountHandler::GetAccountInfo(Context& context,
                                                                       const GetAccountInfoRequest& request) {
    std::optional<AccountRow> account;
    if (!request.accountId.empty()) {
        account = _store.AccountById(request.accountId);
    } else if (!request.userName.empty()) {
        account = _store.AccountByUserName(request.userName);
    } else {
        account = _store.AccountById(context.accountId);
    }
    if (!account) {
        return MakeError(ErrorCode::NotFound, "No account has this id or user name.");
    }
    AccountInfo info{.accountId = account->id,
                     .userName = account->userName,
                     .titleDisplayName = account->displayName.value_or(""),
                     .created = account->created};
    // Only the account's own session learns its e-mail.
    if (account->id == context.accountId) {
        info.email = account->email;
    }
    return info;
}

std::variant<UpdateDisplayNameResult, ServiceError> AccountHandler::UpdateDisplayName(
    Context& context, const UpdateDisplayNameRequest& request) {
    const int length = CountCharacters(request.displayName);
    const bool blank = std::ranges::all_of(request.displayName, [](char c) { return c == ' '; });
    if (length < 3 || length > 25 || blank) {
        return Invalid("displayName", "must be 3 to 25 characters, not all blank", ErrorCode::InvalidName);
    }
    switch (_store.SetDisplayName(context.accountId, request.displayName)) {
        case StoreOutcome::Ok:
            return UpdateDisplayNameResult{.displayName = request.displayName};
        case StoreOutcome::NameTaken:
            return MakeError(ErrorCode::NameTaken, "Another player has this name.",
                             {{"displayName", {"is another player's"}}});
        default:
            return MakeError(ErrorCode::NotFound, "The session's account is gone.");
    }
}

std::variant<AddUserNamePasswordResult, ServiceError> AccountHandler::AddUserNamePassword(
    Context& context, const AddUserNamePasswordRequest& request) {
    if (auto error = CheckUserName(request.userName)) {
        return *error;
    }
    if (auto error = CheckEmail(request.email)) {
        return *error;
    }
    if (auto error = CheckPassword(request.password)) {
        return *error;
    }
    const auto hash = _hasher.Hash(request.password);
    if (!hash) {
        return MakeError(ErrorCode::TooManyAttempts, "The service is busy; try again in a moment.");
    }
    switch (_store.SetCredentials(context.accountId, request.userName, request.email, *hash)) {
        case StoreOutcome::Ok:
            return AddUserNamePasswordResult{.userName = request.userName};
        case StoreOutcome::NameTaken:
            return MakeError(ErrorCode::NameTaken, "Another account has this user name.",
                             {{"userName", {"is another account's"}}});
        case StoreOutcome::AlreadyOwned:
            return MakeError(ErrorCode::NotAllowed, "This account has a user name and password already.");
        default:
            return MakeError(ErrorCode::NotFound, "The session's account is gone.");
    }
}

std::variant<Empty, ServiceError> AccountHandler::SendRecoveryMail(Context&, const SendRecoveryMailRequest& request) {
    if (auto error = CheckTitle(request.titleId)) {
        return *error;
    }
    if (auto error = CheckEmail(request.email)) {
        return *error;
    }
    // TODO(online): a mail sender. Until there is one, the player is told plainly that no mail went out.
    return MakeError(ErrorCode::NotSupported, "This service sends no mail yet; the operators can reset a password.");
}

std::variant<PlayerProfile, ServiceError> AccountHandler::GetPlayerProfile(Context&,
                                                                           const GetPlayerProfileRequest& request) {
    const auto account = _store.AccountById(request.accountId);
    if (!account) {
        return MakeError(ErrorCode::NotFound, "No player has this id.");
    }
    return PlayerProfile{.accountId = account->id, .displayName = account->displayName.value_or("")};
}

std::variant<Empty, ServiceError> AccountHandler::SetProfileLanguage(Context& context,
                                                                     const SetProfileLanguageRequest& request) {
    if (request.entity.id != context.accountId) {
        return MakeError(ErrorCode::NotAllowed, "A session sets only its own profile.");
    }
    if (!kLanguages.contains(request.language)) {
        return Invalid("language", "must be one of en, ja, zh-Hans, zh-Hant, ru, ko");
    }
    _store.SetLanguage(context.accountId, request.language);
    return Empty{};
}

// --- Title data and news -------------------------------------------------------------------------------------

std::variant<TitleDataResult, ServiceError> AccountHandler::GetTitleData(Context&, const GetTitleDataRequest& request) {
    TitleDataResult result;
    if (request.keys.empty()) {
        result.data = _content.titleData;
        return result;
    }
    for (const std::string& key : request.keys) {
        const auto* value = _content.TitleValue(key);
        const bool twice =
            std::ranges::find(result.data, key, &std::pair<std::string, std::string>::first) != result.data.end();
        if (value && !twice) {
            result.data.emplace_back(key, *value);
        }
    }
    return result;
}

std::variant<TitleNewsResult, ServiceError> AccountHandler::GetTitleNews(Context& context,
                                                                         const GetTitleNewsRequest& request) {
    const auto account = _store.AccountById(context.accountId);
    const std::string language = account ? account->language : "en";
    TitleNewsResult result;
    for (const NewsEntry& entry : _content.news) {
        if (static_cast<int>(result.news.size()) >= std::clamp(request.count, 0, 100)) {
            break;
        }
        auto text = entry.byLanguage.find(language);
        if (text == entry.byLanguage.end()) {
            text = entry.byLanguage.find("en");
        }
        if (text != entry.byLanguage.end()) {
            result.news.push_back({.newsId = entry.newsId,
                                   .title = text->second.first,
                                   .body = text->second.second,
                                   .timestamp = entry.timestamp});
        }
    }
    return result;
}

// --- Player data ---------------------------------------------------------------------------------------------

std::variant<UserDataResult, ServiceError> AccountHandler::GetUserData(Context& context,
                                                                       const GetUserDataRequest& request) {
    if (!request.accountId.empty() && request.accountId != context.accountId) {
        return MakeError(ErrorCode::NotAllowed, "A session reads only its own player data.");
    }
    return UserDataResult{.data = _store.UserData(context.accountId, request.keys)};
}

std::variant<Empty, ServiceError> AccountHandler::UpdateUserData(Context& context,
                                                                 const UpdateUserDataRequest& request) {
    std::map<std::string, std::vector<std::string>> unknown;
    int64_t added = 0;
    for (const auto& [key, value] : request.data) {
        if (!kUserDataKeys.contains(key)) {
            unknown[key].push_back("is no player data record");
        }
        added += static_cast<int64_t>(value.size());
    }
    if (!unknown.empty()) {
        return MakeError(ErrorCode::BadRequest, "The request names records that players do not keep.",
                         std::move(unknown));
    }
    if (request.data.empty()) {
        return Empty{};
    }
    // A generous cap on the whole; records about to be replaced still count, which errs on the safe side.
    if (_store.UserDataBytes(context.accountId) + added >
        kMaxUserDataBytes + static_cast<int64_t>(kMaxRecordLength) * 2) {
        return MakeError(ErrorCode::TooLarge, "The account's player data would be larger than the service keeps.");
    }
    _store.UpdateUserData(context.accountId, request.data, Now());
    return Empty{};
}

// --- Statistics and leaderboards -----------------------------------------------------------------------------

std::variant<StatisticsResult, ServiceError> AccountHandler::GetStatistics(Context& context,
                                                                           const GetStatisticsRequest& request) {
    StatisticsResult result;
    std::set<std::string> seen;
    for (const std::string& name : request.names) {
        if (!IsStatisticName(name)) {
            return Invalid("names", "must hold names of letters, digits and _");
        }
        if (!seen.insert(name).second) {
            continue;
        }
        const int32_t version = _content.StatisticVersion(name);
        if (const auto value = _store.Statistic(context.accountId, name, version)) {
            result.statistics.push_back({.name = name, .value = *value, .version = version});
        }
    }
    return result;
}

std::variant<Empty, ServiceError> AccountHandler::UpdateStatistics(Context& context,
                                                                   const UpdateStatisticsRequest& request) {
    std::vector<StatisticWrite> writes;
    for (const StatisticUpdate& update : request.statistics) {
        if (!IsStatisticName(update.name)) {
            return Invalid("statistics", "must hold names of letters, digits and _");
        }
        // The rank score is the game's own ladder: it never goes below 0.
        if (update.name == "RANKMATCH" && update.value < 0) {
            return Invalid("statistics", "must not hold a negative RANKMATCH");
        }
        writes.push_back({.name = update.name,
                          .version = _content.StatisticVersion(update.name),
                          .value = update.value,
                          .aggregation = AggregationOf(update.name)});
    }
    _store.UpdateStatistics(context.accountId, writes, Now());
    return Empty{};
}

LeaderboardResult AccountHandler::Board(const std::string& name, std::optional<int32_t> version, int32_t start,
                                        int32_t count) {
    const int32_t season = version.value_or(_content.StatisticVersion(name));
    return {.entries = _store.Leaderboard(name, season, AggregationOf(name), start, count), .version = season};
}

std::variant<LeaderboardResult, ServiceError> AccountHandler::GetLeaderboard(Context&,
                                                                             const GetLeaderboardRequest& request) {
    if (!IsStatisticName(request.statisticName)) {
        return Invalid("statisticName", "must be a name of letters, digits and _");
    }
    if (request.maxCount < 1 || request.maxCount > 100 || request.startPosition < 0) {
        return Invalid("maxCount", "must be 1 to 100, from a start position of 0 or more");
    }
    if (request.version && *request.version < 0) {
        return Invalid("version", "must be 0 or more");
    }
    return Board(request.statisticName, request.version, request.startPosition, request.maxCount);
}

std::variant<LeaderboardResult, ServiceError> AccountHandler::GetLeaderboardAroundPlayer(
    Context& context, const GetLeaderboardAroundPlayerRequest& request) {
    if (!IsStatisticName(request.statisticName)) {
        return Invalid("statisticName", "must be a name of letters, digits and _");
    }
    if (request.maxCount < 1 || request.maxCount > 100) {
        return Invalid("maxCount", "must be 1 to 100");
    }
    if (request.version && *request.version < 0) {
        return Invalid("version", "must be 0 or more");
    }
    const int32_t season = request.version.value_or(_content.StatisticVersion(request.statisticName));
    const Aggregation order = AggregationOf(request.statisticName);
    const auto position = _store.LeaderboardPosition(request.statisticName, season, order, context.accountId);
    int32_t start = 0;
    if (position) {
        // Centred on the player, moved back at the end of the board so that the page stays full.
        const int32_t size = _store.LeaderboardSize(request.statisticName, season);
        start = std::max(0, std::min(*position - request.maxCount / 2, size - request.maxCount));
    }
    return Board(request.statisticName, season, start, request.maxCount);
}

// --- Inventory, stores and purchases -------------------------------------------------------------------------

std::variant<InventoryResult, ServiceError> AccountHandler::GetInventory(Context& context, const GetInventoryRequest&) {
    return _store.Inventory(context.accountId);
}

std::variant<StoreItemsResult, ServiceError> AccountHandler::GetStoreItems(Context&,
                                                                           const GetStoreItemsRequest& request) {
    const auto* store = _content.FindStore(request.catalogVersion, request.storeId);
    if (!store) {
        return MakeError(ErrorCode::NotFound, "The catalogue has no such store.");
    }
    return StoreItemsResult{.catalogVersion = request.catalogVersion, .storeId = request.storeId, .store = *store};
}

std::variant<PurchaseItemResult, ServiceError> AccountHandler::PurchaseItem(Context& context,
                                                                            const PurchaseItemRequest& request) {
    const auto* store = _content.FindStore(request.catalogVersion, request.storeId);
    if (!store) {
        return MakeError(ErrorCode::NotFound, "The catalogue has no such store.");
    }
    const auto offer = std::ranges::find(*store, request.itemId, &StoreItem::itemId);
    if (offer == store->end()) {
        return MakeError(ErrorCode::NotFound, "The store does not sell this item.", {{"itemId", {"is not sold here"}}});
    }
    const auto price = offer->virtualCurrencyPrices.find(request.virtualCurrency);
    if (price == offer->virtualCurrencyPrices.end()) {
        return MakeError(ErrorCode::PriceMismatch, "The store does not sell this item for this currency.",
                         {{"virtualCurrency", {"is not a currency of this item"}}});
    }
    if (price->second != request.price) {
        return MakeError(ErrorCode::PriceMismatch, "The price has changed; look at the store again.",
                         {{"price", {"is not the store's price"}}});
    }
    const CatalogItem& item = *_content.FindItem(request.catalogVersion, request.itemId);
    const ItemGrant grant{.itemId = item.itemId,
                          .itemClass = item.itemClass,
                          .displayName = item.displayName,
                          .uses = item.uses,
                          .stacks = item.stacks,
                          .unique = item.unique,
                          .currency = item.grantsCurrency};
    ItemInstance granted;
    switch (_store.Purchase(context.accountId, request.virtualCurrency, request.price, grant, RandomHex(8), Now(),
                            granted)) {
        case StoreOutcome::Ok:
            return PurchaseItemResult{.items = {granted}};
        case StoreOutcome::InsufficientFunds:
            return MakeError(ErrorCode::InsufficientFunds, "The balance is below the price.");
        case StoreOutcome::AlreadyOwned:
            return MakeError(ErrorCode::NotAllowed, "This item is owned already and is had only once.");
        default:
            return MakeError(ErrorCode::NotFound, "The account has no such currency.");
    }
}

std::variant<ConsumeItemResult, ServiceError> AccountHandler::ConsumeItem(Context& context,
                                                                          const ConsumeItemRequest& request) {
    if (request.consumeCount < 1 || request.consumeCount > 1000) {
        return Invalid("consumeCount", "must be 1 to 1000");
    }
    int32_t remaining = 0;
    switch (_store.Consume(context.accountId, request.itemInstanceId, request.consumeCount, remaining)) {
        case StoreOutcome::Ok:
            return ConsumeItemResult{.itemInstanceId = request.itemInstanceId, .remainingUses = remaining};
        case StoreOutcome::NoUsesLeft:
            return MakeError(ErrorCode::NoUsesLeft, "The instance has fewer uses left than asked for.");
        default:
            return MakeError(ErrorCode::NotFound, "The account has no such instance.");
    }
}

std::variant<RunCloudScriptResult, ServiceError> AccountHandler::RunCloudScript(Context& context,
                                                                                const RunCloudScriptRequest& request) {
    if (request.functionName != kUpdateCustomData) {
        return MakeError(ErrorCode::NotFound, "The service has no function of this name.");
    }
    RunCloudScriptResult result{.functionName = request.functionName};
    const auto refuse = [&](std::string name, std::string message) {
        result.error = ScriptError{.error = std::move(name),
                                   .message = message,
                                   .stackTrace = std::string(kUpdateCustomData) + ": " + message};
        return result;
    };
    const Json parameter = Json::parse(request.functionParameter, nullptr, false);
    if (!parameter.is_object() || !parameter.contains("ItemInstanceId") || !parameter["ItemInstanceId"].is_string() ||
        !parameter.contains("Data") || !parameter["Data"].is_object() || parameter["Data"].size() > 8 ||
        (parameter.contains("Sp") && !parameter["Sp"].is_number_integer())) {
        return refuse("InvalidArguments",
                      "The parameter must be {\"ItemInstanceId\": text, \"Data\": {text: text}, \"Sp\": number}.");
    }
    std::map<std::string, std::string> data;
    for (const auto& [key, value] : parameter["Data"].items()) {
        if (!value.is_string() || key.size() > 64 || value.get_ref<const std::string&>().size() > 64 * 1024) {
            return refuse("InvalidArguments", "Each member of Data must be a text of at most 64 KiB.");
        }
        data[key] = value.get<std::string>();
    }
    const int64_t charge = parameter.value("Sp", int64_t{0});
    if (charge < 0 || charge > std::numeric_limits<int32_t>::max()) {
        return refuse("InvalidArguments", "Sp must not be negative.");
    }
    switch (_store.UpdateCustomData(context.accountId, parameter["ItemInstanceId"].get<std::string>(), data,
                                    std::string(kChargedCurrency), static_cast<int32_t>(charge))) {
        case StoreOutcome::Ok:
            return result;
        case StoreOutcome::InsufficientFunds:
            return refuse("InsufficientFunds", "The SP balance is below the charge.");
        default:
            return refuse("ItemNotFound", "The account has no such instance.");
    }
}

// --- Adverts -------------------------------------------------------------------------------------------------

std::variant<AdPlacementsResult, ServiceError> AccountHandler::GetAdPlacements(Context& context,
                                                                               const GetAdPlacementsRequest& request) {
    if (!_content.advertAppId.empty() && request.appId != _content.advertAppId) {
        return Invalid("appId", "names no advert application of this title", ErrorCode::NotFound);
    }
    AdPlacementsResult result;
    const int64_t now = Now();
    for (const AdPlacementConfig& placement : _content.placements) {
        const int64_t period = int64_t{placement.periodMinutes} * 60;
        const int64_t periodStart = now / period * period;
        const int32_t views = _store.AdViews(context.accountId, placement.placementId, periodStart);
        result.placements.push_back(
            {.placementName = placement.placementName,
             .placementId = placement.placementId,
             .rewardId = placement.rewardId,
             .placementViewsRemaining = std::max(0, placement.viewsPerPeriod - views),
             .placementViewsResetMinutes = static_cast<double>(periodStart + period - now) / 60.0});
    }
    return result;
}

std::variant<ClaimAdRewardResult, ServiceError> AccountHandler::ClaimAdReward(Context& context,
                                                                              const ClaimAdRewardRequest& request) {
    const auto placement = std::ranges::find(_content.placements, request.placementId, &AdPlacementConfig::placementId);
    if (placement == _content.placements.end() || placement->rewardId != request.rewardId) {
        return MakeError(ErrorCode::NotFound, "The title has no such placement and reward.");
    }
    const int64_t period = int64_t{placement->periodMinutes} * 60;
    switch (_store.ClaimAdView(context.accountId, placement->placementId, Now() / period * period,
                               placement->viewsPerPeriod, placement->reward)) {
        case StoreOutcome::Ok:
            return ClaimAdRewardResult{.grantedVirtualCurrencies = placement->reward};
        default:
            return MakeError(ErrorCode::LimitReached, "No views of this placement are left until it resets.");
    }
}

}  // namespace zentrox::services
