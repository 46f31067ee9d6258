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

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Reads the shape of most requests without the general reader, whose lexer cost more than the rest of a sign-in's
/// handling: one object of texts without escapes, of true and false, and of whole numbers of up to 18 digits, within
/// the caps. Anything else gives false, and the general reader reads the text from its start, so that whatever is
/// refused is refused as before; this costs a look at the text's bytes at most.
class FlatReader {
public:
    FlatReader(std::string_view text, const JsonLimits& limits) : _text(text), _limits(limits) {}

    bool Read(JsonValue& value) {
        // An object that names as many members as this is the shape of a request; one of more goes the long way.
        constexpr size_t kReservedMembers = 8;
        SkipSpace();
        if (_limits.depth < 1 || _limits.values < 1 || !Take('{')) {
            return false;
        }
        JsonValue object{.kind = JsonValue::Kind::Object};
        SkipSpace();
        if (!Take('}')) {
            object.items.reserve(kReservedMembers);
            object.keys.reserve(kReservedMembers);
            do {
                std::string_view key;
                SkipSpace();
                if (object.items.size() >= _limits.members || 2 + object.items.size() > _limits.values ||
                    !Text(_limits.keyLength, key)) {
                    return false;
                }
                SkipSpace();
                if (!Take(':')) {
                    return false;
                }
                SkipSpace();
                if (!Value(object.items.emplace_back())) {
                    return false;
                }
                object.keys.emplace_back(key);
                SkipSpace();
            } while (Take(','));
            if (!Take('}')) {
                return false;
            }
        }
        SkipSpace();
        if (_at != _text.size()) {
            return false;
        }
        value = std::move(object);
        return true;
    }

private:
    void SkipSpace() {
        while (_at < _text.size() && IsSpace(_text[_at])) {
            ++_at;
        }
    }
    bool Take(char c) {
        if (_at < _text.size() && _text[_at] == c) {
            ++_at;
            return true;
        }
        return false;
    }
    bool Text(size_t cap, std::string_view& text) {
        if (!Take('"')) {
            return false;
        }
        const size_t start = _at;
        // A text over its cap is given up at the cap, not at its end.
        for (; _at < _text.size() && _text[_at] != '"'; ++_at) {
            const auto byte = static_cast<unsigned char>(_text[_at]);
            if (byte < 0x20 || byte >= 0x80 || byte == '\\' || _at - start >= cap) {
                return false;
            }
        }
        if (_at == _text.size()) {
            return false;
        }
        text = _text.substr(start, _at - start);
        ++_at;
        return true;
    }
    bool Word(std::string_view word) {
        if (_text.substr(_at, word.size()) != word) {
            return false;
        }
        _at += word.size();
        return true;
    }
    bool Whole(JsonValue& value) {
        // Up to 18 digits, which no 64-bit number overflows; a fraction, an exponent or a leading zero goes the
        // long way.
        constexpr size_t kMostDigits = 18;
        const bool negative = Take('-');
        const size_t start = _at;
        uint64_t whole = 0;
        for (; _at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9' && _at - start <= kMostDigits; ++_at) {
            whole = whole * 10 + static_cast<uint64_t>(_text[_at] - '0');
        }
        const size_t digits = _at - start;
        if (digits == 0 || digits > kMostDigits || (digits > 1 && _text[start] == '0') ||
            (_at < _text.size() && (_text[_at] == '.' || _text[_at] == 'e' || _text[_at] == 'E'))) {
            return false;
        }
        if (negative) {
            value.kind = JsonValue::Kind::Integer;
            value.integer = -static_cast<int64_t>(whole);
        } else {
            value.kind = JsonValue::Kind::Unsigned;
            value.unsignedInteger = whole;
        }
        return true;
    }
    bool Value(JsonValue& value) {
        if (_at >= _text.size()) {
            return false;
        }
        const char c = _text[_at];
        if (c == '"') {
            std::string_view text;
            if (!Text(_limits.textLength, text)) {
                return false;
            }
            value.kind = JsonValue::Kind::Text;
            value.text = text;
            return true;
        }
        if (c == 't' || c == 'f') {
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = c == 't';
            return Word(c == 't' ? "true" : "false");
        }
        return Whole(value);
    }

    std::string_view _text;
    const JsonLimits& _limits;
    size_t _at = 0;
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
    if (FlatReader(text, limits).Read(value)) {
        return JsonProblem::None;
    }
    return ParseJsonInFull(text, value, limits);
}

JsonProblem ParseJsonInFull(std::string_view text, JsonValue& value, const JsonLimits& limits) {
    ValueBuilder builder(value, limits);
    const bool read = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (builder.problem() != JsonProblem::None) {
        return builder.problem();
    }
    return read ? JsonProblem::None : JsonProblem::NotJson;
}

}  // namespace zentrox::services
