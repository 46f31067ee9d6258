/*
 * Records a creature's state for sending, and drives a creature from the last two records
 * received. Deserialize shifts the newer record into the older place and notes its arrival time.
 * From the second record on, each step blends the pair by time, applies the result to the
 * creature, and then adds the forces and torques along with the pose correction.
 */
#include "net/records/record_player.h"

#include "creatures/arms/arm_controller.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/rigid_body.h"
#include "input/input_base.h"
#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

namespace {

/// The share of the walk and dash forces that the body controller applies to a creature of its own.
constexpr float kBodyForceShare = 0.4f;

/// The flags of the left arm, then of the right.
constexpr std::array kClawFlags{ActionFlags::LeftCraw, ActionFlags::RightCraw};
constexpr std::array kPunchInputFlags{ActionFlags::PunchingLeft, ActionFlags::PunchingRight};
constexpr std::array kTriggerFlags{ActionFlags::TriggerLeft, ActionFlags::TriggerRight};
constexpr std::array kPunchStateFlags{ActionFlags::PunchingRealL, ActionFlags::PunchingRealR};

// A missing arm counts as not punching.
bool IsPunching(Ref<PhysicsRotationSyncerArm> arm) { return arm && arm->isPunching(); }

}  // namespace

void RecordSyncer::OnCreate() {
    _rigidBody = GetComponent<RigidBody>();
    _body = GetComponent<CreatureBody>();
    _bodyController = GetComponent<BodyController>();
}

// The base class must look up the components first. Init gives the current record resting arms
// before anything has been received.
void RecordPlayer::OnCreate() {
    RecordSyncer::OnCreate();
    _currentRecord.Init();

    const BattleParam& param = *BattleParam::Instance();
    _syncer = TransformSyncer(param.recordSyncerPositionPDI(), eAxisFlag::All, eAxisFlag::All, false);
    _syncer.rotationPDI = param.recordSyncerRotationPDI();
    _syncer.syncOnKinematic = false;
}

void RecordPlayer::OnStart() {
    _input = GetComponent<InputBase>();
    _syncer.SetSyncLocalPosition(_bodyController->centerOfMass());
}

// The range check comes first, since `index` also selects from the two-element flag array.
bool RecordPlayer::GetCrawRatio(int index) const {
    return (index == 0 || index == 1) && HasFlag(_flag, kClawFlags[index]);
}

// A missing controller or input clears its flags instead of failing. Claws, dash and jump are
// asked of the arm controller's input, punches and triggers of the creature's own input component.
ActionFlags RecordPlayer::calcFlag() const {
    const Ref<ArmController> arms = _body->armController();
    const Ref<InputBase> armInput = arms ? arms->input() : nullptr;

    ActionFlags flags = ActionFlags::None;
    for (const int side : {0, 1}) {
        SetFlag(flags, kClawFlags[side], armInput && armInput->IsCrawClose(side));
        SetFlag(flags, kPunchInputFlags[side], _input && _input->IsPunching(side));
        SetFlag(flags, kTriggerFlags[side], _input && _input->IsShoulderTrigger(side));
        SetFlag(flags, kPunchStateFlags[side], arms && IsPunching(arms->GetArmPhysics(side)));
    }
    SetFlag(flags, ActionFlags::Dash, armInput && armInput->isDash());
    SetFlag(flags, ActionFlags::Jump, armInput && armInput->isJumping());
    SetFlag(flags, ActionFlags::Collided, _body->isCollided());
    return flags;
}

// Deserialize reads the same sequence: record, pose, damage count, down time.
void RecordPlayer::Serialize(MessageWriter& writer) {
    NetworkRecord now;
    now.Record(*_body);
    now.Write(writer);
    _syncer.WriteOnSerialize(writer, *_rigidBody);
    writer.WriteFloat(_body->damageCount());
    writer.WriteFloat(_body->downTime());
}

void RecordPlayer::Deserialize(MessageReader& reader) {
    // Into copies first, so that a payload that turns out bad changes nothing.
    NetworkRecord received;
    received.Read(reader);
    TransformSyncer syncer = _syncer;
    syncer.OnDeserialize(reader);
    const float damageCount = reader.ReadBoundedFloat();
    const float downTime = reader.ReadBoundedFloat();

    // This must come before the times shift. On the first record `recvTime[1]` is still 0 and the
    // player stays unready; on the second it holds the first arrival time, and playing can begin.
    _syncReady = _syncReady || recvTime[1] != 0;
    recvTime = {recvTime[1], Time::now()};
    record = {record[1], received};
    _syncer = syncer;
    // A dead creature keeps the damage count it has, while the down time is taken over either way.
    if (!_body->isDead()) {
        _body->SetDamageCount(damageCount);
    }
    _body->SetDownTime(downTime);
}

// Both stored records are cleared along with the current one, because the next blend would
// otherwise bring the forces back. `_controlTorque` is kept, and a newly received record brings
// its own forces.
void RecordPlayer::StopMoving() {
    for (NetworkRecord* held : {&record[0], &record[1], &_currentRecord}) {
        held->wforce = held->dashForce = held->_moveTorque = Vector3::zero;
    }
}

void RecordPlayer::OnStep() {
    if (_syncReady) {
        UpdateCurrent();
        _currentRecord.Apply(*_body);
        ApplyForces();
    }
}

// Equal arrival times leave the current record as it is, which also avoids dividing by zero.
void RecordPlayer::UpdateCurrent() {
    // The newer record is reached as it arrives, so the arms run ahead of it rather than trail their owner's.
    if (const auto [older, newer] = recvTime; older < newer) {
        // With arrivals at 10.0 and 10.1, `t` is 1 at 10.1 and 1.5 at 10.15. By then the arms have
        // gone half a change beyond the newer record.
        _currentRecord = NetworkRecord::Lerp(record[0], record[1], (Time::now() - older) / (newer - older));
    }
}

// The recorded walk force counts while the body controller allows walking; the dash force is added
// regardless.
void RecordPlayer::ApplyForces() {
    const Vector3 walk = _bodyController->canWalkAccel() ? _currentRecord.wforce : Vector3::zero;
    Vector3 force = (walk + _currentRecord.dashForce) * (BattleParam::forceMul * kBodyForceShare);
    Vector3 torque = _currentRecord._moveTorque * BattleParam::torqueMul;

    // Warps go through the creature body, not straight to the rigid body. The position callback
    // ignores the rotation it is given, as rotation has its own callback.
    _syncer.BlendSync(
        *_rigidBody, force, torque,
        [this](Vector3 position, Quaternion /*rotation*/) { _body->WarpPosition(position); },
        [this](Quaternion rotation) { _body->WarpRotation(rotation); });

    // The control torque goes in as recorded, without the multiplier that the move torque gets.
    _bodyController->AddRelativeTorque(_currentRecord._controlTorque);
    _bodyController->AddForceBody(force);
    _bodyController->AddTorque(torque);
}

}  // namespace zentrox
