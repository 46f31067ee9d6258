#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zentrox::FileUtil {

// Whole text files in the folder that holds the saves. While another copy of the game is using the folder, nothing
// here changes a file.

/// More than a table of the game ever holds.
constexpr uintmax_t kLargestFile = 64 << 20;

std::filesystem::path PathOf(std::string_view name);

/// Replaces the file by the text and a line end. On failure it logs why, and the old file stays. For any thread.
bool Save(std::string_view text, std::string_view name);
/// Nothing when the file is missing, cannot be read or holds more than `kLargestFile` bytes.
std::optional<std::string> Load(std::string_view name);
/// True when a file was removed.
bool Delete(std::string_view name);

/// Copies a file that is about to be replaced although it was not understood, to "NAME.damaged" or, if that holds
/// something else, to "NAME.damaged2" and so on. A file that cannot be read is moved there. False when the copy could
/// not be made; true when there is no file.
bool KeepDamagedCopy(std::string_view name);

}  // namespace zentrox::FileUtil
