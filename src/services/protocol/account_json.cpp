#include "services/protocol/account_json.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace zentrox::services {
namespace {

using Json = nlohmann::ordered_json;

// Each record lists its fields once, for writing and for reading.

template <class V>
void Fields(V& v, EntityKey& r) {
    v("id", r.id);
    v("type", r.type);
}
template <class V>
void Fields(V&, Empty&) {}
template <class V>
void Fields(V& v, LoginWithDeviceRequest& r) {
    v("titleId", r.titleId);
    v("deviceId", r.deviceId);
    v("createAccount", r.createAccount);
}
template <class V>
void Fields(V& v, LoginWithPasswordRequest& r) {
    v("titleId", r.titleId);
    v("userName", r.userName);
    v("password", r.password);
    v("issueRememberToken", r.issueRememberToken);
}
template <class V>
void Fields(V& v, LoginWithEmailRequest& r) {
    v("titleId", r.titleId);
    v("email", r.email);
    v("password", r.password);
    v("issueRememberToken", r.issueRememberToken);
}
template <class V>
void Fields(V& v, LoginWithRememberTokenRequest& r) {
    v("titleId", r.titleId);
    v("rememberToken", r.rememberToken);
}
template <class V>
void Fields(V& v, RevokeRememberTokenRequest& r) {
    v("rememberToken", r.rememberToken);
}
template <class V>
void Fields(V& v, LoginResult& r) {
    v("accountId", r.accountId);
    v("sessionToken", r.sessionToken);
    v("sessionExpiresAt", r.sessionExpiresAt);
    v("entity", r.entity);
    v("newlyCreated", r.newlyCreated);
    v("rememberToken", r.rememberToken);
    v("relayAddress", r.relayAddress);
}
template <class V>
void Fields(V& v, GetAccountInfoRequest& r) {
    v("accountId", r.accountId);
    v("userName", r.userName);
}
template <class V>
void Fields(V& v, AccountInfo& r) {
    v("accountId", r.accountId);
    v("userName", r.userName);
    v("email", r.email);
    v("titleDisplayName", r.titleDisplayName);
    v("created", r.created);
}
template <class V>
void Fields(V& v, UpdateDisplayNameRequest& r) {
    v("displayName", r.displayName);
}
template <class V>
void Fields(V& v, UpdateDisplayNameResult& r) {
    v("displayName", r.displayName);
}
template <class V>
void Fields(V& v, AddUserNamePasswordRequest& r) {
    v("userName", r.userName);
    v("email", r.email);
    v("password", r.password);
}
template <class V>
void Fields(V& v, AddUserNamePasswordResult& r) {
    v("userName", r.userName);
}
template <class V>
void Fields(V& v, SendRecoveryMailRequest& r) {
    v("titleId", r.titleId);
    v("email", r.email);
}
template <class V>
void Fields(V& v, GetPlayerProfileRequest& r) {
    v("accountId", r.accountId);
}
template <class V>
void Fields(V& v, PlayerProfile& r) {
    v("accountId", r.accountId);
    v("displayName", r.displayName);
}
template <class V>
void Fields(V& v, SetProfileLanguageRequest& r) {
    v("entity", r.entity);
    v("language", r.language);
    v("expectedVersion", r.expectedVersion);
}
template <class V>
void Fields(V& v, GetTitleDataRequest& r) {
    v("keys", r.keys);
}
template <class V>
void Fields(V& v, TitleDataResult& r) {
    v("data", r.data, kMaxRecordLength);
}
template <class V>
void Fields(V& v, GetTitleNewsRequest& r) {
    v("count", r.count);
}
template <class V>
void Fields(V& v, NewsItem& r) {
    v("newsId", r.newsId);
    v("title", r.title);
    v("body", r.body, kMaxRecordLength);
    v("timestamp", r.timestamp);
}
template <class V>
void Fields(V& v, TitleNewsResult& r) {
    v("news", r.news);
}
template <class V>
void Fields(V& v, GetUserDataRequest& r) {
    v("accountId", r.accountId);
    v("keys", r.keys);
}
template <class V>
void Fields(V& v, UserDataRecord& r) {
    v("value", r.value, kMaxRecordLength);
    v("lastUpdated", r.lastUpdated);
}
template <class V>
void Fields(V& v, UserDataResult& r) {
    v("data", r.data);
}
template <class V>
void Fields(V& v, UpdateUserDataRequest& r) {
    v("data", r.data, kMaxRecordLength);
}
template <class V>
void Fields(V& v, StatisticValue& r) {
    v("name", r.name);
    v("value", r.value);
    v("version", r.version);
}
template <class V>
void Fields(V& v, GetStatisticsRequest& r) {
    v("names", r.names);
}
template <class V>
void Fields(V& v, StatisticsResult& r) {
    v("statistics", r.statistics);
}
template <class V>
void Fields(V& v, StatisticUpdate& r) {
    v("name", r.name);
    v("value", r.value);
}
template <class V>
void Fields(V& v, UpdateStatisticsRequest& r) {
    v("statistics", r.statistics);
}
template <class V>
void Fields(V& v, GetLeaderboardRequest& r) {
    v("statisticName", r.statisticName);
    v("startPosition", r.startPosition);
    v("maxCount", r.maxCount);
    v("version", r.version);
}
template <class V>
void Fields(V& v, GetLeaderboardAroundPlayerRequest& r) {
    v("statisticName", r.statisticName);
    v("maxCount", r.maxCount);
    v("version", r.version);
}
template <class V>
void Fields(V& v, LeaderboardEntry& r) {
    v("position", r.position);
    v("statValue", r.statValue);
    v("accountId", r.accountId);
    v("displayName", r.displayName);
}
template <class V>
void Fields(V& v, LeaderboardResult& r) {
    v("entries", r.entries);
    v("version", r.version);
}
template <class V>
void Fields(V& v, ItemInstance& r) {
    v("itemId", r.itemId);
    v("itemClass", r.itemClass);
    v("itemInstanceId", r.itemInstanceId);
    v("displayName", r.displayName);
    v("remainingUses", r.remainingUses);
    v("customData", r.customData, kMaxRecordLength);
}
template <class V>
void Fields(V&, GetInventoryRequest&) {}
template <class V>
void Fields(V& v, InventoryResult& r) {
    v("inventory", r.inventory);
    v("virtualCurrency", r.virtualCurrency);
}
template <class V>
void Fields(V& v, GetStoreItemsRequest& r) {
    v("catalogVersion", r.catalogVersion);
    v("storeId", r.storeId);
}
template <class V>
void Fields(V& v, StoreItem& r) {
    v("itemId", r.itemId);
    v("virtualCurrencyPrices", r.virtualCurrencyPrices);
}
template <class V>
void Fields(V& v, StoreItemsResult& r) {
    v("catalogVersion", r.catalogVersion);
    v("storeId", r.storeId);
    v("store", r.store);
}
template <class V>
void Fields(V& v, PurchaseItemRequest& r) {
    v("catalogVersion", r.catalogVersion);
    v("storeId", r.storeId);
    v("itemId", r.itemId);
    v("virtualCurrency", r.virtualCurrency);
    v("price", r.price);
    v("requestId", r.requestId, 64);
}
template <class V>
void Fields(V& v, PurchaseItemResult& r) {
    v("items", r.items);
}
template <class V>
void Fields(V& v, ConsumeItemRequest& r) {
    v("itemInstanceId", r.itemInstanceId);
    v("consumeCount", r.consumeCount);
}
template <class V>
void Fields(V& v, ConsumeItemResult& r) {
    v("itemInstanceId", r.itemInstanceId);
    v("remainingUses", r.remainingUses);
}
template <class V>
void Fields(V& v, RunCloudScriptRequest& r) {
    v("functionName", r.functionName);
    v("functionParameter", r.functionParameter, kMaxRecordLength);
    v("logAsPlayerEvent", r.logAsPlayerEvent);
    v("liveRevision", r.liveRevision);
}
template <class V>
void Fields(V& v, ScriptError& r) {
    v("error", r.error);
    v("message", r.message);
    v("stackTrace", r.stackTrace, kMaxRecordLength);
}
template <class V>
void Fields(V& v, RunCloudScriptResult& r) {
    v("functionName", r.functionName);
    v("functionResult", r.functionResult, kMaxRecordLength);
    v("error", r.error);
}
template <class V>
void Fields(V& v, GetAdPlacementsRequest& r) {
    v("appId", r.appId);
}
template <class V>
void Fields(V& v, AdPlacement& r) {
    v("placementName", r.placementName);
    v("placementId", r.placementId);
    v("rewardId", r.rewardId);
    v("placementViewsRemaining", r.placementViewsRemaining);
    v("placementViewsResetMinutes", r.placementViewsResetMinutes);
}
template <class V>
void Fields(V& v, AdPlacementsResult& r) {
    v("placements", r.placements);
}
template <class V>
void Fields(V& v, ClaimAdRewardRequest& r) {
    v("placementId", r.placementId);
    v("rewardId", r.rewardId);
}
template <class V>
void Fields(V& v, ClaimAdRewardResult& r) {
    v("grantedVirtualCurrencies", r.grantedVirtualCurrencies);
}

// --- Writing ---------------------------------------------------------------------------------------------------

struct Writer {
    Json& out;

    template <class T>
    void operator()(const char* key, const T& value, size_t = 0) {
        out[key] = ToJson(value);
    }
    template <class T>
    void operator()(const char* key, const std::optional<T>& value, size_t = 0) {
        if (value) {
            out[key] = ToJson(*value);
        }
    }

    static Json ToJson(const std::string& value) { return value; }
    static Json ToJson(bool value) { return value; }
    static Json ToJson(int32_t value) { return value; }
    static Json ToJson(int64_t value) { return value; }
    static Json ToJson(double value) { return std::isfinite(value) ? Json(value) : Json(0.0); }
    template <class T>
    static Json ToJson(const std::vector<T>& values) {
        Json array = Json::array();
        for (const T& value : values) {
            array.push_back(ToJson(value));
        }
        return array;
    }
    template <class T>
    static Json ToJson(const std::map<std::string, T>& values) {
        Json object = Json::object();
        for (const auto& [key, value] : values) {
            object[key] = ToJson(value);
        }
        return object;
    }
    template <class T>
    static Json ToJson(const std::vector<std::pair<std::string, T>>& values) {
        Json object = Json::object();
        for (const auto& [key, value] : values) {
            object[key] = ToJson(value);
        }
        return object;
    }
    template <class T>
        requires std::is_class_v<T>
    static Json ToJson(const T& record) {
        Json object = Json::object();
        Writer writer{object};
        Fields(writer, const_cast<T&>(record));
        return object;
    }
};

// --- Reading ---------------------------------------------------------------------------------------------------

struct Reader {
    const Json* in;
    std::string path;
    std::map<std::string, std::vector<std::string>>* details;
    bool* tooLarge;

    void Fail(const std::string& where, std::string what) const { (*details)[where].push_back(std::move(what)); }

    template <class T>
    void operator()(const char* key, T& value, size_t maxLength = kMaxTextLength) {
        const auto found = in->find(key);
        if (found == in->end() || found->is_null()) {
            return;  // absent fields keep their defaults
        }
        Read(*found, path.empty() ? std::string(key) : path + "." + key, value, maxLength);
    }
    template <class T>
    void operator()(const char* key, std::optional<T>& value, size_t maxLength = kMaxTextLength) {
        const auto found = in->find(key);
        if (found == in->end() || found->is_null()) {
            value.reset();
            return;
        }
        Read(*found, path.empty() ? std::string(key) : path + "." + key, value.emplace(), maxLength);
    }

    void Read(const Json& j, const std::string& where, std::string& value, size_t maxLength) const {
        if (!j.is_string()) {
            return Fail(where, "must be a text");
        }
        const auto& text = j.get_ref<const std::string&>();
        if (text.size() > maxLength) {
            *tooLarge = true;
            return Fail(where, "is longer than " + std::to_string(maxLength) + " bytes");
        }
        value = text;
    }
    void Read(const Json& j, const std::string& where, bool& value, size_t) const {
        if (!j.is_boolean()) {
            return Fail(where, "must be true or false");
        }
        value = j.get<bool>();
    }
    template <std::integral T>
    void Read(const Json& j, const std::string& where, T& value, size_t) const {
        if (j.is_number_integer()) {
            const auto wide = j.is_number_unsigned() ? static_cast<long double>(j.get<uint64_t>())
                                                     : static_cast<long double>(j.get<int64_t>());
            if (wide >= std::numeric_limits<T>::min() && wide <= std::numeric_limits<T>::max()) {
                value = static_cast<T>(wide);
                return;
            }
        }
        Fail(where, "must be a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                        std::to_string(std::numeric_limits<T>::max()));
    }
    void Read(const Json& j, const std::string& where, double& value, size_t) const {
        if (!j.is_number() || !std::isfinite(j.get<double>())) {
            return Fail(where, "must be a number");
        }
        value = j.get<double>();
    }
    template <class T>
    bool CheckList(const Json& j, const std::string& where, bool object) const {
        if (object ? !j.is_object() : !j.is_array()) {
            Fail(where, object ? "must be an object" : "must be a list");
            return false;
        }
        if (j.size() > kMaxListLength) {
            *tooLarge = true;
            Fail(where, "holds more than " + std::to_string(kMaxListLength) + " entries");
            return false;
        }
        return true;
    }
    template <class T>
    void Read(const Json& j, const std::string& where, std::vector<T>& values, size_t maxLength) const {
        if (!CheckList<T>(j, where, false)) {
            return;
        }
        values.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            Read(j[i], where + "[" + std::to_string(i) + "]", values.emplace_back(), maxLength);
        }
    }
    template <class T>
    void Read(const Json& j, const std::string& where, std::map<std::string, T>& values, size_t maxLength) const {
        if (!CheckList<T>(j, where, true)) {
            return;
        }
        values.clear();
        for (const auto& [key, item] : j.items()) {
            if (key.size() > kMaxTextLength) {
                *tooLarge = true;
                Fail(where, "has a key longer than " + std::to_string(kMaxTextLength) + " bytes");
                continue;
            }
            Read(item, std::string(where).append(".").append(key), values[key], maxLength);
        }
    }
    template <class T>
    void Read(const Json& j, const std::string& where, std::vector<std::pair<std::string, T>>& values,
              size_t maxLength) const {
        if (!CheckList<T>(j, where, true)) {
            return;
        }
        values.clear();
        for (const auto& [key, item] : j.items()) {
            if (key.size() > kMaxTextLength) {
                *tooLarge = true;
                Fail(where, "has a key longer than " + std::to_string(kMaxTextLength) + " bytes");
                continue;
            }
            values.emplace_back(key, T{});
            Read(item, std::string(where).append(".").append(key), values.back().second, maxLength);
        }
    }
    template <class T>
        requires std::is_class_v<T>
    void Read(const Json& j, const std::string& where, T& record, size_t) const {
        if (!j.is_object()) {
            return Fail(where.empty() ? "body" : where, "must be an object");
        }
        Reader nested{&j, where, details, tooLarge};
        Fields(nested, record);
    }
};

std::string Report(const ServiceError& error) {
    std::string report = error.name + ": " + error.message;
    for (const auto& [field, problems] : error.details) {
        for (const std::string& problem : problems) {
            report.append("\n").append(field).append(" ").append(problem);
        }
    }
    return report;
}

constexpr std::pair<ErrorCode, std::string_view> kErrorNames[] = {
    {ErrorCode::None, "None"},
    {ErrorCode::BadRequest, "BadRequest"},
    {ErrorCode::NotLoggedIn, "NotLoggedIn"},
    {ErrorCode::NotAllowed, "NotAllowed"},
    {ErrorCode::NotFound, "NotFound"},
    {ErrorCode::InvalidCredentials, "InvalidCredentials"},
    {ErrorCode::TooManyAttempts, "TooManyAttempts"},
    {ErrorCode::NameTaken, "NameTaken"},
    {ErrorCode::InvalidName, "InvalidName"},
    {ErrorCode::PriceMismatch, "PriceMismatch"},
    {ErrorCode::NoUsesLeft, "NoUsesLeft"},
    {ErrorCode::LimitReached, "LimitReached"},
    {ErrorCode::TooLarge, "TooLarge"},
    {ErrorCode::Unavailable, "Unavailable"},
    {ErrorCode::NotSupported, "NotSupported"},
    {ErrorCode::InsufficientFunds, "InsufficientFunds"},
};

}  // namespace

template <class T>
std::string Encode(const T& value) {
    return Writer::ToJson(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <class T>
bool Decode(std::string_view text, T& value, ServiceError& error) {
    std::map<std::string, std::vector<std::string>> details;
    bool tooLarge = false;
    if (text.size() > kMaxBodyLength) {
        error = MakeError(ErrorCode::TooLarge, "The request is larger than the service takes.");
        return false;
    }
    // Depth is capped by the shapes: a value nested deeper than any record is never walked, but the parser still
    // builds it, so refuse deep nesting before parsing.
    int depth = 0;
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            if (++depth > 16) {
                error = MakeError(ErrorCode::BadRequest, "The request is nested too deeply.");
                return false;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = MakeError(ErrorCode::BadRequest, "The request is not JSON.");
        return false;
    }
    Reader reader{&json, "", &details, &tooLarge};
    reader.Read(json, "", value, kMaxTextLength);
    if (!details.empty()) {
        error = MakeError(tooLarge ? ErrorCode::TooLarge : ErrorCode::BadRequest,
                          tooLarge ? "Part of the request is larger than the service takes."
                                   : "The request has fields of the wrong kind.",
                          std::move(details));
        return false;
    }
    return true;
}

std::string_view ErrorName(ErrorCode code) {
    for (const auto& [known, name] : kErrorNames) {
        if (known == code) {
            return name;
        }
    }
    return "Unknown";
}

ServiceError MakeError(ErrorCode code, std::string message, std::map<std::string, std::vector<std::string>> details) {
    ServiceError error{.code = code,
                       .name = std::string(ErrorName(code)),
                       .message = std::move(message),
                       .details = std::move(details)};
    error.report = Report(error);
    return error;
}

std::string EncodeError(const ServiceError& error) {
    Json details = Json::object();
    for (const auto& [field, problems] : error.details) {
        details[field] = problems;
    }
    const Json body = {{"error",
                        {{"code", static_cast<int>(error.code)},
                         {"name", error.name},
                         {"message", error.message},
                         {"details", details}}}};
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ServiceError DecodeError(std::string_view text) {
    const Json json = Json::parse(text, nullptr, false);
    const auto unreadable = [&] {
        return MakeError(ErrorCode::Unavailable,
                         "The service answered something unexpected: " + std::string(text.substr(0, 80)));
    };
    if (!json.is_object() || !json.contains("error") || !json["error"].is_object()) {
        return unreadable();
    }
    const Json& body = json["error"];
    if (!body.contains("code") || !body["code"].is_number_integer() || !body.contains("message") ||
        !body["message"].is_string()) {
        return unreadable();
    }
    std::map<std::string, std::vector<std::string>> details;
    if (body.contains("details") && body["details"].is_object()) {
        for (const auto& [field, problems] : body["details"].items()) {
            if (problems.is_array()) {
                for (const Json& problem : problems) {
                    if (problem.is_string()) {
                        details[field].push_back(problem.get<std::string>());
                    }
                }
            }
        }
    }
    ServiceError error = MakeError(static_cast<ErrorCode>(body["code"].get<int>()), body["message"].get<std::string>(),
                                   std::move(details));
    if (body.contains("name") && body["name"].is_string()) {
        error.name = body["name"].get<std::string>();
        error.report = Report(error);
    }
    return error;
}

#define ZENTROX_ACCOUNT_RECORD(T)             \
    template std::string Encode<T>(const T&); \
    template bool Decode<T>(std::string_view, T&, ServiceError&);
ZENTROX_ACCOUNT_RECORD(Empty)
ZENTROX_ACCOUNT_RECORD(LoginWithDeviceRequest)
ZENTROX_ACCOUNT_RECORD(LoginWithPasswordRequest)
ZENTROX_ACCOUNT_RECORD(LoginWithEmailRequest)
ZENTROX_ACCOUNT_RECORD(LoginWithRememberTokenRequest)
ZENTROX_ACCOUNT_RECORD(RevokeRememberTokenRequest)
ZENTROX_ACCOUNT_RECORD(LoginResult)
ZENTROX_ACCOUNT_RECORD(GetAccountInfoRequest)
ZENTROX_ACCOUNT_RECORD(AccountInfo)
ZENTROX_ACCOUNT_RECORD(UpdateDisplayNameRequest)
ZENTROX_ACCOUNT_RECORD(UpdateDisplayNameResult)
ZENTROX_ACCOUNT_RECORD(AddUserNamePasswordRequest)
ZENTROX_ACCOUNT_RECORD(AddUserNamePasswordResult)
ZENTROX_ACCOUNT_RECORD(SendRecoveryMailRequest)
ZENTROX_ACCOUNT_RECORD(GetPlayerProfileRequest)
ZENTROX_ACCOUNT_RECORD(PlayerProfile)
ZENTROX_ACCOUNT_RECORD(SetProfileLanguageRequest)
ZENTROX_ACCOUNT_RECORD(GetTitleDataRequest)
ZENTROX_ACCOUNT_RECORD(TitleDataResult)
ZENTROX_ACCOUNT_RECORD(GetTitleNewsRequest)
ZENTROX_ACCOUNT_RECORD(TitleNewsResult)
ZENTROX_ACCOUNT_RECORD(GetUserDataRequest)
ZENTROX_ACCOUNT_RECORD(UserDataResult)
ZENTROX_ACCOUNT_RECORD(UpdateUserDataRequest)
ZENTROX_ACCOUNT_RECORD(GetStatisticsRequest)
ZENTROX_ACCOUNT_RECORD(StatisticsResult)
ZENTROX_ACCOUNT_RECORD(UpdateStatisticsRequest)
ZENTROX_ACCOUNT_RECORD(GetLeaderboardRequest)
ZENTROX_ACCOUNT_RECORD(GetLeaderboardAroundPlayerRequest)
ZENTROX_ACCOUNT_RECORD(LeaderboardResult)
ZENTROX_ACCOUNT_RECORD(GetInventoryRequest)
ZENTROX_ACCOUNT_RECORD(InventoryResult)
ZENTROX_ACCOUNT_RECORD(GetStoreItemsRequest)
ZENTROX_ACCOUNT_RECORD(StoreItemsResult)
ZENTROX_ACCOUNT_RECORD(PurchaseItemRequest)
ZENTROX_ACCOUNT_RECORD(PurchaseItemResult)
ZENTROX_ACCOUNT_RECORD(ConsumeItemRequest)
ZENTROX_ACCOUNT_RECORD(ConsumeItemResult)
ZENTROX_ACCOUNT_RECORD(RunCloudScriptRequest)
ZENTROX_ACCOUNT_RECORD(RunCloudScriptResult)
ZENTROX_ACCOUNT_RECORD(GetAdPlacementsRequest)
ZENTROX_ACCOUNT_RECORD(AdPlacementsResult)
ZENTROX_ACCOUNT_RECORD(ClaimAdRewardRequest)
ZENTROX_ACCOUNT_RECORD(ClaimAdRewardResult)
#undef ZENTROX_ACCOUNT_RECORD

}  // namespace zentrox::services
