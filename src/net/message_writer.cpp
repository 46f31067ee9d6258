/*
 * Appends numbers, floats, texts and byte runs to a growing buffer in their wire form. Appended
 * data passes through WriteLittleEndian or WriteBytes, which both test the discard flag, so a
 * discarding writer takes the same calls and stays empty.
 */
#include "net/message_writer.h"

#include <algorithm>
#include <bit>

#include "net/packed_integer.h"

namespace zentrox {

MessageWriter MessageWriter::Discarding() {
    MessageWriter writer;
    writer._discards = true;
    return writer;
}

// Emits the low `size` bytes, lowest first, and drops the rest: 0x1234 with size 2 gives 0x34,
// 0x12. WritePacked relies on that dropping.
void MessageWriter::WriteLittleEndian(std::uint64_t value, int size) {
    if (_discards) {
        return;
    }
    for (int i = 0; i < size; ++i) {
        _bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void MessageWriter::WriteBytes(ByteView bytes) {
    if (!_discards) {
        _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
    }
}

void MessageWriter::WriteFloat(float value) { WriteUInt32(std::bit_cast<std::uint32_t>(value)); }

void MessageWriter::WriteVector3(const Vector3& value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
}

void MessageWriter::WriteQuaternion(const Quaternion& value) {
    WriteFloat(value.x);
    WriteFloat(value.y);
    WriteFloat(value.z);
    WriteFloat(value.w);
}

void MessageWriter::WriteString(std::string_view text) {
    if (text.size() >= kMaxStringLength) {
        throw MessageError("the text is too long for a message");
    }
    // Size plus one always fits, 32767 + 1 being the largest; an empty text writes 1, and no
    // terminator follows.
    WriteUInt16(static_cast<std::uint16_t>(text.size() + 1));
    WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void MessageWriter::WritePacked(std::uint64_t value) {
    using namespace packed_integer;

    if (value <= kMaxOneByte) {
        WriteLittleEndian(value, 1);
    } else if (value <= kMaxTwoBytes) {
        const std::uint64_t excess = value - kMaxOneByte;
        // The tag carries the excess above its low byte, which comes next.
        WriteLittleEndian(kFirstTwoByteTag + (excess >> 8), 1);
        WriteLittleEndian(excess, 1);
    } else if (value <= kMaxThreeBytes) {
        const std::uint64_t excess = value - (kMaxTwoBytes + 1);
        WriteByte(kThreeByteTag);
        WriteLittleEndian(excess >> 8, 1);
        WriteLittleEndian(excess, 1);
    } else {
        // Rounds the bit width up to whole bytes: 25 bits give (25 + 7) / 8 = 4.
        const int size = std::max(kMinPlainSize, (static_cast<int>(std::bit_width(value)) + 7) / 8);
        WriteByte(static_cast<std::uint8_t>(kPlainTagOffset + size));
        WriteLittleEndian(value, size);
    }
}

void MessageWriter::WriteBytesAndSize(ByteView bytes) {
    WritePacked(bytes.size() + 1);
    WriteBytes(bytes);
}

void MessageWriter::OverwriteUInt16(std::size_t offset, std::uint16_t value) {
    // Both bytes must exist already, since at() throws std::out_of_range beyond the end.
    _bytes.at(offset) = static_cast<std::uint8_t>(value);
    _bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace zentrox
