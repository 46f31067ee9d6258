/*
 * Turns a table of typed preferences into one line of text and back. Writing escapes the key and
 * the value text and adds the type's name, which the reader later looks up in a table of parsers.
 * Reading cuts the line into entries and then into fields before it removes any escapes, because
 * the cuts rely on the separators being unescaped. Parsers report bad text by throwing a
 * `DataError`, which `ParsePrefsLine` catches and turns into a message beside the entries read so
 * far.
 */
#include "framework/prefs/prefs_line.h"

#include <charconv>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

namespace zentrox {
namespace {

constexpr std::string_view PARAMETERS_SEPERATOR = " ; ";
constexpr std::string_view KEY_VALUE_SEPERATOR = " : ";
constexpr size_t kFieldCount = 3;

// A backslash needs no escape of its own: once every colon and semicolon follows one, no field holds a separator.
std::string EscapeNonSeperators(std::string text) {
    // The separators are a colon or semicolon between two spaces. The text "a : b" becomes "a \:
    // b", where a backslash stands in place of the bare space and colon, so the search for " : "
    // passes over it.
    return ReplaceAll(ReplaceAll(std::move(text), ":", "\\:"), ";", "\\;");
}

std::string DeEscapeNonSeperators(std::string_view text) {
    return ReplaceAll(ReplaceAll(std::string(text), "\\:", ":"), "\\;", ";");
}

// The pieces are views into `text`, so its characters must outlive them. There is always at least
// one piece: an empty text gives one empty piece, and a separator at the end gives an empty last
// one.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    for (size_t end = text.find(separator); end != text.npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.push_back(text);
    return pieces;
}

[[noreturn]] void ThrowNot(std::string_view kind) { throw DataError(Format("A stored value is not {0}", kind)); }

template <class Number>
Number ParseNumber(std::string_view text) {
    text = Trim(text);
    // `std::from_chars` accepts neither leading spaces nor a plus sign, so both are taken off
    // first.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be used up. "12a" stops early and is refused, and so is 3000000000 for
    // an int32_t, which is out of range.
    if (error != std::errc{} || end != text.data() + text.size()) {
        ThrowNot("a number of its type");
    }
    // `std::from_chars` reads "inf" and "nan" as valid floats, so they are turned away here.
    if constexpr (std::floating_point<Number>) {
        if (!std::isfinite(number)) {
            ThrowNot("a finite number");
        }
    }
    return number;
}

bool ParseBool(std::string_view text) {
    std::string word(Trim(text));
    // Case is ignored, so the "True" that `ValueText` writes reads back. The letter is taken as
    // unsigned because `std::tolower` is undefined for negative values other than EOF.
    std::ranges::transform(word, word.begin(), [](unsigned char letter) { return std::tolower(letter); });
    if (word != "true" && word != "false") {
        ThrowNot("a boolean");
    }
    return word == "true";
}

template <class Vector, int kAxisCount>
Vector ParseVector(std::string_view text) {
    // The first and last characters are dropped as the brackets: "(1.0, 2.5)" becomes "1.0, 2.5"
    // and splits into two axes, whose spaces `ParseNumber` trims. A text too short for brackets
    // splits as an empty one and fails the count below. Axes beyond `kAxisCount` are ignored.
    const std::vector<std::string_view> axes = Split(text.size() < 2 ? "" : text.substr(1, text.size() - 2), ',');
    if (std::ssize(axes) < kAxisCount) {
        ThrowNot("a vector");
    }
    Vector vector;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        vector[axis] = ParseNumber<float>(axes[axis]);
    }
    return vector;
}

struct ValueType {
    std::string_view name;
    PrefsValue (*parse)(std::string_view text);
};

// Gives parsers with different return types the one signature that `ValueType::parse` can point
// to. The result converts to the matching alternative of `PrefsValue`.
template <auto kParse>
PrefsValue ParseWith(std::string_view text) {
    return kParse(text);
}

/// In the order of the alternatives of `PrefsValue`.
constexpr std::array<ValueType, std::variant_size_v<PrefsValue>> kTypes = {{
    {"System.String", [](std::string_view text) -> PrefsValue { return std::string(text); }},
    {"System.Int32", ParseWith<ParseNumber<int32_t>>},
    {"System.UInt64", ParseWith<ParseNumber<uint64_t>>},
    {"System.Boolean", ParseWith<ParseBool>},
    {"System.Single", ParseWith<ParseNumber<float>>},
    {"OstrelEngine.Vector2", ParseWith<ParseVector<Vector2, 2>>},
    {"OstrelEngine.Vector3", ParseWith<ParseVector<Vector3, 3>>},
}};

std::string FloatText(float value, std::chars_format style, int precision) {
    // The longest fixed text of a float has a sign, 39 digits, a point and one decimal, 42
    // characters in all, so 64 are enough and the error code needs no test.
    std::array<char, 64> digits{};
    return {digits.data(), std::to_chars(digits.begin(), digits.end(), value, style, precision).ptr};
}

// Vectors are stored with one decimal: 1.26 is written as 1.3.
std::string AxisText(float value) { return FloatText(value, std::chars_format::fixed, 1); }

struct ValueText {
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(std::integral auto number) const { return std::to_string(number); }
    // A bool also fits the integral overload above, but a plain function wins over a template, so
    // it is written as a word and not as 1 or 0.
    std::string operator()(bool value) const { return value ? "True" : "False"; }
    std::string operator()(float value) const { return FloatText(value, std::chars_format::general, 7); }
    std::string operator()(Vector2 v) const { return Format("({0}, {1})", AxisText(v.x), AxisText(v.y)); }
    std::string operator()(Vector3 v) const {
        return Format("({0}, {1}, {2})", AxisText(v.x), AxisText(v.y), AxisText(v.z));
    }
};

void AddEntry(const std::vector<std::string_view>& fields, PrefsEntries& entries) {
    const std::string key = DeEscapeNonSeperators(fields[0]);
    // `emplace` leaves an existing key alone, so a second entry with that key shows up as a failed
    // insertion.
    if (!entries.emplace(key, GetTypeValue(fields[2], DeEscapeNonSeperators(fields[1]))).second) {
        throw DataError(Format("The key \"{0}\" is stored twice", key));
    }
    if (fields.size() > kFieldCount) {
        Log::Warning("PlayerPrefs::Deserialize() parameterContent has {0} elements", fields.size());
    }
}

}  // namespace

std::string FormatPrefsValue(const PrefsValue& value) { return std::visit(ValueText{}, value); }

std::string FormatPrefsLine(const PrefsEntries& entries) {
    std::string line;
    for (const auto& [key, value] : entries) {
        line.append(line.empty() ? "" : PARAMETERS_SEPERATOR);
        line.append(EscapeNonSeperators(key)).append(KEY_VALUE_SEPERATOR);
        line.append(EscapeNonSeperators(FormatPrefsValue(value))).append(KEY_VALUE_SEPERATOR);
        // The index of the alternative picks the row, so `kTypes` and `PrefsValue` must change
        // together.
        line.append(kTypes[value.index()].name);
    }
    return line;
}

PrefsValue GetTypeValue(std::string_view typeName, std::string_view text) {
    const auto type = std::ranges::find(kTypes, typeName, &ValueType::name);
    if (type == kTypes.end()) {
        throw DataError(Format("Unsupported type: {0}", typeName));
    }
    return type->parse(text);
}

ParsedPrefsLine ParsePrefsLine(std::string_view line) {
    ParsedPrefsLine parsed;
    try {
        for (const std::string_view piece : SplitAt(line, PARAMETERS_SEPERATOR)) {
            const std::vector<std::string_view> fields = SplitAt(piece, KEY_VALUE_SEPERATOR);
            // An entry with four fields is still added from its first three, but marks the line as
            // having skipped text. One with two fields only sets the mark, and an empty piece does
            // neither.
            if (fields.size() >= kFieldCount) {
                AddEntry(fields, parsed.entries);
            }
            parsed.skippedText |= !piece.empty() && fields.size() != kFieldCount;
        }
    } catch (const DataError& error) {
        // Entries read before the failure stay in the result, so a caller has to look at `error`
        // before it uses them.
        parsed.error = error.what();
    }
    return parsed;
}

}  // namespace zentrox
