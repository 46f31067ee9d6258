#include "services/protocol/account_json.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "services/protocol/account_fields.h"
#include "services/protocol/json_value.h"

namespace zentrox::services {
namespace {

using Json = nlohmann::ordered_json;
using Kind = JsonValue::Kind;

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
        fields::Fields(writer, const_cast<T&>(record));
        return object;
    }
};

// --- Reading ---------------------------------------------------------------------------------------------------

/// What every request is held to while it is read: no list or map of a record holds more than `kMaxListLength`, no
/// text more than a record may, and no record nests deeper than `kMaxRequestDepth`.
constexpr JsonLimits kRequestLimits{.depth = kMaxRequestDepth,
                                    .members = kMaxListLength,
                                    .values = kMaxRequestValues,
                                    .textLength = kMaxRecordLength,
                                    .keyLength = kMaxTextLength};

struct Reader {
    const JsonValue* in;
    std::string path;
    std::map<std::string, std::vector<std::string>>* details;
    bool* tooLarge;

    void Fail(const std::string& where, std::string what) const { (*details)[where].push_back(std::move(what)); }

    template <class T>
    void operator()(const char* key, T& value, size_t maxLength = kMaxTextLength) {
        const JsonValue* found = in->Find(key);
        if (!found || found->kind == Kind::Null) {
            return;  // absent fields keep their defaults
        }
        Read(*found, path.empty() ? std::string(key) : path + "." + key, value, maxLength);
    }
    template <class T>
    void operator()(const char* key, std::optional<T>& value, size_t maxLength = kMaxTextLength) {
        const JsonValue* found = in->Find(key);
        if (!found || found->kind == Kind::Null) {
            value.reset();
            return;
        }
        Read(*found, path.empty() ? std::string(key) : path + "." + key, value.emplace(), maxLength);
    }

    void Read(const JsonValue& j, const std::string& where, std::string& value, size_t maxLength) const {
        if (j.kind != Kind::Text) {
            return Fail(where, "must be a text");
        }
        if (j.text.size() > maxLength) {
            *tooLarge = true;
            return Fail(where, "is longer than " + std::to_string(maxLength) + " bytes");
        }
        value = j.text;
    }
    void Read(const JsonValue& j, const std::string& where, bool& value, size_t) const {
        if (j.kind != Kind::Boolean) {
            return Fail(where, "must be true or false");
        }
        value = j.boolean;
    }
    template <std::integral T>
    void Read(const JsonValue& j, const std::string& where, T& value, size_t) const {
        if (j.IsWhole()) {
            const auto wide = j.kind == Kind::Unsigned ? static_cast<long double>(j.unsignedInteger)
                                                       : static_cast<long double>(j.integer);
            if (wide >= std::numeric_limits<T>::min() && wide <= std::numeric_limits<T>::max()) {
                value = static_cast<T>(wide);
                return;
            }
        }
        Fail(where, "must be a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                        std::to_string(std::numeric_limits<T>::max()));
    }
    void Read(const JsonValue& j, const std::string& where, double& value, size_t) const {
        if (!j.IsNumber() || !std::isfinite(j.AsDouble())) {
            return Fail(where, "must be a number");
        }
        value = j.AsDouble();
    }
    bool CheckList(const JsonValue& j, const std::string& where, bool object) const {
        if (j.kind != (object ? Kind::Object : Kind::List)) {
            Fail(where, object ? "must be an object" : "must be a list");
            return false;
        }
        if (j.items.size() > kMaxListLength) {
            *tooLarge = true;
            Fail(where, "holds more than " + std::to_string(kMaxListLength) + " entries");
            return false;
        }
        return true;
    }
    template <class T>
    void Read(const JsonValue& j, const std::string& where, std::vector<T>& values, size_t maxLength) const {
        if (!CheckList(j, where, false)) {
            return;
        }
        values.clear();
        for (size_t i = 0; i < j.items.size(); ++i) {
            Read(j.items[i], where + "[" + std::to_string(i) + "]", values.emplace_back(), maxLength);
        }
    }
    template <class T>
    void Read(const JsonValue& j, const std::string& where, std::map<std::string, T>& values, size_t maxLength) const {
        if (!CheckList(j, where, true)) {
            return;
        }
        values.clear();
        for (size_t i = 0; i < j.items.size(); ++i) {
            Read(j.items[i], std::string(where).append(".").append(j.keys[i]), values[j.keys[i]], maxLength);
        }
    }
    template <class T>
    void Read(const JsonValue& j, const std::string& where, std::vector<std::pair<std::string, T>>& values,
              size_t maxLength) const {
        if (!CheckList(j, where, true)) {
            return;
        }
        // A key given twice keeps its first place and its last value, as it did when read into an ordered map.
        values.clear();
        std::unordered_map<std::string_view, size_t> places;
        for (size_t i = 0; i < j.items.size(); ++i) {
            const auto [place, added] = places.emplace(j.keys[i], values.size());
            if (added) {
                values.emplace_back(j.keys[i], T{});
            } else {
                values[place->second].second = T{};
            }
            Read(j.items[i], std::string(where).append(".").append(j.keys[i]), values[place->second].second, maxLength);
        }
    }
    template <class T>
        requires std::is_class_v<T>
    void Read(const JsonValue& j, const std::string& where, T& record, size_t) const {
        if (j.kind != Kind::Object) {
            return Fail(where.empty() ? "body" : where, "must be an object");
        }
        Reader nested{&j, where, details, tooLarge};
        fields::Fields(nested, record);
    }
};

}  // namespace

template <class T>
std::string Encode(const T& value) {
    return Writer::ToJson(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <class T>
bool Decode(std::string_view text, T& value, ServiceError& error) {
    if (text.size() > kMaxBodyLength) {
        error = MakeError(ErrorCode::TooLarge, "The request is larger than the service takes.");
        return false;
    }
    JsonValue json;
    switch (ParseJson(text, json, kRequestLimits)) {
        case JsonProblem::None:
            break;
        case JsonProblem::TooDeep:
            error = MakeError(ErrorCode::BadRequest, "The request is nested too deeply.");
            return false;
        case JsonProblem::TooLarge:
            error = MakeError(ErrorCode::TooLarge, "Part of the request is larger than the service takes.");
            return false;
        case JsonProblem::NotJson:
            error = MakeError(ErrorCode::BadRequest, "The request is not JSON.");
            return false;
    }
    std::map<std::string, std::vector<std::string>> details;
    bool tooLarge = false;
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
