#pragma once

#include <cstdint>

/// The ranges of the variable-length integer that the message writer and reader share.
namespace zentrox::packed_integer {

inline constexpr std::uint64_t kMaxOneByte = 240;
inline constexpr std::uint64_t kMaxTwoBytes = 2287;
inline constexpr std::uint64_t kMaxThreeBytes = 67823;

inline constexpr std::uint8_t kFirstTwoByteTag = 241;
inline constexpr std::uint8_t kThreeByteTag = 249;

/// Larger values follow their tag as plain little-endian bytes, this many less than the tag.
inline constexpr int kPlainTagOffset = 247;
inline constexpr int kMinPlainSize = 3;

}  // namespace zentrox::packed_integer
