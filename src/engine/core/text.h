#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace zentrox {

std::string_view Trim(std::string_view text);

/// Keeps empty pieces.
std::vector<std::string_view> Split(std::string_view text, char separator);

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

/// These read the whole text or nothing, whatever the locale.
std::optional<int64_t> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

/// A class's name as it is written in the source, for messages.
std::string TypeName(const std::type_info& type);

}  // namespace zentrox
