#pragma once

#include <vector>

#include "creatures/creature_type.h"
#include "engine/core/ref.h"
#include "net/message_types.h"
#include "net/records/action_flags.h"
#include "net/records/compact_vectors.h"
#include "net/records/network_record.h"

namespace zentrox {

/// The poses of both fighters' arms.
struct ArmBodyRecord {
    Vector3 GetMypos(bool right) const { return right ? armRightBody : armLeftBody; }
    Vector3 GetEnemyPos(bool right) const { return right ? enemyArmRightBody : enemyArmLeftBody; }
    Quaternion GetMyRot(bool right) const { return right ? armRightBodyRot : armLeftBodyRot; }
    Quaternion GetEnemyRot(bool right) const { return right ? enemyArmRightBodyRot : enemyArmLeftBodyRot; }

    void Write(MessageWriter& writer) const;
    void Read(MessageReader& reader);

    Vector3 armLeftBody;
    Vector3 armRightBody;
    Vector3 enemyArmLeftBody;
    Vector3 enemyArmRightBody;
    Quaternion armLeftBodyRot;
    Quaternion armRightBodyRot;
    Quaternion enemyArmLeftBodyRot;
    Quaternion enemyArmRightBodyRot;
};

/// Who fought in a recorded duel, and how the records that follow are laid out.
struct ActionRecordHeader {
    /// Version 1 added the opponent's leg cycles, version 2 the own acceleration and torque.
    static constexpr std::uint16_t VERSION = 2;

    /// Index 0 is the recorded creature, any other its opponent.
    eCreatureType GetCreatureType(int index) const;

    /// A header without a version is written as the current one.
    std::uint16_t writtenVersion() const { return version == 0 ? VERSION : version; }

    void Write(MessageWriter& writer) const;
    void Read(MessageReader& reader);

    std::uint16_t version = 0;
    float deltaTime = 0;  ///< seconds between two records
    std::int32_t length = 0;
    std::uint8_t myCreature = 0;
    std::uint8_t enemyCreature = 0;
    std::uint8_t myWeaponL = 0;
    std::uint8_t myWeaponR = 0;
    std::uint8_t enemyWeaponL = 0;
    std::uint8_t enemyWeaponR = 0;
    ArmBodyRecord armBody;  ///< at the start
};

/// One moment of a duel: what the recorded creature did, and packed small, what it saw of its opponent.
struct ActionRecord {
    /// Blends what concerns the opponent; the damages are those of `from`.
    static ActionRecord Lerp(const ActionRecord& from, const ActionRecord& to, float t);

    /// 1 when the opponent stands and faces as in `current`, falling towards 0 with distance and turn.
    float Match(const ActionRecord& current) const;

    /// Either creature may be missing.
    void Apply(Ref<CreatureBody> target, Ref<CreatureBody> own) const;

    Vector3 GetArm(int index) const { return basicRecord.GetArm(index); }
    Vector3 GetEnemyArm(bool right) const { return (right ? enemyArmRight : enemyArmLeft).vector3(); }
    bool HasFlag(ActionFlags flag) const { return zentrox::HasFlag(flags, flag); }

    /// 1 for a closed claw, else 0. Side 0 is the left and side 1 the right.
    float ClawRatio(int side) const;
    float EnemyClawRatio(int side) const;

    void Write(MessageWriter& writer, std::uint16_t version) const;
    void Read(MessageReader& reader, std::uint16_t version);

    NetworkRecord basicRecord;
    ActionFlags flags = ActionFlags::None;  ///< not stored
    std::uint8_t enemyDamage = 0;
    std::uint8_t myDamage = 0;
    UnitVector enemyArmLeft;
    UnitVector enemyArmRight;
    Quaternion enemyRelativeRot;
    Vector3 enemyRelativePos;
    float _enemyLeftLegCycle = 0;
    float _enemyRightLegCycle = 0;
    Vector3 myVelocity;     ///< not stored
    Vector3 enemyVelocity;  ///< not stored
    UnitVector myAccel;
    UnitVector myTorque;
    ArmBodyRecord armBody;  ///< not stored
};

/// A recorded duel.
struct RecordSet {
    /// Both throw a MessageError, and then leave the set as it was.
    void Read(MessageReader& reader);
    void Read(ByteView bytes);

    /// Writes no more records than the header counts.
    Bytes Write() const;

    /// How like `current` the duel's first moment is; 0 for an empty set.
    float Match(const ActionRecord& current) const;

    ActionRecordHeader header;
    std::vector<ActionRecord> _records;
};

}  // namespace zentrox
