#pragma once

#include <cstdint>

#include "engine/core/math/quaternion.h"

namespace zentrox {

class MessageReader;
class MessageWriter;

/// Three ratios from 0 to 1, a byte each.
struct UnitVector {
    /// Clamps each component and rounds it down.
    void SetUnitVector(Vector3 ratios);
    Vector3 vector3() const;

    static UnitVector Lerp(UnitVector from, UnitVector to, float t);

    bool operator==(const UnitVector&) const = default;

    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t z = 0;
};

/// A direction whose components lie between 0 and 1, a byte each. Others wrap round.
struct Vector3Direction {
    static constexpr float k_byte2Flt = 1.0f / 255;

    void Set(Vector3 direction);
    Vector3 direction() const;

    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t z = 0;
};

/// The small forms in which recordings store vectors and rotations.
namespace VectorExtension {

void Write(MessageWriter& writer, UnitVector vector);
UnitVector ReadUnitVector(MessageReader& reader);

/// Three 16-bit whole degrees, cut towards zero.
void WriteAngles(MessageWriter& writer, Vector3 eulerAngles);
Quaternion ReadAngles(MessageReader& reader);

}  // namespace VectorExtension

}  // namespace zentrox
