#include "services/protocol/json_value.h"

#include <nlohmann/json.hpp>

namespace zentrox::services {
namespace {

/// Builds the values as the parser meets them. Only the innermost open container is ever added to, so each open one
/// lives on a stack by value and moves into its parent when it closes.
class ValueBuilder {
public:
    using Json = nlohmann::json;

    ValueBuilder(JsonValue& root, const JsonLimits& limits) : _root(root), _limits(limits) {}

    JsonProblem problem() const { return _problem; }

    bool null() { return Add(JsonValue{}); }
    bool boolean(bool value) { return Add(JsonValue{.kind = JsonValue::Kind::Boolean, .boolean = value}); }
    bool number_integer(Json::number_integer_t value) {
        return Add(JsonValue{.kind = JsonValue::Kind::Integer, .integer = value});
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return Add(JsonValue{.kind = JsonValue::Kind::Unsigned, .unsignedInteger = value});
    }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return Add(JsonValue{.kind = JsonValue::Kind::Number, .number = value});
    }
    bool string(Json::string_t& value) {
        if (value.size() > _limits.textLength) {
            return Fail(JsonProblem::TooLarge);
        }
        return Add(JsonValue{.kind = JsonValue::Kind::Text, .text = std::move(value)});
    }
    bool binary(Json::binary_t&) { return Fail(JsonProblem::NotJson); }
    bool start_object(size_t) { return Open(JsonValue::Kind::Object); }
    bool start_array(size_t) { return Open(JsonValue::Kind::List); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& value) {
        if (value.size() > _limits.keyLength) {
            return Fail(JsonProblem::TooLarge);
        }
        _open.back().keys.push_back(std::move(value));
        return true;
    }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) {
        return Fail(JsonProblem::NotJson);
    }

private:
    bool Fail(JsonProblem problem) {
        if (_problem == JsonProblem::None) {
            _problem = problem;
        }
        return false;
    }
    bool Count() {
        if (++_values > _limits.values) {
            return Fail(JsonProblem::TooLarge);
        }
        return true;
    }
    bool Add(JsonValue&& value) { return Count() && Append(std::move(value)); }
    bool Append(JsonValue&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return true;
        }
        std::vector<JsonValue>& items = _open.back().items;
        if (items.size() >= _limits.members) {
            return Fail(JsonProblem::TooLarge);
        }
        items.push_back(std::move(value));
        return true;
    }
    bool Open(JsonValue::Kind kind) {
        if (static_cast<int>(_open.size()) >= _limits.depth) {
            return Fail(JsonProblem::TooDeep);
        }
        if (!Count() || (!_open.empty() && _open.back().items.size() >= _limits.members)) {
            return Fail(JsonProblem::TooLarge);
        }
        _open.push_back(JsonValue{.kind = kind});
        return true;
    }
    bool Close() {
        JsonValue done = std::move(_open.back());
        _open.pop_back();
        return Append(std::move(done));
    }

    JsonValue& _root;
    const JsonLimits& _limits;
    std::vector<JsonValue> _open;
    size_t _values = 0;
    JsonProblem _problem = JsonProblem::None;
};

}  // namespace

double JsonValue::AsDouble() const {
    switch (kind) {
        case Kind::Integer:
            return static_cast<double>(integer);
        case Kind::Unsigned:
            return static_cast<double>(unsignedInteger);
        default:
            return number;
    }
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind != Kind::Object) {
        return nullptr;
    }
    for (size_t i = keys.size(); i-- > 0;) {
        if (keys[i] == key) {
            return &items[i];
        }
    }
    return nullptr;
}

JsonProblem ParseJson(std::string_view text, JsonValue& value, const JsonLimits& limits) {
    ValueBuilder builder(value, limits);
    const bool read = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (builder.problem() != JsonProblem::None) {
        return builder.problem();
    }
    return read ? JsonProblem::None : JsonProblem::NotJson;
}

}  // namespace zentrox::services
