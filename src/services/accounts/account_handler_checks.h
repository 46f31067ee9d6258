#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "services/accounts/account_handler.h"
#include "services/protocol/account_json.h"

// What the topics of `AccountHandler` share: its context, the checks of what a request carries, and its limits.
namespace zentrox::services {

struct AccountHandler::Context {
    std::string_view sessionToken;
    std::string_view peer;
    std::string accountId;  ///< the session's account, once checked
};

namespace handler {

/// The records a player may keep, and the most one account may keep of them all.
extern const std::set<std::string, std::less<>> kUserDataKeys;
inline constexpr int64_t kMaxUserDataBytes = 4 * 1024 * 1024;
extern const std::set<std::string, std::less<>> kLanguages;
inline constexpr std::string_view kUpdateCustomData = "UpdateCustomDataInventory";
inline constexpr std::string_view kChargedCurrency = "SP";
/// Campaign rewards: the fewest seconds between two first clears (a level is a battle, with its ready sign and the
/// pause after its decision), and how many levels before a level's one may be the last rewarded.
inline constexpr int64_t kShortestLevelSeconds = kShortestMatchSeconds;
inline constexpr int32_t kClaimLookBack = 3;

int StatusOf(ErrorCode code);
HandlerReply Refusal(const ServiceError& error);
/// The answer to a request that failed inside, after the failure is logged: the message names the database's
/// trouble, never a request's secrets.
HandlerReply Failed(std::string_view route, const std::exception_ptr& failure);
template <class Result>
HandlerReply Reply(const std::variant<Result, ServiceError>& answer) {
    if (const auto* refusal = std::get_if<ServiceError>(&answer)) {
        return Refusal(*refusal);
    }
    return {.status = 200, .body = Encode(std::get<Result>(answer))};
}
ServiceError Invalid(const std::string& field, std::string problem, ErrorCode code = ErrorCode::BadRequest);
bool IsPrintableAscii(std::string_view text);
/// The number of characters of valid UTF-8 without control characters, or -1.
int CountCharacters(std::string_view text);
std::optional<ServiceError> CheckUserName(const std::string& name);
std::optional<ServiceError> CheckEmail(const std::string& email);
std::optional<ServiceError> CheckPassword(const std::string& password);
bool IsStatisticName(std::string_view name);

}  // namespace handler
}  // namespace zentrox::services
