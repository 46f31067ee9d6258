#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/protocol/relay_protocol.h"

namespace zentrox::services::relay {

/// A filter of the SQL-filtered lobby: conditions chained with ";", tried in order. A condition is terms joined with
/// AND, and a term is `NAME = INTEGER` or `NAME BETWEEN INTEGER AND INTEGER` (both ends included). Keywords are read
/// without case. Nothing else is taken: the text is never handed to a database.
class LobbyFilter {
public:
    static constexpr std::size_t kMaxConditions = 16;
    static constexpr std::size_t kMaxTerms = 8;  ///< in one condition

    struct Term {
        std::string property;
        int32_t low = 0;
        int32_t high = 0;  ///< equal to `low` for `=`
    };
    using Condition = std::vector<Term>;

    /// None, with `error` set, when the text breaks the grammar or a cap.
    static std::optional<LobbyFilter> Parse(std::string_view text, std::string* error = nullptr);

    const std::vector<Condition>& conditions() const { return _conditions; }

    /// Whether a room's lobby properties satisfy a condition. A property that is missing or not an integer fails it.
    static bool Satisfies(const Condition& condition, const Properties& properties);
    /// The same of a room's own properties, of which only those named in `shown`, its lobby properties, count: read
    /// where they are, as a search tries every room for every condition.
    static bool Satisfies(const Condition& condition, const Properties& properties,
                          const std::vector<std::string>& shown);

private:
    static bool Holds(const Term& term, const Properties& properties);

    std::vector<Condition> _conditions;
};

}  // namespace zentrox::services::relay
