#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrox::services {

/// What one text may cost while it is read. Every cap is applied as the text is read, so that a text over one costs no
/// more than the bytes read up to it.
struct JsonLimits {
    int depth = 16;                  ///< objects and lists within each other
    size_t members = 1000;           ///< entries of one object or list
    size_t values = 50'000;          ///< values in the whole text, containers included
    size_t textLength = 512 * 1024;  ///< bytes of one text value
    size_t keyLength = 1024;         ///< bytes of one key
};

/// One value of a text as read: an object keeps its members in the text's order, so that reading a record is linear.
struct JsonValue {
    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Number, Text, List, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t integer = 0;           ///< for `Integer`, a negative whole number
    uint64_t unsignedInteger = 0;  ///< for `Unsigned`, a whole number from 0
    double number = 0;             ///< for `Number`, any other number
    std::string text;
    std::vector<JsonValue> items;   ///< a list's entries, or an object's values
    std::vector<std::string> keys;  ///< an object's keys, beside `items`

    bool IsWhole() const { return kind == Kind::Integer || kind == Kind::Unsigned; }
    bool IsNumber() const { return IsWhole() || kind == Kind::Number; }
    /// Any number as a double.
    double AsDouble() const;
    /// The value of a key of an object, the last when the key is repeated, or null.
    const JsonValue* Find(std::string_view key) const;
};

/// Why a text was not read.
enum class JsonProblem { None, NotJson, TooDeep, TooLarge };

/// Reads one JSON text whole in time linear in its length; `value` is unspecified unless the answer is `None`.
JsonProblem ParseJson(std::string_view text, JsonValue& value, const JsonLimits& limits = {});
/// The same by the general reader alone, without the quick one for flat objects that `ParseJson` tries first.
JsonProblem ParseJsonInFull(std::string_view text, JsonValue& value, const JsonLimits& limits = {});

}  // namespace zentrox::services
