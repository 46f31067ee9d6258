/*
 * Fills numbered placeholders in a pattern and turns numbers into text by style. FormatList scans
 * the pattern and gives the inside of each brace pair to Fill, which picks the argument, asks it
 * for its text and pads that to the width. Numbers with a style go through Styled, which handles
 * the letter styles and leaves the rest to ByPicture; apart from hexadecimal, both build their
 * digits in Digits.
 */
#include "engine/core/format.h"

#include <algorithm>
#include <cctype>

#include <fmt/core.h>

#include "engine/core/math/vector.h"
#include "engine/core/text.h"

namespace zentrox {
namespace {

constexpr size_t kNotFound = std::string_view::npos;

// `wholeDigits` is a minimum, reached with leading zeros. `leastDecimals` limits how many trailing
// zeros are dropped and never adds any, so it should not exceed `mostDecimals`.
struct DigitLayout {
    size_t wholeDigits = 1;
    size_t leastDecimals = 0;
    size_t mostDecimals = 0;
    bool groupsThousands = false;
};

std::string Digits(double value, const DigitLayout& layout) {
    // Halves round away from zero, as a reader of a score expects.
    const double scale = std::pow(10.0, layout.mostDecimals);
    // Rounding comes before fmt, which would take an exact half to the even digit: 2.25 with one
    // decimal becomes 22.5, then 23, then 2.3, where fmt alone gives 2.2.
    const double rounded = std::round(value * scale) / scale;
    const std::string plain = fmt::format("{:.{}f}", std::abs(rounded), layout.mostDecimals);

    const size_t point = plain.find('.');
    std::string whole = plain.substr(0, point);
    std::string decimals = point == kNotFound ? "" : plain.substr(point + 1);
    while (decimals.size() > layout.leastDecimals && decimals.ends_with('0')) {
        decimals.pop_back();
    }
    // The min keeps the unsigned subtraction from wrapping when there are already enough digits.
    whole.insert(0, layout.wholeDigits - std::min(layout.wholeDigits, whole.size()), '0');
    // Commas go in from the right, so positions further left stay valid: "1234567" becomes
    // "1234,567", then "1,234,567". Padding zeros are grouped too.
    for (size_t end = whole.size(); layout.groupsThousands && end > 3; end -= 3) {
        whole.insert(end - 3, ",");
    }
    // The sign comes from the rounded value, so -0.04 with one decimal is "0.0" and not "-0.0".
    return (rounded < 0 ? "-" : "") + whole + (decimals.empty() ? "" : "." + decimals);
}

std::string ByPicture(double value, std::string_view picture) {
    const size_t first = picture.find_first_of("0#");
    if (first == kNotFound) {
        return std::string(picture);
    }
    // The picture runs from the first to the last `0` or `#`; text around it is kept. "0.0#" asks
    // for one whole digit and one to two decimals, so 2.5 gives "2.5" and 2.256 gives "2.26".
    const size_t end = picture.find_last_of("0#") + 1;
    const std::vector<std::string_view> halves = Split(picture.substr(first, end - first), '.');
    const std::string_view decimals = halves.size() > 1 ? halves[1] : "";
    const DigitLayout layout{.wholeDigits = static_cast<size_t>(std::ranges::count(halves[0], '0')),
                             .leastDecimals = static_cast<size_t>(std::ranges::count(decimals, '0')),
                             .mostDecimals = decimals.size(),
                             .groupsThousands = halves[0].find(',') != kNotFound};
    return fmt::format("{}{}{}", picture.substr(0, first), Digits(value, layout), picture.substr(end));
}

std::string Styled(double value, std::string_view style) {
    constexpr int64_t kMostDigits = 20;
    const auto count = [=](int64_t usual) {
        return static_cast<size_t>(std::clamp<int64_t>(ParseInt(style.substr(1)).value_or(usual), 0, kMostDigits));
    };
    // The style must not be empty. The first letter decides in either case, so a picture cannot
    // begin with D, F, N or X.
    switch (std::toupper(static_cast<unsigned char>(style.front()))) {
        case 'D':
            return Digits(value, {.wholeDigits = count(1)});
        case 'F':
            return Digits(value, {.leastDecimals = count(2), .mostDecimals = count(2)});
        case 'N':
            return Digits(value, {.leastDecimals = count(2), .mostDecimals = count(2), .groupsThousands = true});
        case 'X':
            // The case of the letter sets the case of the digits: 255 is "00FF" with "X4" and
            // "00ff" with "x4".
            return style.front() == 'X' ? fmt::format("{:0{}X}", std::llround(value), count(1))
                                        : fmt::format("{:0{}x}", std::llround(value), count(1));
        default:
            return ByPicture(value, style);
    }
}

/// `placeholder` is the text between the braces: "index[,width][:style]".
std::optional<std::string> Fill(std::string_view placeholder, std::initializer_list<FormatArgument> arguments) {
    const size_t colon = placeholder.find(':');
    const std::vector<std::string_view> numbers = Split(placeholder.substr(0, colon), ',');
    // An index that does not parse becomes -1 and is refused like one without an argument.
    const int64_t index = ParseInt(numbers[0]).value_or(-1);
    if (index < 0 || index >= std::ssize(arguments)) {
        return std::nullopt;
    }
    const std::string text = arguments.begin()[index].ToString(colon == kNotFound ? "" : placeholder.substr(colon + 1));
    const int64_t width = numbers.size() > 1 ? ParseInt(Trim(numbers[1])).value_or(0) : 0;
    // A positive width aligns right and a negative one left: 7 is "   7" for "{0,4}" and "7   "
    // for "{0,-4}". Longer text is not cut.
    return width < 0 ? fmt::format("{:<{}}", text, -width) : fmt::format("{:>{}}", text, width);
}

}  // namespace

FormatArgument::FormatArgument(const Vector2& vector) : _value(Format("({0:F2}, {1:F2})", vector.x, vector.y)) {}

FormatArgument::FormatArgument(const Vector3& vector)
    : _value(Format("({0:F2}, {1:F2}, {2:F2})", vector.x, vector.y, vector.z)) {}

std::string FormatArgument::ToString(std::string_view style) const {
    if (const auto* text = std::get_if<std::string>(&_value)) {
        return *text;
    }
    if (const auto* whole = std::get_if<int64_t>(&_value)) {
        return style.empty() ? std::to_string(*whole) : Styled(static_cast<double>(*whole), style);
    }
    const double number = std::get<double>(_value);
    // Infinity and NaN have no digits to lay out, so they ignore the style. Seven significant
    // digits hide the noise of a float widened to double: 0.1f shows as "0.1".
    return style.empty() || !std::isfinite(number) ? fmt::format("{:.7g}", number) : Styled(number, style);
}

std::string FormatList(std::string_view pattern, std::initializer_list<FormatArgument> arguments) {
    std::string result;
    while (!pattern.empty()) {
        const size_t close = pattern.front() == '{' ? pattern.find('}') : kNotFound;
        // Doubled braces must be tested before Fill's branch, or "{{0}}" would be taken for a
        // placeholder.
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            result += pattern.front();
            pattern.remove_prefix(2);
        } else if (const auto text =
                       close == kNotFound ? std::nullopt : Fill(pattern.substr(1, close - 1), arguments)) {
            result += *text;
            pattern.remove_prefix(close + 1);
        } else {
            // When nothing can be filled, one character is copied and the scan goes on behind it,
            // so "{9}" without an argument comes out whole. Filled text is never scanned again.
            result += pattern.front();
            pattern.remove_prefix(1);
        }
    }
    return result;
}

}  // namespace zentrox
