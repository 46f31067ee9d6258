#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentrox {

/// Reads the character at `position` and moves past it. A malformed byte reads as U+FFFD.
char32_t ReadUtf8(std::string_view text, std::size_t& position);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

}  // namespace zentrox
