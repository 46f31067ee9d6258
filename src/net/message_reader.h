#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/callback.h"
#include "engine/core/enum.h"
#include "engine/core/math/quaternion.h"
#include "net/message_types.h"

namespace zentrox {

/// Reads what a MessageWriter wrote, and trusts none of it: whatever is cut short, out of range or not a finite
/// number throws a MessageError, which costs only that message. Read every field before changing anything.
/// A reader does not own its bytes; a copy reads on from the same place without moving the original.
class MessageReader {
public:
    MessageReader() = default;
    explicit MessageReader(ByteView bytes) : _rest(bytes) {}

    std::uint8_t ReadByte() { return static_cast<std::uint8_t>(ReadLittleEndian(1)); }
    bool ReadBool() { return ReadByte() == 1; }
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }
    std::uint16_t ReadUInt16() { return static_cast<std::uint16_t>(ReadLittleEndian(2)); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadLittleEndian(4)); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadUInt64()); }
    std::uint64_t ReadUInt64() { return ReadLittleEndian(8); }
    float ReadFloat();
    Vector3 ReadVector3();
    Quaternion ReadQuaternion();

    /// For places, speeds and forces: also refuses what is so large that the simulation would overflow on it.
    float ReadBoundedFloat();
    Vector3 ReadBoundedVector3();

    /// A quaternion that must be of unit length, but for rounding.
    Quaternion ReadRotation();

    /// Reads a byte that must be below `count`, such as a hand (2) or a position in a list.
    int ReadIndex(std::size_t count);

    /// Reads a byte that must be one of the values from 0 to `last`.
    template <class Enum>
        requires std::is_enum_v<Enum>
    Enum ReadEnum(Enum last) {
        return static_cast<Enum>(ReadIndex(static_cast<std::size_t>(last) + 1));
    }

    /// Reads a byte that must be a value that the enumeration declares.
    template <NamedEnum Enum>
    Enum ReadEnum() {
        const std::uint8_t number = ReadByte();
        if (const std::optional<Enum> value = EnumFromInt<Enum>(number)) {
            return *value;
        }
        throw MessageError("the value " + std::to_string(number) + " has no meaning");
    }

    /// An absent text reads as an empty one.
    std::string ReadString();
    std::uint64_t ReadPacked();
    ByteView ReadBytes(std::uint64_t count);

    /// An absent array reads as an empty one.
    ByteView ReadBytesAndSize();

    std::size_t remaining() const { return _rest.size(); }
    bool atEnd() const { return _rest.empty(); }

private:
    std::uint64_t ReadLittleEndian(int size);

    ByteView _rest;
};

/// A received frame, positioned after its header. A handler that needs only the payload may take a MessageReader.
class NetworkMessage : public MessageReader {
public:
    NetworkMessage(ByteView frame, int sender);

    std::int16_t msgType() const { return _msgType; }

    /// The client index that the transport names as the source. What the host relays comes from the host.
    int sender() const { return _sender; }

private:
    std::int16_t _msgType;
    int _sender;
};

using MessageHandler = Callback<NetworkMessage&>;

}  // namespace zentrox
