/*
 * Serves title data and news out of `_content`, and reads and writes a player's own records
 * through `_store`. Whose records or language are used comes from the session's
 * `context.accountId`, not from an id in the request. Updates are checked in full before the
 * single store call, so a refused one writes nothing.
 */
#include <algorithm>

#include "services/accounts/account_handler.h"
#include "services/accounts/account_handler_checks.h"
#include "services/protocol/account_json.h"

// Title data, news and the player data records.
namespace zentrox::services {

using namespace handler;

// No keys asks for all title data. Otherwise the answer follows the request's order, and a key
// without a value is left out rather than refused.
std::variant<TitleDataResult, ServiceError> AccountHandler::GetTitleData(Context&, const GetTitleDataRequest& request) {
    TitleDataResult result;
    if (request.keys.empty()) {
        result.data = _content.titleData;
        return result;
    }
    for (const std::string& key : request.keys) {
        const auto* value = _content.TitleValue(key);
        // A repeated key is answered once: a, b, a gives a, b.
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
    // A session whose account row is not found still gets news, in English.
    const auto account = _store.AccountById(context.accountId);
    const std::string language = account ? account->language : "en";
    TitleNewsResult result;
    for (const NewsEntry& entry : _content.news) {
        // Counts entries added, not entries looked at, so one skipped for lack of text uses up no
        // place. A count of -5 gives none, 500 at most 100.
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

std::variant<UserDataResult, ServiceError> AccountHandler::GetUserData(Context& context,
                                                                       const GetUserDataRequest& request) {
    if (!request.accountId.empty() && request.accountId != context.accountId) {
        return MakeError(ErrorCode::NotAllowed, "A session reads only its own player data.");
    }
    return UserDataResult{.data = _store.UserData(context.accountId, request.keys)};
}

std::variant<Empty, ServiceError> AccountHandler::UpdateUserData(Context& context,
                                                                 const UpdateUserDataRequest& request) {
    // Gathers every unknown name before refusing, so that one answer lists them all.
    std::map<std::string, std::vector<std::string>> unknown;
    int64_t added = 0;
    for (const auto& [key, value] : request.data) {
        if (!kUserDataKeys.contains(key)) {
            unknown[key].push_back("is no player data record");
        }
        // Only values are counted here, not key names.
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
        // The test is strictly greater: an account at exactly 4 MiB may still send values of up to
        // two `kMaxRecordLength` together.
        return MakeError(ErrorCode::TooLarge, "The account's player data would be larger than the service keeps.");
    }
    _store.UpdateUserData(context.accountId, request.data, Now());
    return Empty{};
}

}  // namespace zentrox::services
