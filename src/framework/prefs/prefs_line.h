#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/math/vector.h"

namespace zentrox {

// The text form of a preference table: "key : value : type", with " ; " between the entries.

using PrefsValue = std::variant<std::string, int32_t, uint64_t, bool, float, Vector2, Vector3>;
using PrefsEntries = std::map<std::string, PrefsValue, std::less<>>;

/// What could be read of a line.
struct ParsedPrefsLine {
    PrefsEntries entries;
    std::string error;         ///< why the reading stopped; empty when it reached the end
    bool skippedText = false;  ///< some of the line was no entry
};

std::string FormatPrefsValue(const PrefsValue& value);
std::string FormatPrefsLine(const PrefsEntries& entries);

/// Throws a `DataError` for an unknown type, or a text that is not of the type.
PrefsValue GetTypeValue(std::string_view typeName, std::string_view text);
ParsedPrefsLine ParsePrefsLine(std::string_view line);

}  // namespace zentrox
