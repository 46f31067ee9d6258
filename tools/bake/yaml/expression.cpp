/*
 * Turns text with `$name` and `${...}` substitutions into values. Substitute walks the text and
 * hands each substitution to TakeVariable or TakeExpression, which cut it off the front of the
 * view they are given. TakeExpression runs an Evaluator, a recursive descent parser that computes
 * as it reads: its rules consume `_rest` from the front and return values, from Conditional, the
 * loosest, down to Primary. The shared `_isLive` flag lets them consume a side that was not chosen
 * without calling functions or failing on unknown names.
 */
#include "bake/yaml/expression.h"

#include <array>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "bake/yaml/functions.h"

namespace zentrox::bake {
namespace {

/// Binary operators from the loosest to the tightest. Within a level, the longer spelling comes first.
const std::array<std::vector<std::string_view>, 4> kOperatorLevels = {{
    {"==", "!="},
    {"<=", ">=", "<", ">"},
    {"+", "-"},
    {"*", "/", "%"},
}};

// Zero means that no name starts here, as with empty text or a leading digit. Primary then tries a
// number, and Substitute keeps the dollar sign of "$5" as it is.
size_t NameLength(std::string_view text) {
    const auto isNamePart = [](unsigned char letter) { return std::isalnum(letter) || letter == '_'; };
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) {
        return 0;
    }
    return std::ranges::find_if_not(text, isNamePart) - text.begin();
}

/// A map's entry by name, or a list's element by index (from the end if negative) or by x, y, z or w.
const Value* FindMember(const Value& owner, const Value& key) {
    if (owner.is_object()) {
        const auto found = owner.find(ToText(key));
        return found == owner.end() ? nullptr : &*found;
    }
    if (!owner.is_array()) {
        return nullptr;
    }
    const auto size = static_cast<int64_t>(owner.size());
    int64_t index = size;
    if (key.is_number()) {
        // In a list of three, -1 becomes 2, while -4 becomes -1 and fails the range check below.
        index = key.get<int64_t>() + (key < 0 ? size : 0);
    } else if (const std::string name = ToText(key); name.size() == 1) {
        // A letter outside "xyzw" gives npos, which the cast turns into -1, so it ends as null
        // too.
        index = static_cast<int64_t>(std::string_view("xyzw").find(name));
    }
    return index >= 0 && index < size ? &owner[index] : nullptr;
}

/// Evaluates while it parses. The untaken side of a condition is parsed without being evaluated.
class Evaluator {
public:
    Evaluator(std::string_view text, const Scope& scope) : _rest(text), _scope(scope) {}

    Value Evaluate() {
        Value result = Conditional();
        SkipSpaces();
        if (!_rest.empty()) {
            throw BakeError(fmt::format("unexpected '{}'", _rest));
        }
        return result;
    }

private:
    Value Conditional() {
        Value condition = Alternative();
        if (!Take("?")) {
            return condition;
        }
        const bool holds = IsTrue(condition);
        // The losing side is parsed as well, since its text must be consumed to reach what follows
        // it.
        Value whenTrue = Branch(holds, &Evaluator::Conditional);
        Expect(":");
        Value whenFalse = Branch(!holds, &Evaluator::Conditional);
        return holds ? std::move(whenTrue) : std::move(whenFalse);
    }

    Value Alternative() {
        Value result = Disjunction();
        while (Take("??")) {
            // The fallback counts only for null: zero, false and empty text on the left are kept.
            Value fallback = Branch(result.is_null(), &Evaluator::Disjunction);
            if (result.is_null()) {
                result = std::move(fallback);
            }
        }
        return result;
    }

    Value Disjunction() {
        Value result = Conjunction();
        while (Take("||")) {
            const bool left = IsTrue(result);
            // Branch has to stand to the left of `||`. The other way round, C++ would skip the
            // call when `left` is true, and the right side would stay unread in `_rest`.
            result = IsTrue(Branch(!left, &Evaluator::Conjunction)) || left;
        }
        return result;
    }

    Value Conjunction() {
        Value result = Comparison();
        while (Take("&&")) {
            const bool left = IsTrue(result);
            result = IsTrue(Branch(left, &Evaluator::Comparison)) && left;
        }
        return result;
    }

    Value Comparison() { return Binary(0); }

    // Operands come from the next tighter level and are folded from the left, so `7 - 2 - 1` is 5
    // - 1 = 4. On a dead side the operands may be mere placeholders, so nothing is computed from
    // them.
    Value Binary(size_t level) {
        if (level == kOperatorLevels.size()) {
            return Unary();
        }
        Value result = Binary(level + 1);
        while (const auto symbol = TakeAny(kOperatorLevels[level])) {
            const Value right = Binary(level + 1);
            result = _isLive ? ApplyOperator(*symbol, result, right) : Value();
        }
        return result;
    }

    Value Unary() {
        if (Take("-")) {
            // Subtracting from zero reuses the rule for lists: `-[1, 2]` gives `[-1, -2]`.
            const Value operand = Unary();
            return _isLive ? ApplyOperator("-", 0, operand) : Value();
        }
        if (Take("!")) {
            return !IsTrue(Unary());
        }
        // Declared here because Members may follow a pointer into it until the result is copied.
        Value temporary;
        return Members(Primary(temporary));
    }

    /// Follows `.name` and `[index]` by pointer, so that a large variable is not copied for the sake of one number.
    Value Members(const Value* value) {
        std::string missing;
        while (Peek(".") || Peek("[")) {
            Value key;
            if (Take(".")) {
                key = Name();
            } else {
                Expect("[");
                key = Conditional();
                Expect("]");
            }
            // After a failed lookup the remaining accessors are parsed but not followed, so
            // `missing` keeps the first key that failed.
            if (value) {
                value = FindMember(*value, key);
                missing = key.dump();
            }
        }
        if (!value && _isLive && !Peek("??")) {
            throw BakeError(fmt::format("there is no member {}", missing));
        }
        return value ? *value : Value();
    }

    /// Points at a variable, or at `temporary` after filling it.
    const Value* Primary(Value& temporary) {
        // The dollar sign is optional inside an expression.
        Take("$");
        if (Take("(")) {
            temporary = Conditional();
            Expect(")");
        } else if (Take("[")) {
            temporary = ListUntil("]");
        } else if (Peek("'") || Peek("\"")) {
            temporary = QuotedText();
        } else if (NameLength(_rest) == 0) {
            temporary = NumberLiteral();
        } else if (const std::string name = Name(); Take("(")) {
            const Value arguments = ListUntil(")");
            temporary = _isLive ? CallFunction(name, arguments) : Value();
        } else if (name == "true" || name == "false") {
            temporary = name == "true";
        } else if (const Value* variable = _scope.Find(name)) {
            return variable;
        } else if (name != "null" && _isLive) {
            throw BakeError(fmt::format("unknown name '{}'", name));
        }
        // Still null for the word `null`, and for an unknown name on a dead side.
        return &temporary;
    }

    Value ListUntil(std::string_view closer) {
        Value list = Value::array();
        if (Take(closer)) {
            return list;
        }
        do {
            list.push_back(Conditional());
        } while (Take(","));
        Expect(closer);
        return list;
    }

    Value QuotedText() {
        // The text ends at the next quote of the same kind; there are no escapes, but the other
        // kind may stand inside, as in "it's".
        const size_t end = _rest.find(_rest[0], 1);
        if (end == _rest.npos) {
            throw BakeError("a quote is not closed");
        }
        std::string text(_rest.substr(1, end - 1));
        _rest.remove_prefix(end + 1);
        return text;
    }

    Value NumberLiteral() {
        double number = 0;
        const auto [end, error] = std::from_chars(_rest.data(), _rest.data() + _rest.size(), number);
        if (error != std::errc()) {
            throw BakeError(fmt::format("expected a value at '{}'", _rest));
        }
        _rest.remove_prefix(end - _rest.data());
        return MakeNumber(number);
    }

    std::string Name() {
        const std::string name(_rest.substr(0, NameLength(_rest)));
        _rest.remove_prefix(name.size());
        return name;
    }

    Value Branch(bool isTaken, Value (Evaluator::*rule)()) {
        // Combined with the old state, so that a taken branch inside a dead one stays dead.
        const bool wasLive = std::exchange(_isLive, _isLive && isTaken);
        Value result = (this->*rule)();
        _isLive = wasLive;
        return result;
    }

    // When nothing but spaces is left the search gives npos, and the minimum limits that to the
    // remaining size.
    void SkipSpaces() { _rest.remove_prefix(std::min(_rest.size(), _rest.find_first_not_of(" \t\n"))); }

    bool Peek(std::string_view symbol) {
        SkipSpaces();
        return _rest.starts_with(symbol);
    }

    bool Take(std::string_view symbol) {
        const bool isThere = Peek(symbol);
        _rest.remove_prefix(isThere ? symbol.size() : 0);
        return isThere;
    }

    std::optional<std::string_view> TakeAny(const std::vector<std::string_view>& symbols) {
        for (const std::string_view symbol : symbols) {
            if (Take(symbol)) {
                return symbol;
            }
        }
        return std::nullopt;
    }

    void Expect(std::string_view symbol) {
        if (!Take(symbol)) {
            throw BakeError(fmt::format("expected '{}' at '{}'", symbol, _rest));
        }
    }

    std::string_view _rest;
    const Scope& _scope;
    bool _isLive = true;
};

Value TakeExpression(std::string_view& text, const Scope& scope) {
    const size_t length = ExpressionLength(text);
    if (length == 0) {
        throw BakeError(fmt::format("'{}' has no closing brace", text));
    }
    const std::string_view expression = text.substr(0, length);
    text.remove_prefix(length);
    try {
        // Strips `${` and `}`: `${a+1}` has length 6, and the 3 characters from index 2 are
        // evaluated.
        return Evaluator(expression.substr(2, length - 3), scope).Evaluate();
    } catch (const std::exception& error) {
        throw BakeError(fmt::format("{} in {}", error.what(), expression));
    }
}

/// A dot continues the name only while the value has members, so "$name.png" means what it seems to.
Value TakeVariable(std::string_view& text, const Scope& scope) {
    const Value* value = nullptr;
    do {
        // The skipped first character is the `$` on the first pass and a `.` on later ones.
        const std::string name(text.substr(1, NameLength(text.substr(1))));
        text.remove_prefix(name.size() + 1);
        value = value ? FindMember(*value, name) : scope.Find(name);
        if (!value) {
            throw BakeError(fmt::format("unknown name '{}' (write $$ for a dollar sign)", name));
        }
    } while (value->is_structured() && text.starts_with('.'));
    return *value;
}

}  // namespace

// The nearest scope wins. A variable set to null still hides an outer one, because the pointer to
// it is not null.
const Value* Scope::Find(std::string_view name) const {
    const auto found = _variables.find(name);
    if (found != _variables.end()) {
        return &found->second;
    }
    return _outer ? _outer->Find(name) : nullptr;
}

// Braces inside quotes do not count: in `${'}'}` the scan jumps from the quote at 2 to the one at
// 4, and the brace at 5 gives length 6. An unclosed quote moves the scan to the end, which gives
// 0.
size_t ExpressionLength(std::string_view text) {
    for (size_t at = 2; at < text.size(); ++at) {
        if (text[at] == '}') {
            return at + 1;
        }
        if (text[at] == '\'' || text[at] == '"') {
            at = std::min(text.find(text[at], at + 1), text.size());
        }
    }
    return 0;
}

Value Substitute(std::string_view text, const Scope& scope) {
    const size_t wholeLength = text.size();
    std::string result;
    while (!text.empty()) {
        const bool isExpression = text.starts_with("${");
        if (!isExpression && (text[0] != '$' || NameLength(text.substr(1)) == 0)) {
            result += text[0];
            // For "$$" one dollar sign was added above and both are consumed, so "$$name" comes
            // out as "$name".
            text.remove_prefix(text.starts_with("$$") ? 2 : 1);
            continue;
        }
        const bool isFirst = text.size() == wholeLength;
        Value value = isExpression ? TakeExpression(text, scope) : TakeVariable(text, scope);
        // Nothing stood before or after the substitution, so the value keeps its type: with n = 3,
        // "${n}" gives the number 3 but "a${n}" the text "a3".
        if (isFirst && text.empty()) {
            return value;
        }
        result += ToText(value);
    }
    return result;
}

}  // namespace zentrox::bake
