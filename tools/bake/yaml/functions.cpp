/*
 * Implements the operators and built-in functions of expressions on dynamically typed values.
 * CallFunction looks a name up in two tables: functions on plain numbers, which ForEachElement
 * spreads over lists, and functions that receive the whole argument list. ApplyOperator uses the
 * same spreading for arithmetic. Numeric results pass through MakeNumber, which rejects infinities
 * and NaN, so most calculations do not check for division by zero or a bad domain themselves.
 * Angles are in degrees outside and in radians within the calculations.
 */
#include "bake/yaml/functions.h"

#include <cmath>
#include <functional>
#include <map>

#include <fmt/format.h>
#include <glm/gtx/euler_angles.hpp>

#include "bake/files.h"
#include "bake/recipe.h"

namespace zentrox::bake {
namespace {

using Numbers = std::vector<double>;
using NumberFunction = std::function<double(const Numbers&)>;

// Booleans count as 0 and 1; texts, lists, maps and null throw.
double ToNumber(const Value& value) {
    if (!value.is_number() && !value.is_boolean()) {
        throw BakeError(fmt::format("{} is not a number", value.dump()));
    }
    return value.is_boolean() ? value.get<bool>() : value.get<double>();
}

// Accepts two or three elements, and a missing z becomes 0.
glm::dvec3 ToVector(const Value& value) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) {
        throw BakeError(fmt::format("{} is not a vector", value.dump()));
    }
    return {ToNumber(value[0]), ToNumber(value[1]), value.size() == 3 ? ToNumber(value[2]) : 0.0};
}

Value MakeVector(glm::dvec3 vector) { return {MakeNumber(vector.x), MakeNumber(vector.y), MakeNumber(vector.z)}; }

/// Applies `function` to numbers, or to each position of the lists among the arguments.
Value ForEachElement(const Value& arguments, const NumberFunction& function) {
    // The first list sets the length, and plain arguments are repeated for each position: max([1,
    // 5], 3) becomes max(1, 3) and max(5, 3), giving [3, 5]. The call for each position recurses,
    // so nested lists work as well. An empty list gives an empty list.
    const auto list = std::ranges::find_if(arguments, &Value::is_array);
    if (list == arguments.end()) {
        Numbers numbers;
        std::ranges::transform(arguments, std::back_inserter(numbers), ToNumber);
        return MakeNumber(function(numbers));
    }
    Value results = Value::array();
    for (size_t index = 0; index < list->size(); ++index) {
        Value elements = Value::array();
        for (const Value& argument : arguments) {
            if (argument.is_array() && argument.size() != list->size()) {
                throw BakeError("the lists differ in length");
            }
            elements.push_back(argument.is_array() ? argument[index] : argument);
        }
        results.push_back(ForEachElement(elements, function));
    }
    return results;
}

// The angles are pitch, yaw and roll about x, y and z. The matrix is yaw * pitch * roll, so a
// vector is rolled first, then pitched, then yawed. ToEuler depends on this order.
glm::dmat3 ToRotation(const Value& euler) {
    const glm::dvec3 angles = glm::radians(ToVector(euler));
    return glm::eulerAngleYXZ(angles.y, angles.x, angles.z);
}

// Inverts ToRotation. Column 2 is where the z axis ends up: (sin yaw * cos pitch, -sin pitch, cos
// yaw * cos pitch). `level` is therefore the size of cos pitch, and pitch stays within -90 to 90.
Value ToEuler(const glm::dmat3& rotation) {
    // Looking straight up or down, yaw and roll turn about the same axis: all of it is given to yaw.
    const double level = std::hypot(rotation[2].x, rotation[2].z);
    const bool isVertical = level < 1e-6;
    const double yaw =
        isVertical ? std::atan2(-rotation[0].z, rotation[0].x) : std::atan2(rotation[2].x, rotation[2].z);
    // Both arguments carry the factor cos pitch, which cancels in the angle but leaves nothing to
    // measure when it is near zero.
    const double roll = isVertical ? 0.0 : std::atan2(rotation[0].y, rotation[1].y);
    return MakeVector(glm::degrees(glm::dvec3(std::atan2(-rotation[2].y, level), yaw, roll)));
}

// Builds a rotation whose z axis points along the first argument; the second is the up direction,
// by default +y. A forward of (0, 0, 1) gives right (1, 0, 0) and the angles (0, 0, 0). A zero
// direction becomes NaN when normalized and throws in MakeNumber.
Value Look(const Value& arguments) {
    const glm::dvec3 forward = glm::normalize(ToVector(arguments[0]));
    const glm::dvec3 side = glm::cross(arguments.size() > 1 ? ToVector(arguments[1]) : glm::dvec3(0, 1, 0), forward);
    // Up and forward are parallel here, so their cross product has no direction to normalize. With
    // the default up this means looking straight up or down.
    const glm::dvec3 right = glm::length(side) < 1e-6 ? glm::dvec3(1, 0, 0) : glm::normalize(side);
    return ToEuler({right, glm::cross(forward, right), forward});
}

// Channels are limited to 0 to 1 first, so that each fits two hex digits. Alpha is written only
// when it is not full: (1, 0.2, 0, 1) gives #ff3300.
Value ToHexColor(glm::vec4 color) {
    const glm::ivec4 bytes = glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f);
    const std::string alpha = bytes.a == 255 ? "" : fmt::format("{:02x}", bytes.a);
    return fmt::format("#{:02x}{:02x}{:02x}{}", bytes.r, bytes.g, bytes.b, alpha);
}

glm::vec4 ToColor(const Value& value) { return Recipe(value).Rgba(); }

// The type of the first argument decides: a text means two colors and a single weight, anything
// else is mixed by number, also within lists. lerp([0, 10], [10, 20], 0.5) gives [5, 15].
Value Mix(const Value& arguments) {
    if (arguments[0].is_string()) {
        return ToHexColor(glm::mix(ToColor(arguments[0]), ToColor(arguments[1]), ToNumber(arguments[2])));
    }
    return ForEachElement(arguments, [](const Numbers& n) { return std::lerp(n[0], n[1], n[2]); });
}

/// The same arguments always give the same number, from 0 to 1.
Value Random(const Value& arguments) {
    const std::string digits = Fingerprint(Fingerprint(arguments.dump()));
    // Six hex digits are 24 bits, so dividing by 2^24 keeps the result below 1: "800000" would
    // give 0.5.
    return MakeNumber(std::stoul(digits.substr(0, 6), nullptr, 16) / static_cast<double>(1 << 24));
}

// The end is excluded: range(0, 3) gives [0, 1, 2]. An end at or below the start gives an empty
// list.
Value Range(const Value& arguments) {
    Value list = Value::array();
    for (double number = ToNumber(arguments[0]); number < ToNumber(arguments[1]); ++number) {
        list.push_back(MakeNumber(number));
    }
    return list;
}

// Opens one level of lists and takes other arguments as single elements: concat([1, 2], 3, [[4]])
// gives [1, 2, 3, [4]].
Value Concatenate(const Value& arguments) {
    Value list = Value::array();
    for (const Value& argument : arguments) {
        const Value items = argument.is_array() ? argument : Value::array({argument});
        list.insert(list.end(), items.begin(), items.end());
    }
    return list;
}

// Adds with the `+` operator, so lists are summed by position: [[1, 2], [3, 4]] gives [4, 6]. An
// empty list gives 0.
Value Sum(const Value& arguments) {
    Value total = 0;
    for (const Value& item : arguments[0]) {
        total = ApplyOperator("+", total, item);
    }
    return total;
}

// Looks for a key in a map, but for an equal element in a list.
Value Has(const Value& arguments) {
    const Value& owner = arguments[0];
    return owner.is_object() ? owner.contains(ToText(arguments[1])) : std::ranges::count(owner, arguments[1]) > 0;
}

// Letters pass as unsigned char because the C case functions are undefined for negative values.
Value ChangeCase(const Value& value, int (*change)(int)) {
    std::string text = ToText(value);
    std::ranges::transform(text, text.begin(), [&](unsigned char letter) { return change(letter); });
    return text;
}

// `leastArguments` is a lower bound, not an exact count: min, max and concat take as many as they
// are given, and look has an optional second.
template <typename Function>
struct Builtin {
    size_t leastArguments;
    Function call;
};

// Each of these sees plain numbers only, because CallFunction goes through ForEachElement. sign(0)
// is 1, never 0.
const std::map<std::string, Builtin<NumberFunction>> kNumberFunctions = {
    {"sin", {1, [](auto& n) { return std::sin(glm::radians(n[0])); }}},
    {"cos", {1, [](auto& n) { return std::cos(glm::radians(n[0])); }}},
    {"tan", {1, [](auto& n) { return std::tan(glm::radians(n[0])); }}},
    {"asin", {1, [](auto& n) { return glm::degrees(std::asin(n[0])); }}},
    {"acos", {1, [](auto& n) { return glm::degrees(std::acos(n[0])); }}},
    {"atan2", {2, [](auto& n) { return glm::degrees(std::atan2(n[0], n[1])); }}},
    {"sqrt", {1, [](auto& n) { return std::sqrt(n[0]); }}},
    {"pow", {2, [](auto& n) { return std::pow(n[0], n[1]); }}},
    {"abs", {1, [](auto& n) { return std::abs(n[0]); }}},
    {"sign", {1, [](auto& n) { return n[0] < 0 ? -1.0 : 1.0; }}},
    {"floor", {1, [](auto& n) { return std::floor(n[0]); }}},
    {"ceil", {1, [](auto& n) { return std::ceil(n[0]); }}},
    {"round", {1, [](auto& n) { return std::round(n[0]); }}},
    {"min", {1, [](auto& n) { return std::ranges::min(n); }}},
    {"max", {1, [](auto& n) { return std::ranges::max(n); }}},
    {"clamp", {3, [](auto& n) { return std::min(std::max(n[0], n[1]), n[2]); }}},
};

// These handle lists themselves. Multiplying a vector from the left, as in unrotate, applies the
// transposed matrix, which is the inverse of a rotation. turn applies its first rotation and then
// its second, and unturn takes the second off again. normalize divides by element, so a vector of
// two stays one of two, and a zero vector throws in MakeNumber. pad fills with zeros on the left:
// pad(7, 3) gives "007".
const std::map<std::string, Builtin<Value (*)(const Value&)>> kValueFunctions = {
    {"mix", {3, Mix}},
    {"lerp", {3, Mix}},
    {"random", {1, Random}},
    {"length", {1, [](auto& a) { return MakeNumber(glm::length(ToVector(a[0]))); }}},
    {"normalize", {1, [](auto& a) { return ApplyOperator("/", a[0], glm::length(ToVector(a[0]))); }}},
    {"dot", {2, [](auto& a) { return MakeNumber(glm::dot(ToVector(a[0]), ToVector(a[1]))); }}},
    {"cross", {2, [](auto& a) { return MakeVector(glm::cross(ToVector(a[0]), ToVector(a[1]))); }}},
    {"look", {1, Look}},
    {"rotate", {2, [](auto& a) { return MakeVector(ToRotation(a[1]) * ToVector(a[0])); }}},
    {"unrotate", {2, [](auto& a) { return MakeVector(ToVector(a[0]) * ToRotation(a[1])); }}},
    {"turn", {2, [](auto& a) { return ToEuler(ToRotation(a[1]) * ToRotation(a[0])); }}},
    {"unturn", {2, [](auto& a) { return ToEuler(glm::transpose(ToRotation(a[1])) * ToRotation(a[0])); }}},
    {"shade", {2, [](auto& a) { return ToHexColor(ToColor(a[0]) * glm::vec4(glm::vec3(ToNumber(a[1])), 1)); }}},
    {"alpha", {2, [](auto& a) { return ToHexColor(glm::vec4(glm::vec3(ToColor(a[0])), ToNumber(a[1]))); }}},
    {"size", {1, [](auto& a) { return Value(a[0].size()); }}},
    {"range", {2, Range}},
    {"concat", {1, Concatenate}},
    {"sum", {1, Sum}},
    {"has", {2, Has}},
    {"lower", {1, [](auto& a) { return ChangeCase(a[0], std::tolower); }}},
    {"upper", {1, [](auto& a) { return ChangeCase(a[0], std::toupper); }}},
    {"pad", {2, [](auto& a) { return Value(fmt::format("{:0>{}}", ToText(a[0]), static_cast<int>(ToNumber(a[1])))); }}},
};

double Calculate(char symbol, double left, double right) {
    switch (symbol) {
        case '+':
            return left + right;
        case '-':
            return left - right;
        case '*':
            return left * right;
        case '/':
            return left / right;
        default:
            // The remainder takes the sign of the divisor, so that it wraps around: -1 % 4 is -1 -
            // 4 * floor(-0.25) = 3.
            return left - right * std::floor(left / right);
    }
}

// Has to run before the call, since the functions index their arguments without checking the
// count.
void RequireArguments(const std::string& name, const Value& arguments, size_t least) {
    if (arguments.size() < least) {
        throw BakeError(fmt::format("{}() needs {} argument(s)", name, least));
    }
}

}  // namespace

Value MakeNumber(double number) {
    if (!std::isfinite(number)) {
        throw BakeError("the result is not a finite number");
    }
    // Rounding hides binary noise, so that 0.1 * 3 reads as 0.3 and cos(90) as 0.
    constexpr double kStepsPerUnit = 1e9;
    constexpr double kLargestInteger = 1e15;
    // Whole numbers skip the rounding, as scaling a very large one could overflow to infinity.
    const double rounded = number == std::trunc(number) ? number : std::round(number * kStepsPerUnit) / kStepsPerUnit;
    // The limit keeps the cast within int64_t; larger whole numbers stay floating point.
    const bool isWhole = rounded == std::trunc(rounded) && std::abs(rounded) < kLargestInteger;
    return isWhole ? Value(static_cast<int64_t>(rounded)) : Value(rounded);
}

// Texts are judged by length alone, so "0" is true while the number 0 is false.
bool IsTrue(const Value& value) {
    if (value.is_number() || value.is_boolean()) {
        return ToNumber(value) != 0;
    }
    return value.is_string() ? !value.get_ref<const std::string&>().empty() : !value.empty();
}

// Texts come without the quotes that dump() would add; a list becomes its JSON, such as [1,2].
std::string ToText(const Value& value) {
    if (value.is_null()) {
        return "";
    }
    return value.is_string() ? value.get<std::string>() : value.dump();
}

Value ApplyOperator(std::string_view symbol, const Value& left, const Value& right) {
    if (symbol == "==" || symbol == "!=") {
        return (left == right) == (symbol == "==");
    }
    if (symbol[0] == '<' || symbol[0] == '>') {
        const double difference = ToNumber(left) - ToNumber(right);
        // Equal numbers satisfy only the spellings that end in `=`. Otherwise the sign has to
        // match the direction: 3 < 5 has difference -2, and both sides of the comparison are true.
        return difference == 0 ? symbol.ends_with('=') : (difference < 0) == (symbol[0] == '<');
    }
    // Comes before the arithmetic, so that one text is enough to join: "a" + 1 gives "a1".
    if (symbol == "+" && (left.is_string() || right.is_string())) {
        return ToText(left) + ToText(right);
    }
    if (left.is_number() && right.is_number()) {
        return MakeNumber(Calculate(symbol[0], left.get<double>(), right.get<double>()));
    }
    // Reached by lists and booleans; texts, maps and null end up in ToNumber, which throws.
    return ForEachElement(Value::array({left, right}), [&](auto& n) { return Calculate(symbol[0], n[0], n[1]); });
}

Value CallFunction(const std::string& name, const Value& arguments) {
    if (const auto found = kNumberFunctions.find(name); found != kNumberFunctions.end()) {
        RequireArguments(name, arguments, found->second.leastArguments);
        return ForEachElement(arguments, found->second.call);
    }
    if (const auto found = kValueFunctions.find(name); found != kValueFunctions.end()) {
        RequireArguments(name, arguments, found->second.leastArguments);
        return found->second.call(arguments);
    }
    throw BakeError(fmt::format("unknown function '{}'", name));
}

}  // namespace zentrox::bake
