#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/math/quaternion.h"
#include "net/message_types.h"

namespace zentrox {

/// Builds the bytes of a message or a recording. Everything wider than a byte is little-endian.
class MessageWriter {
public:
    /// A writer that ignores what it is given, handed out when a message has nowhere to go.
    static MessageWriter Discarding();

    void WriteByte(std::uint8_t value) { WriteLittleEndian(value, 1); }
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteInt16(std::int16_t value) { WriteUInt16(static_cast<std::uint16_t>(value)); }
    void WriteUInt16(std::uint16_t value) { WriteLittleEndian(value, 2); }
    void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }
    void WriteUInt32(std::uint32_t value) { WriteLittleEndian(value, 4); }
    void WriteInt64(std::int64_t value) { WriteUInt64(static_cast<std::uint64_t>(value)); }
    void WriteUInt64(std::uint64_t value) { WriteLittleEndian(value, 8); }
    void WriteFloat(float value);
    void WriteVector3(const Vector3& value);
    void WriteQuaternion(const Quaternion& value);

    /// Writes the value as one byte.
    template <class Enum>
        requires std::is_enum_v<Enum>
    void WriteEnum(Enum value) {
        WriteByte(static_cast<std::uint8_t>(value));
    }

    /// Throws a MessageError for a text of `kMaxStringLength` bytes or more.
    void WriteString(std::string_view text);

    /// Takes from one to nine bytes, the fewer the smaller the value.
    void WritePacked(std::uint64_t value);
    void WriteBytes(ByteView bytes);
    void WriteBytesAndSize(ByteView bytes);

    /// Replaces two bytes that were already written.
    void OverwriteUInt16(std::size_t offset, std::uint16_t value);

    void Rewind() { _bytes.clear(); }
    std::size_t position() const { return _bytes.size(); }
    const Bytes& bytes() const { return _bytes; }
    bool discards() const { return _discards; }

private:
    void WriteLittleEndian(std::uint64_t value, int size);

    Bytes _bytes;
    bool _discards = false;
};

}  // namespace zentrox
