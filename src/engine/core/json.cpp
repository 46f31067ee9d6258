/*
 * Parses, holds and prints JSON values. Parsing runs the nlohmann SAX parser, whose events
 * TreeBuilder assembles into a tree of Json values with object members in the order of the text.
 * The As methods check the type and throw a DataError that quotes what was found, while null
 * passes as an empty list or map. That leniency lets lookups of missing keys be chained.
 */
#include "engine/core/json.h"

#include <cmath>
#include <limits>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace zentrox {
namespace {

/// Builds a value from the parser's events.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    Json TakeResult() { return std::move(_result); }

    bool null() override { return Add({}); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(); }
    bool start_array(size_t) override { return Open(); }
    // Close takes the finished container off the stack first, so that Add puts it into its parent,
    // or makes it the result when there is none.
    bool end_object() override { return Add(Close().members); }
    bool end_array() override { return Add(Close().elements); }

    bool number_unsigned(number_unsigned_t value) override {
        // Whole numbers are held as int64_t. One above its maximum, such as 9223372036854775808,
        // is kept as a double, which may lose its last digits.
        return std::in_range<int64_t>(value) ? Add(value) : Add(static_cast<double>(value));
    }

    bool key(string_t& name) override {
        // The member starts as null and waits for its value, which the next Add at this depth
        // fills in. Repeated names are not merged.
        _open.back().members.push_back({std::move(name), {}});
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override {
        const std::string_view message = error.what();
        // Drops the bracketed exception name before the first space. Without a space, npos + 1
        // wraps to 0 and the whole message stays.
        throw DataError(std::string(message.substr(message.find(' ') + 1)));
    }

private:
    struct Container {
        Json::Array elements;
        Json::Object members;
    };

    bool Open() {
        // Whatever walks the value recurses, so a hostile file must not choose the depth.
        constexpr size_t kDeepest = 200;
        // 200 containers may be open at once; the next one throws.
        if (_open.size() == kDeepest) {
            throw DataError("nested too deeply");
        }
        _open.emplace_back();
        return true;
    }

    Container Close() {
        Container container = std::move(_open.back());
        _open.pop_back();
        return container;
    }

    bool Add(Json value) {
        if (_open.empty()) {
            // In an object a key comes before its value, so a container with members must be an
            // object waiting for one. Without members it is a list, and with nothing open the
            // value is the root.
            _result = std::move(value);
        } else if (_open.back().members.empty()) {
            _open.back().elements.push_back(std::move(value));
        } else {
            _open.back().members.back().value = std::move(value);
        }
        return true;
    }

    std::vector<Container> _open;
    Json _result;
};

bool FitsFloat(double value) { return std::abs(value) <= std::numeric_limits<float>::max(); }

std::string Quoted(const std::string& text) {
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string NumberText(double value) {
    // JSON has no number for infinity or NaN.
    if (!std::isfinite(value)) {
        return "0.0";
    }
    // A value that came from a float is printed as one, so 0.1f gives "0.1" and not
    // "0.10000000149011612". The range is tested first because casting a double beyond it is
    // undefined.
    const bool isFloat = FitsFloat(value) && static_cast<float>(value) == value;
    const std::string text = isFloat ? fmt::format("{}", static_cast<float>(value)) : fmt::format("{}", value);
    // The added ".0" makes 2.0 read back as a floating number and not as an integer.
    return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
}

}  // namespace

Json::Json() = default;
Json::Json(bool value) : _value(value) {}
Json::Json(int64_t value) : _value(value) {}
Json::Json(double value) : _value(value) {}
Json::Json(std::string value) : _value(std::move(value)) {}
Json::Json(const char* value) : _value(std::string(value)) {}
Json::Json(Array value) : _value(std::move(value)) {}
Json::Json(Object value) : _value(std::move(value)) {}
Json::Json(const Json& other) = default;
Json::Json(Json&& other) noexcept = default;
Json::~Json() = default;

// Taking `other` by value makes it safe to assign a part of this value to the whole, as in `json =
// json["a"]`.
Json& Json::operator=(Json other) noexcept {
    _value = std::move(other._value);
    return *this;
}

Json Json::Parse(std::string_view text) {
    TreeBuilder builder;
    nlohmann::json::sax_parse(text, &builder);
    return builder.TakeResult();
}

std::string Json::Dump() const {
    std::string items;
    if (isArray()) {
        for (const Json& element : AsArray()) {
            items += (items.empty() ? "" : ",") + element.Dump();
        }
        return "[" + items + "]";
    }
    if (isObject()) {
        for (const auto& [key, value] : AsObject()) {
            items += (items.empty() ? "" : ",") + Quoted(key) + ":" + value.Dump();
        }
        return "{" + items + "}";
    }
    if (isString()) {
        return Quoted(AsString());
    }
    if (isNumber()) {
        return isInt() ? std::to_string(AsInt()) : NumberText(AsDouble());
    }
    return isBool() ? fmt::format("{}", AsBool()) : "null";
}

bool Json::AsBool() const {
    if (!isBool()) {
        ThrowExpected("true or false");
    }
    return std::get<bool>(_value);
}

int64_t Json::AsInt() const {
    constexpr double kLargestExact = 1e15;
    if (isInt()) {
        return std::get<int64_t>(_value);
    }
    // A double passes if it has no fraction: 3.0 gives 3 and 3.5 throws. Up to 1e15 doubles hold
    // whole numbers exactly. NaN fails the comparison with its own trunc, and infinity fails the
    // limit.
    if (!isNumber() || std::trunc(AsDouble()) != AsDouble() || std::abs(AsDouble()) > kLargestExact) {
        ThrowExpected("a whole number");
    }
    return static_cast<int64_t>(AsDouble());
}

double Json::AsDouble() const {
    if (!isNumber()) {
        ThrowExpected("a number");
    }
    return isInt() ? static_cast<double>(std::get<int64_t>(_value)) : std::get<double>(_value);
}

float Json::AsFloat() const {
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Clamped before the cast, so 1e300 becomes the largest float.
    return static_cast<float>(std::clamp(AsDouble(), -kLargest, kLargest));
}

const std::string& Json::AsString() const {
    if (!isString()) {
        ThrowExpected("a text");
    }
    return std::get<std::string>(_value);
}

const Json::Array& Json::AsArray() const {
    // Static, because a reference to it is returned.
    static const Array kEmpty;
    if (!isArray() && !isNull()) {
        ThrowExpected("a list");
    }
    return isNull() ? kEmpty : std::get<Array>(_value);
}

const Json::Object& Json::AsObject() const {
    static const Object kEmpty;
    if (!isObject() && !isNull()) {
        ThrowExpected("a map");
    }
    return isNull() ? kEmpty : std::get<Object>(_value);
}

const Json* Json::Find(std::string_view key) const {
    const Object& members = AsObject();
    // With repeated keys the first one is found. The pointer holds until the members change.
    const auto found = std::ranges::find(members, key, &Member::key);
    return found == members.end() ? nullptr : &found->value;
}

const Json& Json::operator[](std::string_view key) const {
    static const Json kNull;
    const Json* found = Find(key);
    // A missing key gives a shared null, so `json["a"]["b"]` works when "a" is absent; a value
    // that is neither map nor null throws.
    return found ? *found : kNull;
}

void Json::Set(std::string_view key, Json value) {
    if (!isObject()) {
        // Null turns into an empty map here; AsObject throws for other types, so a list or number
        // is not overwritten.
        _value = AsObject();
    }
    auto& members = std::get<Object>(_value);
    const auto found = std::ranges::find(members, key, &Member::key);
    if (found == members.end()) {
        members.push_back({std::string(key), std::move(value)});
    } else {
        found->value = std::move(value);
    }
}

// Must not return: the accessors go straight on to std::get after calling it. The quoted value is
// cut to 60 bytes.
void Json::ThrowExpected(std::string_view expected) const {
    constexpr size_t kLongestQuote = 60;
    throw DataError(fmt::format("expected {}, found {}", expected, Dump().substr(0, kLongestQuote)));
}

}  // namespace zentrox
