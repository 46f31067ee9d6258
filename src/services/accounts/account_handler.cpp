/*
 * Answers the account service's requests by path. Handle looks the path up in RouteTable, whose
 * entry is an instance of Answer that fixes the handler and its need for a session; Call then
 * checks size and session, decodes the body and runs the handler. The Context made for each
 * request carries the token in and the account found for it on to the handler. The helpers in
 * `handler` check single fields and turn errors into replies, and a standard exception on the way
 * becomes a reply as well.
 */
#include "services/accounts/account_handler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

#include "services/accounts/account_handler_checks.h"
#include "services/protocol/account_json.h"

namespace zentrox::services {

namespace handler {

// `std::less<>` allows a lookup by string_view without building a string, here and in the set
// below.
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
        // Takes the codes for bad fields, such as InvalidName, and also any code added later
        // without a case of its own.
        default:
            return 400;
    }
}

// Several codes share a status, for example NameTaken and LimitReached with 409, so the error
// itself travels in the body.
HandlerReply Refusal(const ServiceError& error) { return {.status = StatusOf(error.code), .body = EncodeError(error)}; }

// The exception is thrown again only to read its text, which goes to stderr. The caller gets a
// fixed sentence with status 503, so no internal detail reaches the reply.
HandlerReply Failed(std::string_view route, const std::exception_ptr& failure) {
    std::string what = "an unknown failure";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& thrown) {
        what = thrown.what();
    } catch (...) {  // NOLINT(bugprone-empty-catch)
    }
    // A string_view need not end in a null, so the precision bounds the read; it also cuts a long
    // route to 64 bytes.
    std::fprintf(stderr, "account service: %.*s failed: %s\n", static_cast<int>(std::min<size_t>(route.size(), 64)),
                 route.data(), what.c_str());
    return Refusal(MakeError(ErrorCode::Unavailable, "The service failed inside; nothing was changed."));
}

// The problem has to read on from the field's name: "email" with "must be an e-mail address" gives
// "The field email must be an e-mail address." The field and the problem are also passed
// separately as details.
ServiceError Invalid(const std::string& field, std::string problem, ErrorCode code) {
    return MakeError(code, "The field " + field + " " + problem + ".", {{field, {problem}}});
}

// Excludes the space as well as control characters and bytes from 0x7f up. Empty text passes, so
// callers check the length themselves.
bool IsPrintableAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c > 0x20 && c < 0x7f; });
}

// Counts UTF-8 sequences rather than bytes, or gives -1 for a broken sequence or an ASCII control
// character. The bytes 61 C3 A9 count as 2, and empty text as 0.
int CountCharacters(std::string_view text) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The leading bits tell the length: C3 shifted by 5 is 6, so two bytes. A continuation
        // byte such as A9 fits no pattern and gives 0, which is refused below.
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        // The length is held against the end of the text before the loop below reads the following
        // bytes, which keeps `i + k` in range.
        if (length == 0 || i + length > text.size() || (length == 1 && (lead < 0x20 || lead == 0x7f))) {
            return -1;
        }
        for (size_t k = 1; k < length; ++k) {
            // Each following byte must have 10 as its top two bits.
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) {
                return -1;
            }
        }
        i += length;
    }
    return count;
}

std::optional<ServiceError> CheckUserName(const std::string& name) {
    // The cast matters: std::isalnum is undefined for a negative char, which a byte from 0x80 up
    // can be.
    if (name.size() < 3 || name.size() > 20 ||
        !std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
        return Invalid("userName", "must be 3 to 20 letters and digits", ErrorCode::InvalidName);
    }
    return std::nullopt;
}

std::optional<ServiceError> CheckEmail(const std::string& email) {
    const auto at = email.find('@');
    // Checks the form only: one @, neither first nor last, so "a@b" passes. The test for npos
    // stands before `at + 1`, which would wrap to 0.
    if (email.size() < 3 || email.size() > 100 || !IsPrintableAscii(email) || at == std::string::npos || at == 0 ||
        at + 1 == email.size() || email.find('@', at + 1) != std::string::npos) {
        return Invalid("email", "must be an e-mail address", ErrorCode::InvalidName);
    }
    return std::nullopt;
}

std::optional<ServiceError> CheckPassword(const std::string& password) {
    // Counted in bytes, not characters. The refusal names the limits and never repeats the
    // password.
    if (password.size() < 6 || password.size() > 100) {
        return Invalid("password", "must be 6 to 100 bytes long", ErrorCode::InvalidName);
    }
    return std::nullopt;
}

bool IsStatisticName(std::string_view name) {
    // The test for empty text is needed, since all_of is true for no characters.
    return !name.empty() && name.size() <= 64 &&
           std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace handler

using namespace handler;

// Members are initialised in the order of their declaration, so `_options` must stay declared
// before `_hasher`, and `_hasher` before `_dummyHash`. The later ones read `_options`, as the
// parameter has been moved from. Half the hash threads go to `_hashing`, but at least one: 5 gives
// 2, and 1 gives 1.
AccountHandler::AccountHandler(AccountStore& store, ServerContent content, HandlerOptions options)
    : _store(store),
      _content(std::move(content)),
      _options(std::move(options)),
      _hasher(_options.passwordCost, _options.hashThreads),
      _dummyHash(_hasher.Unmatchable()),
      _newAccounts(_options.newAccountsPerAddress),
      _signIns(_options.signInsPerAddress),
      _hashing(std::max(1, _options.hashThreads / 2)) {}

int64_t AccountHandler::Now() const {
    // A clock from the options replaces the system's for the session lookup in Call too, so it
    // must also count seconds since 1970.
    if (_options.clock) {
        return _options.clock();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<ServiceError> AccountHandler::CheckTitle(const std::string& titleId) const {
    // A service set up without a title id accepts any title.
    if (!_content.titleId.empty() && titleId != _content.titleId) {
        return Invalid("titleId", "names no title of this service", ErrorCode::NotFound);
    }
    return std::nullopt;
}

template <class Request, class Result>
HandlerReply AccountHandler::Call(Context& context, std::string_view body, bool needsSession,
                                  std::variant<Result, ServiceError> (AccountHandler::*handler)(Context&,
                                                                                                const Request&)) {
    const auto refuse = Refusal;
    // A stranger's body is not read: the size and the session are checked first, as they cost little.
    if (body.size() > kMaxBodyLength) {
        return refuse(MakeError(ErrorCode::TooLarge, "The request is larger than the service takes."));
    }
    if (needsSession) {
        // A token of the wrong length or with unprintable characters is refused without a query to
        // the store.
        const bool wellFormed = context.sessionToken.size() == 64 && IsPrintableAscii(context.sessionToken);
        const auto account = wellFormed ? _store.SessionAccount(SessionKey(context.sessionToken), Now()) : std::nullopt;
        if (!account) {
            return refuse(MakeError(ErrorCode::NotLoggedIn, "The request names no session that is logged in."));
        }
        // The account comes from the session and not from the body, so a handler that goes by it
        // acts for the player who is logged in.
        context.accountId = *account;
    }
    Request request;
    ServiceError error;
    if (!Decode(body, request, error)) {
        return refuse(error);
    }
    return Reply((this->*handler)(context, request));
}

// Fixing both arguments at compile time gives every route a function of the same signature, which
// the table can hold as a plain member pointer. Call deduces the request and result types from the
// handler.
template <bool needsSession, auto handler>
HandlerReply AccountHandler::Answer(Context& context, std::string_view body) {
    return Call(context, body, needsSession, handler);
}

/// A request that the service answers, and the call that decodes it, checks its session and handles it.
struct AccountHandler::Route {
    // A view without a copy, so an entry needs text that lasts as long as the table, as a literal
    // does.
    std::string_view path;
    HandlerReply (AccountHandler::*answer)(Context& context, std::string_view body);
};

// Built once, at the first call, and constant from then on, so threads can share it. An entry here
// is all that Handle and Routes need to know a request. Logins, remember tokens and the recovery
// mail go without a session, as their callers may have none.
const std::vector<AccountHandler::Route>& AccountHandler::RouteTable() {
    // The first argument says whether the request needs a session that is logged in.
    static const std::vector<Route> table = {
        {"/v1/LoginWithDevice", &AccountHandler::Answer<false, &AccountHandler::LoginWithDevice>},
        {"/v1/LoginWithPassword", &AccountHandler::Answer<false, &AccountHandler::LoginWithPassword>},
        {"/v1/LoginWithEmail", &AccountHandler::Answer<false, &AccountHandler::LoginWithEmail>},
        {"/v1/LoginWithRememberToken", &AccountHandler::Answer<false, &AccountHandler::LoginWithRememberToken>},
        {"/v1/RevokeRememberToken", &AccountHandler::Answer<false, &AccountHandler::RevokeRememberToken>},
        {"/v1/GetAccountInfo", &AccountHandler::Answer<true, &AccountHandler::GetAccountInfo>},
        {"/v1/UpdateDisplayName", &AccountHandler::Answer<true, &AccountHandler::UpdateDisplayName>},
        {"/v1/AddUserNamePassword", &AccountHandler::Answer<true, &AccountHandler::AddUserNamePassword>},
        {"/v1/SendRecoveryMail", &AccountHandler::Answer<false, &AccountHandler::SendRecoveryMail>},
        {"/v1/GetPlayerProfile", &AccountHandler::Answer<true, &AccountHandler::GetPlayerProfile>},
        {"/v1/SetProfileLanguage", &AccountHandler::Answer<true, &AccountHandler::SetProfileLanguage>},
        {"/v1/GetTitleData", &AccountHandler::Answer<true, &AccountHandler::GetTitleData>},
        {"/v1/GetTitleNews", &AccountHandler::Answer<true, &AccountHandler::GetTitleNews>},
        {"/v1/GetUserData", &AccountHandler::Answer<true, &AccountHandler::GetUserData>},
        {"/v1/UpdateUserData", &AccountHandler::Answer<true, &AccountHandler::UpdateUserData>},
        {"/v1/GetStatistics", &AccountHandler::Answer<true, &AccountHandler::GetStatistics>},
        {"/v1/UpdateStatistics", &AccountHandler::Answer<true, &AccountHandler::UpdateStatistics>},
        {"/v1/GetLeaderboard", &AccountHandler::Answer<true, &AccountHandler::GetLeaderboard>},
        {"/v1/GetLeaderboardAroundPlayer", &AccountHandler::Answer<true, &AccountHandler::GetLeaderboardAroundPlayer>},
        {"/v1/GetInventory", &AccountHandler::Answer<true, &AccountHandler::GetInventory>},
        {"/v1/GetStoreItems", &AccountHandler::Answer<true, &AccountHandler::GetStoreItems>},
        {"/v1/PurchaseItem", &AccountHandler::Answer<true, &AccountHandler::PurchaseItem>},
        {"/v1/ConsumeItem", &AccountHandler::Answer<true, &AccountHandler::ConsumeItem>},
        {"/v1/RunCloudScript", &AccountHandler::Answer<true, &AccountHandler::RunCloudScript>},
        {"/v1/GetAdPlacements", &AccountHandler::Answer<true, &AccountHandler::GetAdPlacements>},
        {"/v1/ClaimAdReward", &AccountHandler::Answer<true, &AccountHandler::ClaimAdReward>},
    };
    return table;
}

// Derived from the table, in its order, so the two cannot drift apart. The list is made once, and
// the reference stays valid.
const std::vector<std::string>& AccountHandler::Routes() {
    static const std::vector<std::string> routes = [] {
        std::vector<std::string> paths;
        for (const Route& entry : RouteTable()) {
            paths.emplace_back(entry.path);
        }
        return paths;
    }();
    return routes;
}

HandlerReply AccountHandler::Handle(std::string_view route, std::string_view sessionToken, std::string_view body,
                                    std::string_view peer) {
    // Belongs to this call alone and only views the caller's token and address, which must last
    // until the reply is made.
    Context context{.sessionToken = sessionToken, .peer = peer};
    try {
        for (const Route& entry : RouteTable()) {
            // The path must match exactly, with case and the "/v1/" prefix.
            if (entry.path == route) {
                return (this->*entry.answer)(context, body);
            }
        }
        // The unknown route is cut to 64 bytes before it is echoed, so a long one does not swell
        // the reply.
        const ServiceError error =
            MakeError(ErrorCode::NotFound, "The service has no request " + std::string(route.substr(0, 64)) + ".");
        return {.status = 404, .body = EncodeError(error)};
    } catch (const std::exception&) {
        // Must run inside the catch block, where current_exception still refers to what was
        // thrown.
        return Failed(route, std::current_exception());
    }
}

}  // namespace zentrox::services
