// The refusals of the account service, and their JSON.

#include <limits>

#include <nlohmann/json.hpp>

#include "services/protocol/account_json.h"
#include "services/protocol/json_value.h"

namespace zentrox::services {
namespace {

using Json = nlohmann::ordered_json;

// Puts the name and message on the first line, then one line for each problem, led by its field:
// "InvalidName: Bad name", then "name too long". A field with an empty list of problems adds no
// line.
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

// Gives null for a null object, a missing key or a value of another kind. Lookups can therefore be
// chained and tested once at the end: without an "error" object, the search for "message" in it
// gives null too.
const JsonValue* FindOf(const JsonValue* object, std::string_view key, JsonValue::Kind kind) {
    const JsonValue* found = object ? object->Find(key) : nullptr;
    return found && found->kind == kind ? found : nullptr;
}

}  // namespace

// A code that is not in the table gets "Unknown", so a new code needs its entry there as well.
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
    // Comes last because the report is put together from the name, message and details set above.
    error.report = Report(error);
    return error;
}

// The report is not sent, as `DecodeError` builds it again from the other fields.
std::string EncodeError(const ServiceError& error) {
    // Starts as an empty object, so an error without details is written as {} and not as null.
    Json details = Json::object();
    for (const auto& [field, problems] : error.details) {
        details[field] = problems;
    }
    const Json body = {{"error",
                        {{"code", static_cast<int>(error.code)},
                         {"name", error.name},
                         {"message", error.message},
                         {"details", details}}}};
    // Writes one line without indentation. The `replace` handler puts U+FFFD in place of invalid
    // UTF-8, where the default handler would throw while an error is being reported.
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ServiceError DecodeError(std::string_view text) {
    // Stands in for any answer that is not a proper error, quoting no more than its first 80 bytes
    // so that a whole page does not end up in the message.
    const auto unreadable = [&] {
        return MakeError(ErrorCode::Unavailable,
                         "The service answered something unexpected: " + std::string(text.substr(0, 80)));
    };
    JsonValue json;
    if (ParseJson(text, json) != JsonProblem::None) {
        return unreadable();
    }
    const JsonValue* body = FindOf(&json, "error", JsonValue::Kind::Object);
    const JsonValue* code = body ? body->Find("code") : nullptr;
    const JsonValue* message = FindOf(body, "message", JsonValue::Kind::Text);
    // Codes are small and positive; anything else is no answer of this service.
    if (!code || !message || code->kind != JsonValue::Kind::Unsigned ||
        code->unsignedInteger > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        return unreadable();
    }
    const int number = static_cast<int>(code->unsignedInteger);
    std::map<std::string, std::vector<std::string>> details;
    if (const JsonValue* fields = FindOf(body, "details", JsonValue::Kind::Object)) {
        for (size_t i = 0; i < fields->items.size(); ++i) {
            for (const JsonValue& problem : fields->items[i].items) {
                // An object keeps its values in `items` too, so the field's own kind is checked
                // here; entries that are not text are skipped without failing the whole answer.
                if (fields->items[i].kind == JsonValue::Kind::List && problem.kind == JsonValue::Kind::Text) {
                    details[fields->keys[i]].push_back(problem.text);
                }
            }
        }
    }
    ServiceError error = MakeError(static_cast<ErrorCode>(number), message->text, std::move(details));
    // The service's own name wins over the table's, which keeps a code unknown here readable. The
    // report begins with the name, so it has to be built again.
    if (const JsonValue* name = FindOf(body, "name", JsonValue::Kind::Text)) {
        error.name = name->text;
        error.report = Report(error);
    }
    return error;
}

}  // namespace zentrox::services
