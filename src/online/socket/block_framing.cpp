/*
 * Turns a block into a length prefix followed by its bytes, and cuts such a stream back into
 * blocks. FrameBlock and ReadPrefix must agree on the prefix: a block of 300 bytes starts with 2C
 * 01 00 00, read back as 44 + (1 << 8) = 300. BlockAssembler keeps an unfinished tail in
 * _receivedBytes until a later Append completes it.
 */
#include "online/socket/block_framing.h"

namespace zentrox {

namespace {

constexpr std::size_t kPrefixSize = 4;

std::size_t ReadPrefix(std::span<const std::uint8_t> bytes) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < kPrefixSize; ++i) {
        // Widened before the shift: as an int, a last byte of 0x80 or more would turn negative and
        // fill the upper bits of the result.
        length |= std::size_t{bytes[i]} << (8 * i);
    }
    return length;
}

}  // namespace

std::vector<std::uint8_t> FrameBlock(std::span<const std::uint8_t> block) {
    std::vector<std::uint8_t> framed;
    framed.reserve(kPrefixSize + block.size());
    for (std::size_t i = 0; i < kPrefixSize; ++i) {
        framed.push_back(static_cast<std::uint8_t>(block.size() >> (8 * i)));
    }
    framed.insert(framed.end(), block.begin(), block.end());
    return framed;
}

bool BlockAssembler::Append(std::span<const std::uint8_t> bytes, std::size_t maxLength, const BlockHandler& onBlock) {
    _receivedBytes.insert(_receivedBytes.end(), bytes.begin(), bytes.end());

    std::span<const std::uint8_t> rest = _receivedBytes;
    while (rest.size() >= kPrefixSize) {
        const std::size_t length = ReadPrefix(rest);
        // Checked before waiting for the body, so a huge claim is refused from its prefix alone.
        // Blocks already handed on stay in the buffer here, so a further Append would hand them on
        // again.
        if (length > maxLength) {
            return false;
        }
        // A block of 300 bytes needs 304 in the buffer; with 303 it waits for the next call.
        if (rest.size() < kPrefixSize + length) {
            break;
        }
        onBlock(rest.subspan(kPrefixSize, length));
        rest = rest.subspan(kPrefixSize + length);
    }

    // Erased only after the loop, because `rest` and the blocks given to the handler point into
    // this vector.
    _receivedBytes.erase(_receivedBytes.begin(), _receivedBytes.end() - std::ssize(rest));
    return true;
}

}  // namespace zentrox
