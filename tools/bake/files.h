#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zentrox::bake {

/// Throws `BakeError` when the file cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

/// Creates the folders on the way, and replaces the file in one step, so that a reader never sees half of it.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

/// The files below `folder`, relative to it and sorted. Hidden ones are left out.
std::vector<std::string> ListFiles(const std::filesystem::path& folder);

/// A text that changes when the file does. Empty for a missing file.
std::string FileStamp(const std::filesystem::path& file);

/// 32 hexadecimal digits that stand for `bytes`. Not proof against a forger.
std::string Fingerprint(std::string_view bytes);

}  // namespace zentrox::bake
