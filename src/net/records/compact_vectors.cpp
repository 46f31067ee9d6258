/*
 * Packs vectors into bytes and rotations into three 16-bit numbers, and unpacks them again.
 * Nothing in the stream marks a component, so writing and reading both go x, y, z.
 */
#include "net/records/compact_vectors.h"

#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

namespace {

constexpr float kByteMax = 255;

// Rounds down, so 0.5 becomes 127 and 255 takes a full 1. The caller keeps the ratio in range, as
// the cast does not clamp.
std::uint8_t RatioToByte(float ratio) { return static_cast<std::uint8_t>(FloorToInt(ratio * kByteMax)); }

// The clamp lets `t` leave 0 to 1 without wrapping the byte. The cast drops the fraction: from 10
// to 20 at 0.25 gives 12.5, stored as 12.
std::uint8_t LerpByte(float from, float to, float t) {
    return static_cast<std::uint8_t>(Clamp((1 - t) * from + t * to, 0, kByteMax));
}

Vector3 ToFloats(float x, float y, float z) { return {x, y, z}; }

}  // namespace

void UnitVector::SetUnitVector(Vector3 ratios) {
    *this = {RatioToByte(Clamp01(ratios.x)), RatioToByte(Clamp01(ratios.y)), RatioToByte(Clamp01(ratios.z))};
}

Vector3 UnitVector::vector3() const { return ToFloats(x, y, z) / kByteMax; }

UnitVector UnitVector::Lerp(UnitVector from, UnitVector to, float t) {
    return {LerpByte(from.x, to.x, t), LerpByte(from.y, to.y, t), LerpByte(from.z, to.z, t)};
}

void Vector3Direction::Set(Vector3 direction) {
    *this = {RatioToByte(direction.x), RatioToByte(direction.y), RatioToByte(direction.z)};
}

Vector3 Vector3Direction::direction() const { return ToFloats(x, y, z) * k_byte2Flt; }

void VectorExtension::Write(MessageWriter& writer, UnitVector vector) {
    writer.WriteByte(vector.x);
    writer.WriteByte(vector.y);
    writer.WriteByte(vector.z);
}

UnitVector VectorExtension::ReadUnitVector(MessageReader& reader) {
    // Braces evaluate from left to right, which keeps the reads in stream order; function
    // arguments would not promise that.
    return {reader.ReadByte(), reader.ReadByte(), reader.ReadByte()};
}

void VectorExtension::WriteAngles(MessageWriter& writer, Vector3 eulerAngles) {
    for (const float degrees : {eulerAngles.x, eulerAngles.y, eulerAngles.z}) {
        writer.WriteInt16(static_cast<std::int16_t>(RoundToInt(std::trunc(degrees))));
    }
}

Quaternion VectorExtension::ReadAngles(MessageReader& reader) {
    const auto readDegrees = [&reader] { return static_cast<float>(reader.ReadInt16()); };
    return Quaternion::Euler(Vector3{readDegrees(), readDegrees(), readDegrees()});
}

}  // namespace zentrox
