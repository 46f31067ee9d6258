/*
 * Decodes message fields from a view of bytes that shrinks from the front as they are read. Every
 * read ends in ReadBytes, the one place that checks the remaining size and moves on. The typed
 * readers build on it and add their own checks on the value. A failed value check leaves the
 * reader past the bytes it refused.
 */
#include "net/message_reader.h"

#include <bit>
#include <cmath>

#include "net/message_framing.h"
#include "net/packed_integer.h"

namespace zentrox {

namespace {

constexpr float kMaxBoundedValue = 1e6f;
constexpr float kRotationLengthTolerance = 0.01f;

}  // namespace

ByteView MessageReader::ReadBytes(std::uint64_t count) {
    // Checked before the view moves, so a read that is cut short consumes nothing. The result
    // points into the caller's buffer and is valid only as long as that is.
    if (count > _rest.size()) {
        throw MessageError("the data is cut short");
    }
    const ByteView bytes = _rest.first(count);
    _rest = _rest.subspan(count);
    return bytes;
}

std::uint64_t MessageReader::ReadLittleEndian(int size) {
    std::uint64_t value = 0;
    int shift = 0;
    for (const std::uint8_t byte : ReadBytes(static_cast<std::uint64_t>(size))) {
        // The lowest byte comes first: 0x34, 0x12 gives 0x1234.
        value |= std::uint64_t{byte} << shift;
        shift += 8;
    }
    return value;
}

float MessageReader::ReadFloat() {
    const auto value = std::bit_cast<float>(ReadUInt32());
    if (!std::isfinite(value)) {
        throw MessageError("a number is not finite");
    }
    return value;
}

// Braces guarantee that the reads run from left to right; as plain function arguments they could
// run in any order and swap components.
Vector3 MessageReader::ReadVector3() { return {ReadFloat(), ReadFloat(), ReadFloat()}; }

Quaternion MessageReader::ReadQuaternion() { return {ReadFloat(), ReadFloat(), ReadFloat(), ReadFloat()}; }

float MessageReader::ReadBoundedFloat() {
    const float value = ReadFloat();
    if (std::abs(value) > kMaxBoundedValue) {
        throw MessageError("a number is too large");
    }
    return value;
}

Vector3 MessageReader::ReadBoundedVector3() { return {ReadBoundedFloat(), ReadBoundedFloat(), ReadBoundedFloat()}; }

Quaternion MessageReader::ReadRotation() {
    const Quaternion rotation = ReadQuaternion();
    // Compares the squared length, so lengths from about 0.995 to 1.005 pass. The value is
    // returned as read, not normalized.
    if (std::abs(Dot(rotation, rotation) - 1) > kRotationLengthTolerance) {
        throw MessageError("a quaternion is no rotation");
    }
    return rotation;
}

int MessageReader::ReadIndex(std::size_t count) {
    const std::uint8_t index = ReadByte();
    // A count of 0 refuses every value.
    if (index >= count) {
        throw MessageError("the value " + std::to_string(index) + " is not below " + std::to_string(count));
    }
    return index;
}

std::string MessageReader::ReadString() {
    // The size is sent plus one, so that 0 can mean absent: "abc" arrives as 4, an empty text as
    // 1.
    const std::size_t sizePlusOne = ReadUInt16();
    if (sizePlusOne == 0) {
        return {};
    }
    if (sizePlusOne - 1 >= kMaxStringLength) {
        throw MessageError("the text is too long for a message");
    }
    const ByteView bytes = ReadBytes(sizePlusOne - 1);
    return {bytes.begin(), bytes.end()};
}

std::uint64_t MessageReader::ReadPacked() {
    using namespace packed_integer;

    // The first byte either is the value or tells how many bytes follow. The two- and three-byte
    // forms count on from the limits of the shorter ones and put the high byte first, unlike the
    // plain form at the end.
    const std::uint64_t tag = ReadByte();
    if (tag <= kMaxOneByte) {
        return tag;
    }
    if (tag < kThreeByteTag) {
        return kMaxOneByte + ((tag - kFirstTwoByteTag) << 8) + ReadByte();
    }
    if (tag == kThreeByteTag) {
        // Read in a statement of its own, because the operands of `+` may be evaluated in either
        // order.
        const std::uint64_t high = ReadByte();
        return kMaxTwoBytes + 1 + (high << 8) + ReadByte();
    }
    return ReadLittleEndian(static_cast<int>(tag) - kPlainTagOffset);
}

ByteView MessageReader::ReadBytesAndSize() {
    const std::uint64_t sizePlusOne = ReadPacked();
    // The test for 0 comes first, as 0 minus 1 would wrap to a huge count.
    return sizePlusOne == 0 ? ByteView{} : ReadBytes(sizePlusOne - 1);
}

// The base is set up before the members, so reading the id here moves it past the header. A frame
// shorter than four bytes throws from the constructor.
NetworkMessage::NetworkMessage(ByteView frame, int sender)
    : MessageReader(frame), _msgType(MirrorExtension::ReadMessage(*this)), _sender(sender) {}

}  // namespace zentrox
