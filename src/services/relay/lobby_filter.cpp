/*
 * Parses a lobby filter into conditions and tests room properties against them. `Parse` splits the
 * text at semicolons and gives each piece to a `ConditionParser`, which turns it into terms, each
 * a property with an inclusive integer range. Parse errors travel as `std::invalid_argument`
 * inside this code and end in `Parse`, which answers with no filter and an optional reason.
 * `Satisfies` then needs every term of one condition to hold.
 */
#include "services/relay/lobby_filter.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace zentrox::services::relay {
namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Folds only ASCII letters and ignores the locale. It serves the keywords, so "and" works like
// "AND", while property names keep their case and are later compared exactly.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

/// Reads one condition; throws `std::invalid_argument` with the reason.
class ConditionParser {
public:
    explicit ConditionParser(std::string_view text) : _text(text) {}

    LobbyFilter::Condition Read() {
        LobbyFilter::Condition terms;
        do {
            // Tested before the next term is read, so exactly `kMaxTerms` terms still pass.
            if (terms.size() == LobbyFilter::kMaxTerms) {
                throw std::invalid_argument("too many terms in one condition");
            }
            terms.push_back(ReadTerm());
        } while (TakeWord("AND"));
        SkipSpace();
        if (_at != _text.size()) {
            throw std::invalid_argument("unexpected text at \"" + std::string(_text.substr(_at, 16)) + "\"");
        }
        return terms;
    }

private:
    LobbyFilter::Term ReadTerm() {
        LobbyFilter::Term term;
        term.property = ReadName();
        SkipSpace();
        if (_at < _text.size() && _text[_at] == '=') {
            ++_at;
            // Equality is stored as a range of one number, so `Holds` needs no second case.
            term.low = term.high = ReadInteger();
        } else if (TakeWord("BETWEEN")) {
            term.low = ReadInteger();
            if (!TakeWord("AND")) {
                throw std::invalid_argument("BETWEEN needs AND");
            }
            term.high = ReadInteger();
        } else {
            throw std::invalid_argument("expected = or BETWEEN after " + term.property);
        }
        return term;
    }

    void SkipSpace() {
        while (_at < _text.size() && (_text[_at] == ' ' || _text[_at] == '\t')) {
            ++_at;
        }
    }

    // Moves past blanks but not past the word, so a caller that does not want the word can try
    // something else at the same place.
    std::string_view PeekWord() {
        SkipSpace();
        std::size_t end = _at;
        while (end < _text.size() && IsNamePart(_text[end])) {
            ++end;
        }
        return _text.substr(_at, end - _at);
    }

    // Compares the whole word, so "ANDY" is not taken for AND.
    bool TakeWord(std::string_view keyword) {
        const std::string_view word = PeekWord();
        if (!SameWord(word, keyword)) {
            return false;
        }
        _at += word.size();
        return true;
    }

    std::string ReadName() {
        const std::string_view word = PeekWord();
        // `PeekWord` also returns words that begin with a digit, hence the test of the first
        // character. Keywords are refused so that a missing name, as in "a = 1 AND AND b = 2", is
        // reported and not read as a property.
        if (word.empty() || !IsNameStart(word[0]) || word.size() > kMaxPropertyKeyBytes || SameWord(word, "AND") ||
            SameWord(word, "BETWEEN")) {
            throw std::invalid_argument("expected a property name");
        }
        _at += word.size();
        return std::string(word);
    }

    int32_t ReadInteger() {
        SkipSpace();
        int32_t value = 0;
        const char* begin = _text.data() + _at;
        const char* end = _text.data() + _text.size();
        const auto [next, error] = std::from_chars(begin, end, value);
        // `from_chars` stops at the first character that does not fit, so "5x" would pass as 5
        // without the second test. Numbers beyond 32 bits come back as an error and are refused
        // too.
        if (error != std::errc{} || (next < end && IsNamePart(*next))) {
            throw std::invalid_argument("expected an integer");
        }
        _at += static_cast<std::size_t>(next - begin);
        return value;
    }

    std::string_view _text;
    std::size_t _at = 0;
};

}  // namespace

std::optional<LobbyFilter> LobbyFilter::Parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxFilterBytes) {
        if (error) {
            *error = "filter too long";
        }
        return std::nullopt;
    }
    LobbyFilter filter;
    try {
        std::size_t start = 0;
        while (true) {
            // Without another semicolon `find` gives `npos`, which `min` turns into the end of the
            // text. An empty piece still goes to the parser and fails for want of a name, so
            // neither an empty filter nor "a=1;" is accepted.
            const std::size_t end = std::min(text.find(';', start), text.size());
            if (filter._conditions.size() == kMaxConditions) {
                throw std::invalid_argument("too many conditions");
            }
            filter._conditions.push_back(ConditionParser(text.substr(start, end - start)).Read());
            if (end == text.size()) {
                break;
            }
            start = end + 1;
        }
    } catch (const std::invalid_argument& failure) {
        if (error) {
            *error = failure.what();
        }
        return std::nullopt;
    }
    return filter;
}

bool LobbyFilter::Satisfies(const Condition& condition, const Properties& properties) {
    return std::ranges::all_of(condition, [&](const Term& term) { return Holds(term, properties); });
}

// Also requires each property to be named in `shown`: a term on an unlisted property fails even
// when the room has a matching value.
bool LobbyFilter::Satisfies(const Condition& condition, const Properties& properties,
                            const std::vector<std::string>& shown) {
    return std::ranges::all_of(condition, [&](const Term& term) {
        return std::ranges::find(shown, term.property) != shown.end() && Holds(term, properties);
    });
}

// A missing property or a text value leaves `number` null and fails the term; both ends of the
// range count as inside.
bool LobbyFilter::Holds(const Term& term, const Properties& properties) {
    const PropertyValue* value = FindProperty(properties, term.property);
    const int32_t* number = value ? std::get_if<int32_t>(value) : nullptr;
    return number && *number >= term.low && *number <= term.high;
}

}  // namespace zentrox::services::relay
