/*
 * Stores recorded fight moments as bytes, reads them back, blends two of them, scores how well one
 * fits the present situation and applies one to the creatures. The format has no field names or
 * sizes, so each Read must mirror its Write in order and type. The version in the header decides
 * which optional fields the records hold, and its length says how many records follow.
 */
#include "net/records/action_record.h"

#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

namespace {

// Each constant is the first version that holds its group of fields: version 0 has neither, 1 has
// the leg cycles, 2 has the forces as well.
constexpr std::uint16_t kVersionWithLegCycles = 1;
constexpr std::uint16_t kVersionWithForces = 2;

float ClawRatioOf(const ActionRecord& record, int side, ActionFlags left, ActionFlags right) {
    // A claw is either fully closed or open, so the ratio is 1 or 0. A side other than 0 and 1
    // gives 0.
    return (side == 0 && record.HasFlag(left)) || (side == 1 && record.HasFlag(right)) ? 1 : 0;
}

}  // namespace

void ArmBodyRecord::Write(MessageWriter& writer) const {
    for (const Vector3 position : {armLeftBody, armRightBody, enemyArmLeftBody, enemyArmRightBody}) {
        writer.WriteVector3(position);
    }
    for (const Quaternion rotation : {armLeftBodyRot, armRightBodyRot, enemyArmLeftBodyRot, enemyArmRightBodyRot}) {
        writer.WriteQuaternion(rotation);
    }
}

void ArmBodyRecord::Read(MessageReader& reader) {
    for (Vector3* position : {&armLeftBody, &armRightBody, &enemyArmLeftBody, &enemyArmRightBody}) {
        *position = reader.ReadVector3();
    }
    for (Quaternion* rotation : {&armLeftBodyRot, &armRightBodyRot, &enemyArmLeftBodyRot, &enemyArmRightBodyRot}) {
        *rotation = reader.ReadQuaternion();
    }
}

eCreatureType ActionRecordHeader::GetCreatureType(int index) const {
    return static_cast<eCreatureType>(index == 0 ? myCreature : enemyCreature);
}

void ActionRecordHeader::Write(MessageWriter& writer) const {
    // RecordSet::Write passes this same number to the records; if the two differed, a reader would
    // look for the wrong optional fields.
    writer.WriteUInt16(writtenVersion());
    writer.WriteFloat(deltaTime);
    writer.WriteInt32(length);
    for (const std::uint8_t type : {myCreature, enemyCreature, myWeaponL, myWeaponR, enemyWeaponL, enemyWeaponR}) {
        writer.WriteByte(type);
    }
    armBody.Write(writer);
}

void ActionRecordHeader::Read(MessageReader& reader) {
    version = reader.ReadUInt16();
    deltaTime = reader.ReadFloat();
    length = reader.ReadInt32();
    // Checked before the rest is read, since a newer version may have another layout. A length of
    // 0 is valid and gives an empty set.
    if (version > VERSION || length < 0) {
        throw MessageError("this is no record set that the game knows");
    }

    for (std::uint8_t* type : {&myCreature, &enemyCreature}) {
        *type = static_cast<std::uint8_t>(reader.ReadEnum<eCreatureType>());
    }
    for (std::uint8_t* type : {&myWeaponL, &myWeaponR, &enemyWeaponL, &enemyWeaponR}) {
        *type = reader.ReadByte();
    }
    armBody.Read(reader);
    Log::Info("Read Header : version:{0} length:{1} creature:{2} vs {3}", version, length, GetCreatureType(0),
              GetCreatureType(1));
}

ActionRecord ActionRecord::Lerp(const ActionRecord& from, const ActionRecord& to, float t) {
    using zentrox::Lerp;
    // Damage is taken from the earlier record, not blended. Members that are not listed, such as
    // `basicRecord`, `myAccel` and `myTorque`, come out with their defaults.
    return {
        .enemyDamage = from.enemyDamage,
        .myDamage = from.myDamage,
        .enemyArmLeft = UnitVector::Lerp(from.enemyArmLeft, to.enemyArmLeft, t),
        .enemyArmRight = UnitVector::Lerp(from.enemyArmRight, to.enemyArmRight, t),
        .enemyRelativeRot = Slerp(from.enemyRelativeRot, to.enemyRelativeRot, t),
        .enemyRelativePos = Lerp(from.enemyRelativePos, to.enemyRelativePos, t),
        ._enemyLeftLegCycle = Lerp(from._enemyLeftLegCycle, to._enemyLeftLegCycle, t),
        ._enemyRightLegCycle = Lerp(from._enemyRightLegCycle, to._enemyRightLegCycle, t),
    };
}

float ActionRecord::Match(const ActionRecord& current) const {
    // Adding 1 avoids a division by zero and makes 1 the best value, at equal positions. At a
    // distance of 2 it is 1 / (4 + 1) = 0.2.
    const float nearness = 1 / ((enemyRelativePos - current.enemyRelativePos).sqrMagnitude() + 1);
    // The z part is the cosine of the angle by which the two rotations turn forward apart, so a
    // roll about that axis does not count.
    const Vector3 facing = enemyRelativeRot * current.enemyRelativeRot.inverse() * Vector3::forward;
    // Maps the cosine from -1..1 to 0..1. At a distance of 2, equal facing scores 0.2, a right
    // angle 0.1, and opposite facing 0 however near the positions are.
    return nearness * (1 + facing.z) / 2;
}

void ActionRecord::Apply(Ref<CreatureBody> target, Ref<CreatureBody> own) const {
    // Without `own` nothing is applied, not even the legs of `target`. A missing target, or one
    // without legs, only skips the leg cycles.
    if (!own) {
        return;
    }
    basicRecord.Apply(*own);
    if (const Ref<LegController> legs = target ? target->legController() : nullptr) {
        legs->SetLegCycle(0, _enemyLeftLegCycle);
        legs->SetLegCycle(1, _enemyRightLegCycle);
    }
}

float ActionRecord::ClawRatio(int side) const {
    return ClawRatioOf(*this, side, ActionFlags::LeftCraw, ActionFlags::RightCraw);
}

float ActionRecord::EnemyClawRatio(int side) const {
    return ClawRatioOf(*this, side, ActionFlags::EnemyLeftCraw, ActionFlags::EnemyRightCraw);
}

void ActionRecord::Write(MessageWriter& writer, std::uint16_t version) const {
    basicRecord.Write(writer);
    VectorExtension::Write(writer, enemyArmLeft);
    VectorExtension::Write(writer, enemyArmRight);
    VectorExtension::WriteAngles(writer, enemyRelativeRot.eulerAngles());
    writer.WriteVector3(enemyRelativePos);
    if (version >= kVersionWithLegCycles) {
        writer.WriteFloat(_enemyLeftLegCycle);
        writer.WriteFloat(_enemyRightLegCycle);
    }
    if (version >= kVersionWithForces) {
        VectorExtension::Write(writer, myAccel);
        VectorExtension::Write(writer, myTorque);
    }
    // The damage bytes come after the optional fields, so their position depends on the version.
    writer.WriteByte(myDamage);
    writer.WriteByte(enemyDamage);
}

void ActionRecord::Read(MessageReader& reader, std::uint16_t version) {
    basicRecord.Read(reader);
    enemyArmLeft = VectorExtension::ReadUnitVector(reader);
    enemyArmRight = VectorExtension::ReadUnitVector(reader);
    enemyRelativeRot = VectorExtension::ReadAngles(reader);
    enemyRelativePos = reader.ReadVector3();
    // Fields that the version lacks keep the value they had. A version 1 record goes from the leg
    // cycles directly to the damage bytes.
    if (version >= kVersionWithLegCycles) {
        _enemyLeftLegCycle = reader.ReadBoundedFloat();
        _enemyRightLegCycle = reader.ReadBoundedFloat();
    }
    if (version >= kVersionWithForces) {
        myAccel = VectorExtension::ReadUnitVector(reader);
        myTorque = VectorExtension::ReadUnitVector(reader);
    }
    myDamage = reader.ReadByte();
    enemyDamage = reader.ReadByte();
}

void RecordSet::Read(MessageReader& reader) {
    // The list grows as records are read, so a false length runs out of bytes long before it runs out of memory.
    RecordSet set;
    // Everything is read into a local set, so an exception halfway leaves this object's previous
    // records as they were.
    set.header.Read(reader);
    while (std::ssize(set._records) < set.header.length) {
        set._records.emplace_back().Read(reader, set.header.version);
    }
    *this = std::move(set);
}

void RecordSet::Read(ByteView bytes) {
    MessageReader reader(bytes);
    Read(reader);
}

Bytes RecordSet::Write() const {
    MessageWriter writer;
    header.Write(writer);
    // Records beyond the header's length are left out: with five records and a length of 3, the
    // first three are written.
    for (int i = 0; i < header.length && i < std::ssize(_records); ++i) {
        _records[i].Write(writer, header.writtenVersion());
    }
    return writer.bytes();
}

float RecordSet::Match(const ActionRecord& current) const {
    // Only the opening record is compared, because that is where a replay of the set would begin.
    // An empty set scores 0, the lowest value a match can have.
    return _records.empty() ? 0 : _records.front().Match(current);
}

}  // namespace zentrox
