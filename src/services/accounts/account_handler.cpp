#include "services/accounts/account_handler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

#include "services/accounts/account_handler_checks.h"
#include "services/protocol/account_json.h"

namespace zentrox::services {

namespace handler {

const std::set<std::string, std::less<>> kUserDataKeys = {"Sav0",   "Sav1",         "Sav2",       "Sav3",
                                                          "System", "CurrentMatch", "WinLoseLog", "UnlockData"};
const std::set<std::string, std::less<>> kLanguages = {"en", "ja", "zh-Hans", "zh-Hant", "ru", "ko"};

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

ServiceError Invalid(const std::string& field, std::string problem, ErrorCode code) {
    return MakeError(code, "The field " + field + " " + problem + ".", {{field, {problem}}});
}

bool IsPrintableAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c > 0x20 && c < 0x7f; });
}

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

}  // namespace handler

using namespace handler;

AccountHandler::AccountHandler(AccountStore& store, ServerContent content, HandlerOptions options)
    : _store(store),
      _content(std::move(content)),
      _options(std::move(options)),
      _hasher(_options.passwordCost, _options.hashThreads),
      _dummyHash(_hasher.Unmatchable()) {}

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

}  // namespace zentrox::services
