#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zentrox::bake {

/// The bytes of a PNG file. `rgba` holds four bytes a pixel, top row first.
std::string EncodePng(int width, int height, std::span<const uint8_t> rgba);

}  // namespace zentrox::bake
