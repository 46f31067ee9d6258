#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace zentrox {

/// Empty when the file cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// Replaces a file so that, whenever the program or the machine stops, it holds either all of the old bytes or all of
/// the new. Returns what went wrong, if anything; the old file is then untouched.
[[nodiscard]] std::error_code WriteFileSafely(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zentrox
