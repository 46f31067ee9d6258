#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace zentrox {

/// More than any file of the game or its player holds.
constexpr uintmax_t kLargestReadFile = uintmax_t{1} << 30;

/// Empty when the file cannot be read. A file of more than `largest` bytes is not read, and the log names it.
std::optional<std::string> ReadFile(const std::filesystem::path& path, uintmax_t largest = kLargestReadFile);

/// Replaces a file so that, whenever the program or the machine stops, it holds either all of the old bytes or all of
/// the new. Returns what went wrong, if anything; the old file is then untouched. Each write has a temporary file of
/// its own beside the file.
[[nodiscard]] std::error_code WriteFileSafely(const std::filesystem::path& path, std::string_view bytes);

/// A file that `WriteFileSafely` writes before it takes the file's name, "NAME.EXT.PID-COUNT.tmp". One that outlives
/// its write was left by a program that stopped.
bool IsTemporaryFile(const std::filesystem::path& path);

}  // namespace zentrox
