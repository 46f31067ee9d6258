/*
 * Copies the state of a creature's arm, leg and body controllers into a record, blends two
 * records, and puts one back into a creature. Arms and legs may be missing, but a body controller
 * must be there. Write and Read carry the fields as a plain sequence without tags, so the two must
 * change together.
 */
#include "net/records/network_record.h"

#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "net/message_reader.h"
#include "net/message_writer.h"

namespace zentrox {

namespace {

constexpr Vector3 kArmAtRest{0.5f, 0.5f, 0};
constexpr int kLeft = 0;
constexpr int kRight = 1;

}  // namespace

// The arms use the unclamped blend: from 0.4 to 0.6 at `t` = 1.5 they reach 0.7, where a clamped
// value would stop at 0.6.
NetworkRecord NetworkRecord::Lerp(const NetworkRecord& from, const NetworkRecord& to, float t) {
    using zentrox::Lerp;
    // Designated initializers must follow the order in which the struct declares its fields.
    return {
        .armLeft = LerpUnclamped(from.armLeft, to.armLeft, t),
        .armRight = LerpUnclamped(from.armRight, to.armRight, t),
        .wforce = Lerp(from.wforce, to.wforce, t),
        .dashForce = Lerp(from.dashForce, to.dashForce, t),
        ._controlTorque = Lerp(from._controlTorque, to._controlTorque, t),
        ._moveTorque = Lerp(from._moveTorque, to._moveTorque, t),
        ._leftLegCycle = Lerp(from._leftLegCycle, to._leftLegCycle, t),
        ._rightLegCycle = Lerp(from._rightLegCycle, to._rightLegCycle, t),
        ._leftArmStamina = Lerp(from._leftArmStamina, to._leftArmStamina, t),
        ._rightArmStamina = Lerp(from._rightArmStamina, to._rightArmStamina, t),
        ._bodyStamina = Clamp01(Lerp(from._bodyStamina, to._bodyStamina, t)),
    };
}

// Touches the arms alone; forces, cycles and stamina keep their values.
void NetworkRecord::Init() { armLeft = armRight = kArmAtRest; }

// Without an arm or leg controller the matching fields keep what they held, which is zero in a
// fresh record.
void NetworkRecord::Record(CreatureBody& body) {
    if (const Ref<ArmController> arms = body.armController()) {
        armLeft = arms->GetArmRatio(kLeft);
        armRight = arms->GetArmRatio(kRight);
        _leftArmStamina = arms->GetArmStamina(kLeft);
        _rightArmStamina = arms->GetArmStamina(kRight);
    }
    if (const Ref<LegController> legs = body.legController()) {
        _leftLegCycle = legs->GetLegCycle(kLeft);
        _rightLegCycle = legs->GetLegCycle(kRight);
    }

    const Ref<BodyController> controller = body.bodyController();
    wforce = controller->prevWforce();
    dashForce = controller->prevDashWForce();
    _controlTorque = controller->controlTorque();
    _moveTorque = controller->moveTorque();
    _bodyStamina = controller->bodyStamina();
}

// Mirrors Record for arms, legs and stamina. The const record is not changed, so it can be applied
// again at each step.
void NetworkRecord::Apply(CreatureBody& body) const {
    if (const Ref<LegController> legs = body.legController()) {
        legs->SetLegCycle(kLeft, _leftLegCycle);
        legs->SetLegCycle(kRight, _rightLegCycle);
    }
    if (const Ref<ArmController> arms = body.armController()) {
        arms->SetArmRatio(kLeft, armLeft);
        arms->SetArmRatio(kRight, armRight);
        arms->SetArmStamina(kLeft, _leftArmStamina);
        arms->SetArmStamina(kRight, _rightArmStamina);
    }
    body.bodyController()->SetBodyStamina(_bodyStamina);
}

// The order differs from that of the declarations: the leg cycles and arm staminas come before the
// forces. Read relies on exactly this order.
void NetworkRecord::Write(MessageWriter& writer) const {
    writer.WriteVector3(armLeft);
    writer.WriteVector3(armRight);
    writer.WriteFloat(_leftLegCycle);
    writer.WriteFloat(_rightLegCycle);
    writer.WriteFloat(_leftArmStamina);
    writer.WriteFloat(_rightArmStamina);
    writer.WriteVector3(wforce);
    writer.WriteVector3(dashForce);
    writer.WriteVector3(_controlTorque);
    writer.WriteVector3(_moveTorque);
    writer.WriteFloat(_bodyStamina);
}

// Fields are overwritten one by one, so a read that throws midway leaves a mixture. Read into a
// temporary record where the old one must survive, as RecordPlayer::Deserialize does.
void NetworkRecord::Read(MessageReader& reader) {
    armLeft = reader.ReadBoundedVector3();
    armRight = reader.ReadBoundedVector3();
    _leftLegCycle = reader.ReadBoundedFloat();
    _rightLegCycle = reader.ReadBoundedFloat();
    _leftArmStamina = reader.ReadBoundedFloat();
    _rightArmStamina = reader.ReadBoundedFloat();
    wforce = reader.ReadBoundedVector3();
    dashForce = reader.ReadBoundedVector3();
    _controlTorque = reader.ReadBoundedVector3();
    _moveTorque = reader.ReadBoundedVector3();
    _bodyStamina = reader.ReadBoundedFloat();
}

}  // namespace zentrox
