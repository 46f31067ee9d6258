#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zentrox {

/// Data that is not what its reader expects. The message names the place, outermost first.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Runs `read`, and puts `place` in front of any `DataError` that comes out of it.
template <class Function>
decltype(auto) Within(std::string_view place, Function read) {
    try {
        return read();
    } catch (const DataError& error) {
        throw DataError(std::string(place) + ": " + error.what());
    }
}

/// A JSON value whose objects keep their order. Asking it for the wrong type throws a `DataError`.
class Json {
public:
    struct Member;
    using Array = std::vector<Json>;
    using Object = std::vector<Member>;

    Json();
    Json(bool value);
    Json(int64_t value);
    Json(double value);
    Json(std::integral auto value) : Json(static_cast<int64_t>(value)) {}
    Json(std::string value);
    Json(const char* value);
    Json(Array value);
    Json(Object value);
    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    /// Throws a `DataError` that gives the line and column.
    static Json Parse(std::string_view text);
    /// On one line, without blanks.
    std::string Dump() const;

    bool isNull() const { return std::holds_alternative<std::monostate>(_value); }
    bool isBool() const { return std::holds_alternative<bool>(_value); }
    bool isInt() const { return std::holds_alternative<int64_t>(_value); }
    bool isNumber() const { return isInt() || std::holds_alternative<double>(_value); }
    bool isString() const { return std::holds_alternative<std::string>(_value); }
    bool isArray() const { return std::holds_alternative<Array>(_value); }
    bool isObject() const { return std::holds_alternative<Object>(_value); }

    bool AsBool() const;
    int64_t AsInt() const;
    double AsDouble() const;
    float AsFloat() const;
    const std::string& AsString() const;
    /// Null reads as an empty array or object.
    const Array& AsArray() const;
    const Object& AsObject() const;

    /// Null when the object has no such key.
    const Json* Find(std::string_view key) const;
    /// A null value when the object has no such key.
    const Json& operator[](std::string_view key) const;
    /// Adds or replaces a member; a null value becomes an object first.
    void Set(std::string_view key, Json value);

private:
    [[noreturn]] void ThrowExpected(std::string_view expected) const;

    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Object> _value;
};

struct Json::Member {
    std::string key;
    Json value;
};

}  // namespace zentrox
