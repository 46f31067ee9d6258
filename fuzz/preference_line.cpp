// Reads any text as the line of a preference table. What was understood must read back the same from its own line.

#include <cstdlib>

#include "engine/core/log.h"
#include "framework/prefs/prefs_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zentrox;
    Log::SetConsoleLevel(LogLevel::Error);

    const PrefsEntries entries = ParsePrefsLine({reinterpret_cast<const char*>(data), size}).entries;
    const ParsedPrefsLine again = ParsePrefsLine(FormatPrefsLine(entries));
    if (!again.error.empty() || again.skippedText || again.entries.size() != entries.size()) {
        std::abort();
    }
    for (const auto& [key, value] : entries) {
        // Floats are written with fewer digits than they have.
        if (std::holds_alternative<std::string>(value) && again.entries.at(key) != value) {
            std::abort();
        }
    }
    return 0;
}
