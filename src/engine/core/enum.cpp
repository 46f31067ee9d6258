/*
 * Rebuilds an enum's names and values from its source text by C++'s own counting: a name without a
 * value gets the previous one plus 1, so `Left, Right, None = 255` yields 0, 1 and 255. The
 * entries keep views into that text.
 */
#include "engine/core/enum.h"

#include <algorithm>

#include "engine/core/text.h"

namespace zentrox {

EnumTable::EnumTable(std::string_view source) {
    int64_t next = 0;
    for (const std::string_view declaration : Split(source, ',')) {
        const size_t equals = declaration.find('=');
        const std::string_view name = Trim(declaration.substr(0, equals));
        // A trailing comma leaves an empty piece behind.
        if (name.empty()) {
            continue;
        }
        if (equals != std::string_view::npos) {
            next = Evaluate(declaration.substr(equals + 1));
        }
        _entries.push_back({name, next++});
    }
}

int64_t EnumTable::Evaluate(std::string_view expression) const {
    // `|` binds more loosely than `<<`, so it is split first: `1 << 2 | 1` becomes 4 | 1 = 5.
    if (const size_t bar = expression.find('|'); bar != std::string_view::npos) {
        return Evaluate(expression.substr(0, bar)) | Evaluate(expression.substr(bar + 1));
    }
    if (const size_t shift = expression.find("<<"); shift != std::string_view::npos) {
        return Evaluate(expression.substr(0, shift)) << Evaluate(expression.substr(shift + 2));
    }
    const std::optional<int64_t> named = ValueOf(Trim(expression));
    // Base 0 lets `stoll` read `0x10` as 16; it throws on a word that is neither a number nor an
    // earlier name.
    return named ? *named : std::stoll(std::string(expression), nullptr, 0);
}

std::optional<int64_t> EnumTable::ValueOf(std::string_view name) const {
    const auto found = std::ranges::find(_entries, name, &Entry::name);
    return found == _entries.end() ? std::nullopt : std::optional(found->value);
}

bool EnumTable::Contains(int64_t value) const {
    return std::ranges::find(_entries, value, &Entry::value) != _entries.end();
}

std::string EnumTable::NameOf(int64_t value) const {
    // Of several names for one value, the first declared wins.
    const auto found = std::ranges::find(_entries, value, &Entry::value);
    return found == _entries.end() ? std::to_string(value) : std::string(found->name);
}

}  // namespace zentrox
