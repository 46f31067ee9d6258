#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/enum.h"

namespace zentrox {

struct Vector2;
struct Vector3;

/// One value for a placeholder. Named enums show their name, and booleans "True" or "False".
class FormatArgument {
public:
    FormatArgument(std::string_view text) : _value(std::string(text)) {}
    FormatArgument(const std::string& text) : _value(text) {}
    FormatArgument(const char* text) : _value(std::string(text)) {}
    FormatArgument(bool value) : FormatArgument(value ? "True" : "False") {}
    FormatArgument(std::integral auto value) : _value(static_cast<int64_t>(value)) {}
    FormatArgument(std::floating_point auto value) : _value(static_cast<double>(value)) {}
    FormatArgument(NamedEnum auto value) : _value(EnumName(value)) {}
    FormatArgument(const Vector2& vector);
    FormatArgument(const Vector3& vector);

    /// A number's `style` is a letter with an optional count (D2, F1, N0, X4) or a picture ("00", "0.0#", "#,0").
    std::string ToString(std::string_view style = {}) const;

private:
    std::variant<std::string, int64_t, double> _value;
};

std::string FormatList(std::string_view pattern, std::initializer_list<FormatArgument> arguments);

/// Fills numbered placeholders, whatever the locale: `Format("{0}:{1:00}", 3, 7)` is "3:07". "{0,4}" pads to a width,
/// "{{" is a brace, and a placeholder without an argument stays as it is.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... arguments) {
    return FormatList(pattern, {FormatArgument(arguments)...});
}

/// `FormatNumber(2.25f, "F1")` is "2.3".
inline std::string FormatNumber(const FormatArgument& number, std::string_view style = {}) {
    return number.ToString(style);
}

}  // namespace zentrox
