/*
 * Turns the account service's records into JSON text and back, with the field lists of
 * account_fields.h as the only description of each record. `Encode` runs `TextWriter`, which
 * appends straight to a string and falls back on `Writer`'s tree for the rare values. `Decode`
 * checks the size, parses under `kRequestLimits` and lets `Reader` copy the fields, gathering
 * every fault before it answers. The two writers must agree on each byte, so a change to one needs
 * the same change in the other.
 */
#include "services/protocol/account_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "services/protocol/account_fields.h"
#include "services/protocol/json_value.h"

namespace zentrox::services {
namespace {

using Json = nlohmann::ordered_json;
using Kind = JsonValue::Kind;

// --- Writing ---------------------------------------------------------------------------------------------------

struct Writer {
    // Must already be a JSON object, and outlive the writer.
    Json& out;

    // The unnamed last parameter takes the cap that some fields name; writing does not enforce it.
    template <class T>
    void operator()(const char* key, const T& value, size_t = 0) {
        out[key] = ToJson(value);
    }
    // An empty optional leaves no key behind. `Reader` treats a missing key and a null alike, so
    // the record reads back the same.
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
    // JSON has no infinity or NaN, and the library would write them as null, so they become 0.0.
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
    // Keeps the order of the list. Assigning by key means that a name given twice keeps its first
    // place and takes its last value: a=1, b=2, a=3 gives {"a":3,"b":2}.
    template <class T>
    static Json ToJson(const std::vector<std::pair<std::string, T>>& values) {
        Json object = Json::object();
        for (const auto& [key, value] : values) {
            object[key] = ToJson(value);
        }
        return object;
    }
    // Strings, vectors and maps are classes too, but their own overloads are the closer match, so
    // this one gets the records.
    template <class T>
        requires std::is_class_v<T>
    static Json ToJson(const T& record) {
        Json object = Json::object();
        Writer writer{object};
        // `Fields` takes a plain reference for the reader's sake. The cast is sound because this
        // visitor only reads.
        fields::Fields(writer, const_cast<T&>(record));
        return object;
    }
};

/// Whether `text` is well-formed UTF-8, by the table of the standard: no overlong form, no surrogate, nothing past
/// U+10FFFF. What is not is written the tree's way, which replaces each bad byte.
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The first byte tells the length. 0 marks bytes that cannot start a character: 0x80 to
        // 0xBF only continue one, 0xC0 and 0xC1 would be overlong, and 0xF5 upward lies past
        // U+10FFFF.
        const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                              : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                             : 0;
        // The second test catches a character cut off by the end of the text, and makes the reads
        // below stay inside it.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        const auto second = static_cast<unsigned char>(text[i + 1]);
        // Four first bytes narrow the range of the second: after 0xE0 and 0xF0 a low one would be
        // overlong, after 0xED a high one would be a surrogate, and after 0xF4 a high one would
        // pass U+10FFFF. The euro sign, E2 82 AC, has the plain range 0x80 to 0xBF.
        const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (second < low || second > high) {
            return false;
        }
        // Starts at the third byte, as the second has been checked more strictly above.
        for (size_t k = 2; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

/// Writes a record as JSON text directly, byte for byte what `Writer`'s tree dumps: an answer is written on every
/// request, and the tree cost more than the rest of a sign-in's handling. Numbers that are not integers, text that is
/// not UTF-8 and lists of pairs that name a key twice are rare, and go through the tree.
struct TextWriter {
    std::string& out;
    // Belongs to one JSON object, so each nested object gets a `TextWriter` of its own on the same
    // string; a shared flag would misplace the commas.
    bool first = true;

    template <class T>
    void operator()(const char* key, const T& value, size_t = 0) {
        Key(key);
        Put(out, value);
    }
    template <class T>
    void operator()(const char* key, const std::optional<T>& value, size_t = 0) {
        // The test comes before the key is written, since a key without a value would spoil the
        // text.
        if (value) {
            Key(key);
            Put(out, *value);
        }
    }

    // Writes the comma before each key but the first, so no one needs to know which field is the
    // last: {"a":1,"b":2}.
    void Key(std::string_view key) {
        out += first ? "" : ",";
        first = false;
        PutText(out, key);
        out += ':';
    }

    static void PutText(std::string& out, std::string_view text) {
        // Ids, tokens and names are printable ASCII: they go in whole, after one look at each byte.
        const bool plain = std::ranges::all_of(text, [](char c) {
            // Without the cast, bytes from 0x80 would be negative where `char` is signed.
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
        });
        if (plain) {
            out += '"';
            out += text;
            out += '"';
            return;
        }
        if (!IsUtf8(text)) {
            // The arguments ask for no indentation, for non-ASCII characters as they are, and for
            // U+FFFD in place of bad bytes; the library's default would throw on them.
            out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
        }
        static constexpr char kDigits[] = "0123456789abcdef";
        out += '"';
        // The runs between escapes go in whole.
        size_t run = 0;
        // For a"b the loop copies "a", writes the escaped quote and sets `run` to 2; the append
        // after the loop then adds "b". Bytes from 0x80 pass unescaped, as the text is known to be
        // UTF-8 by now.
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) {
                continue;
            }
            out.append(text, run, i - run);
            run = i + 1;
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out.append("\\u00").append(1, kDigits[c >> 4]).append(1, kDigits[c & 15]);
            }
        }
        out.append(text, run, text.size() - run);
        out += '"';
    }
    static void Put(std::string& out, const std::string& value) { PutText(out, value); }
    static void Put(std::string& out, bool value) { out += value ? "true" : "false"; }
    static void Put(std::string& out, int32_t value) { Put(out, int64_t{value}); }
    static void Put(std::string& out, int64_t value) {
        // The longest value, the lowest int64_t, takes 20 characters. `to_chars` adds no NUL, so
        // the end comes from the pointer it returns.
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
        out.append(digits, written.ptr);
    }
    // Left to the library so that the digits match the tree's; the value passes through `ToJson`,
    // which makes infinity and NaN 0.0 here too.
    static void Put(std::string& out, double value) { out += Writer::ToJson(value).dump(); }
    template <class T>
    static void Put(std::string& out, const std::vector<T>& values) {
        out += '[';
        for (size_t i = 0; i < values.size(); ++i) {
            // Adds the comma before every element but the one at index 0; an empty list comes out
            // as "[]".
            out += i ? "," : "";
            Put(out, values[i]);
        }
        out += ']';
    }
    template <class T>
    static void Put(std::string& out, const std::map<std::string, T>& values) {
        TextWriter object{out};
        out += '{';
        for (const auto& [key, value] : values) {
            object(key.c_str(), value);
        }
        out += '}';
    }
    template <class T>
    static void Put(std::string& out, const std::vector<std::pair<std::string, T>>& values) {
        // Looks for a repeated key before anything is written, because a key already in `out`
        // could not be given a new value. The set only views the keys, which `values` keeps alive.
        std::unordered_set<std::string_view> keys;
        for (const auto& [key, value] : values) {
            if (!keys.insert(key).second) {
                out += Writer::ToJson(values).dump(-1, ' ', false, Json::error_handler_t::replace);
                return;
            }
        }
        TextWriter object{out};
        out += '{';
        for (const auto& [key, value] : values) {
            // Calls `Key` and `Put` by themselves, as `Key` takes the string with its length.
            object.Key(key);
            Put(out, value);
        }
        out += '}';
    }
    template <class T>
        requires std::is_class_v<T>
    static void Put(std::string& out, const T& record) {
        // The variable shares its name with the namespace. `fields::` still finds the namespace,
        // since a name before "::" is not looked up among variables.
        TextWriter fields{out};
        out += '{';
        fields::Fields(fields, const_cast<T&>(record));
        out += '}';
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

// Copies the fields of one JSON object into one record. Nested objects get a reader of their own
// with a longer `path`, while all of them share `details` and `tooLarge`, which `Decode` owns.
// None of the pointers may be null.
struct Reader {
    const JsonValue* in;
    std::string path;
    std::map<std::string, std::vector<std::string>>* details;
    bool* tooLarge;

    // Records a fault and lets reading go on, so that one answer can list all the wrong fields. A
    // place can gather several messages.
    void Fail(const std::string& where, std::string what) const { (*details)[where].push_back(std::move(what)); }

    template <class T>
    void operator()(const char* key, T& value, size_t maxLength = kMaxTextLength) {
        const JsonValue* found = in->Find(key);
        if (!found || found->kind == Kind::Null) {
            return;  // absent fields keep their defaults
        }
        // At the top the path is empty and the key stands alone; below it they are joined, as in
        // "entity.id".
        Read(*found, path.empty() ? std::string(key) : path + "." + key, value, maxLength);
    }
    template <class T>
    void operator()(const char* key, std::optional<T>& value, size_t maxLength = kMaxTextLength) {
        const JsonValue* found = in->Find(key);
        if (!found || found->kind == Kind::Null) {
            // Absent and null both clear the optional, even if it held a value before.
            value.reset();
            return;
        }
        // `emplace` puts in a default value before the read, so after a fault the optional is set
        // but holds nothing of use; `Decode` returns false in that case.
        Read(*found, path.empty() ? std::string(key) : path + "." + key, value.emplace(), maxLength);
    }

    void Read(const JsonValue& j, const std::string& where, std::string& value, size_t maxLength) const {
        if (j.kind != Kind::Text) {
            return Fail(where, "must be a text");
        }
        // Measures bytes, not characters, and a text of exactly `maxLength` passes. The flag turns
        // the whole answer into "too large".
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
            // Widening to one type lets signed and unsigned input be held against the same bounds
            // without wrapping. For an int32_t, 3000000000 is above 2147483647 and is refused, not
            // turned into a negative number.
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
        // A number that comes out as infinite is refused as well, so records read here hold finite
        // values.
        if (!j.IsNumber() || !std::isfinite(j.AsDouble())) {
            return Fail(where, "must be a number");
        }
        value = j.AsDouble();
    }
    // Checks the kind and the size for lists and maps alike. On false the fault is already
    // recorded, and the callers return with their values untouched.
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
        // What the record held before, defaults included, gives way to the list that was sent.
        values.clear();
        for (size_t i = 0; i < j.items.size(); ++i) {
            // Each element is added first and read in place; the index goes into the path, as in
            // "keys[2]". An element that fails stays at its default.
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
            // `keys` and `items` run side by side, so key `i` names item `i`.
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
        // Views into `j.keys`, which outlives this call, mapped to each key's index in `values`.
        std::unordered_map<std::string_view, size_t> places;
        for (size_t i = 0; i < j.items.size(); ++i) {
            // `values.size()` is the index a new key is about to get; for a known key `emplace`
            // changes nothing and gives the old one. From a=1, b=2, a=3 the third entry finds
            // index 0, and the result is a=3, b=2.
            const auto [place, added] = places.emplace(j.keys[i], values.size());
            if (added) {
                values.emplace_back(j.keys[i], T{});
            } else {
                // Starts over, so that fields of the earlier value do not show through where the
                // later one lacks them.
                values[place->second].second = T{};
            }
            Read(j.items[i], std::string(where).append(".").append(j.keys[i]), values[place->second].second, maxLength);
        }
    }
    // Ignores the cap it is given, since the record's own field list names its caps. Fields that
    // the record does not list are not looked at and raise no fault.
    template <class T>
        requires std::is_class_v<T>
    void Read(const JsonValue& j, const std::string& where, T& record, size_t) const {
        if (j.kind != Kind::Object) {
            // The outermost record has no path, so its fault is listed under "body".
            return Fail(where.empty() ? "body" : where, "must be an object");
        }
        Reader nested{&j, where, details, tooLarge};
        fields::Fields(nested, record);
    }
};

}  // namespace

template <class T>
std::string Encode(const T& value) {
    std::string text;
    // Room for a common answer up front, which saves the string from growing in small steps;
    // longer ones still grow it.
    text.reserve(512);
    TextWriter::Put(text, value);
    return text;
}

// Goes from the cheapest check to the dearest. On false `error` is set and `value` may be partly
// filled, so it must not be used; on true `error` is left as it was.
template <class T>
bool Decode(std::string_view text, T& value, ServiceError& error) {
    // Comes before the parser, so an oversized body costs no parsing.
    if (text.size() > kMaxBodyLength) {
        error = MakeError(ErrorCode::TooLarge, "The request is larger than the service takes.");
        return false;
    }
    JsonValue json;
    // The parser stops at the first breach of the limits, which bounds the tree before `Reader`
    // walks it.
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
    // `Reader` reports nothing by return value: an empty `details` is the sign of success.
    reader.Read(json, "", value, kMaxTextLength);
    if (!details.empty()) {
        // If some fields are too large and others of the wrong kind, too large wins, while
        // `details` still lists both.
        error = MakeError(tooLarge ? ErrorCode::TooLarge : ErrorCode::BadRequest,
                          tooLarge ? "Part of the request is larger than the service takes."
                                   : "The request has fields of the wrong kind.",
                          std::move(details));
        return false;
    }
    return true;
}

// The templates are defined in this file, so other files can link only against the types
// instantiated here.
#define ZENTROX_ACCOUNT_RECORD(T)             \
    template std::string Encode<T>(const T&); \
    template bool Decode<T>(std::string_view, T&, ServiceError&);
// Lists the records that are sent or received on their own. Those found only inside others, such
// as `NewsItem` or `StoreItem`, need no line, as the compiler instantiates their reading and
// writing along with the outer record.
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
