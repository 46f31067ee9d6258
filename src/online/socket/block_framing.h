#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace zentrox {

/// The longest block that a connection sends or accepts, in bytes.
inline constexpr std::size_t kMaxBlockLength = 64 * 1024;

/// Returns the block behind its length (32 bits, little-endian), ready for a byte stream.
std::vector<std::uint8_t> FrameBlock(std::span<const std::uint8_t> block);

/// Puts framed blocks back together, wherever the stream that carries them was cut.
class BlockAssembler {
public:
    using BlockHandler = std::function<void(std::span<const std::uint8_t> block)>;

    /// Takes the next bytes of the stream and hands on every block that they complete.
    /// Returns false when a block claims to be longer than `maxLength`; the stream is then unusable.
    [[nodiscard]] bool Append(std::span<const std::uint8_t> bytes, std::size_t maxLength, const BlockHandler& onBlock);

private:
    std::vector<std::uint8_t> _receivedBytes;
};

}  // namespace zentrox
