#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zentrox {

inline constexpr int kVideoSide = 32;

/// A video file of square pictures `kVideoSide` wide, ten a second, grey, whose upper halves have these brightnesses
/// and whose lower halves are black.
std::string EncodeVideo(std::initializer_list<uint8_t> lumas);

}  // namespace zentrox
