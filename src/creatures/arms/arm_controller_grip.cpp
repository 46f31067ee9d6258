/*
 * Decides what each arm holds: picks gadgets up, passes them the shoulder trigger, lets them go
 * and repeats the release on the replicas. UpdateTrigger asks for an offered gadget, and Equip
 * records it on the holding arm and, if it needs two hands, on the other arm as twoHandGadget.
 * Releases by the local copy go through Purge, which may send MSG_PURGE, and end in PurgeReal;
 * RecvPurge and OnDead call PurgeReal directly. The shoulderTrigger and throwing flags carry state
 * from one call to the next.
 */
#include "battle/effects/effects_manager.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/body/creature_body.h"
#include "gadgets/gadget.h"
#include "gadgets/gadget_mount_points.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"

namespace zentrox {

eGadgetType ArmController::GetGadgetType(int index) const {
    const Ref<Gadget> gadget = armSettings(index).handledGadget();
    return gadget ? gadget->gadgetType() : eGadgetType::None;
}

float ArmController::GetGadgetMass(int index) const {
    const Ref<Gadget> gadget = armSettings(index).handledGadget();
    return gadget ? gadget->attackMass() : 0;
}

Ref<Transform> ArmController::GetHandNode(int right, eGadgetCategory cate) const {
    return _gadgetMountPoints->GetMountPoint(right, cate);
}

void ArmController::UpdateTrigger(int index) {
    const Ref<AttackSensorScissor> claw = _armSettings[index].scissors;
    const Ref<Gadget> offered = claw ? claw->pickupGadget : nullptr;
    // CanPickup turns down an empty gadget, so it has to come before the call that dereferences
    // offered.
    if (CanPickup(offered, index) && _input->IsPickingUp(index, offered->gadgetType(), claw)) {
        offered->RequestEquip(this, index);
    }

    // PassTriggerToGadget also records the trigger, so it is asked first; behind a false IsGuard
    // it would be skipped and shoulderTrigger would go stale.
    const bool wantsGuard = !PassTriggerToGadget(index) && _input->IsGuard(index);
    eArmState& state = _armState[index];
    // Any other state, such as PUNCHING, is left alone, so the trigger cannot cut a punch short.
    if (state == eArmState::Default || state == eArmState::GUARD) {
        state = wantsGuard ? eArmState::GUARD : eArmState::Default;
    }
}

/// Returns whether the gadget used the trigger, in which case the arm does not guard.
bool ArmController::PassTriggerToGadget(int index) {
    ArmSettings& arm = _armSettings[index];
    const Ref<Gadget> gadget = arm.handledGadget();
    const bool isOwn = static_cast<bool>(arm.gadget);
    // While a gadget refuses to be purged the trigger counts as not held; if that begins in
    // mid-hold, the code below sees a release.
    const bool isHeld = _input->IsShoulderTrigger(index) && (!gadget || gadget->canPurge());
    const bool wasHeld = std::exchange(arm.shoulderTrigger, isHeld);
    // A bare arm leaves only now, after the trigger was stored, because UpdateGuardState reads it.
    if (!gadget) {
        return false;
    }
    if (isHeld && wasHeld) {
        // The press itself always counts as used, but during a hold the gadget's answer decides:
        // false lets the arm guard.
        return isOwn ? gadget->TriggerStayAction() : gadget->TriggerStayActionOtherSide();
    }
    if (isHeld) {
        isOwn ? gadget->TriggerAction() : gadget->TriggerActionOtherSide();
    } else if (wasHeld && isOwn) {
        gadget->TriggerReleaseAction();
    }
    return isHeld;
}

void ArmController::UpdateGuardState(int index) {
    const ArmSettings& arm = _armSettings[index];
    // Tests arm.gadget and not handledGadget(), so an arm that merely supports the other's
    // two-hand gadget counts as bare.
    const bool bracesBareArm = _armState[index] == eArmState::Default && !arm.gadget && arm.shoulderTrigger;
    arm.armPhys()->SetGuarding(IsGuarding(index) || bracesBareArm);
}

bool ArmController::CanPickup(Ref<Gadget> gadget, int index) const {
    if (!gadget || _sensor->isDead() || _sensor->isLoserCounting()) {
        return false;
    }
    const ArmSettings& arm = armSettings(index);
    const Ref<Gadget> other = GetGadget(1 - index);
    // A two-hand gadget on either side of the comparison blocks the pickup, but only while the
    // other arm holds something.
    const bool needsBothArms = other && (other->isTwoHand() || gadget->isTwoHand());
    const bool isSecondMount = _sensor->isRideon() && gadget->isRider();
    return gadget->CanEquip(arm.scissors) && arm.canPickup() && !needsBothArms && !isSecondMount;
}

Ref<Transform> ArmController::Equip(Ref<Gadget> gadget, int right, bool lerp) {
    ArmSettings& arm = armSettings(right);
    // A dead creature has let go of all it held, and its arms stay still where it fell: a gadget that comes to it
    // afterwards, such as one handed over by a spawn that it did not live through, is left lying free.
    if (arm.gadget || _sensor->isDead()) {
        return nullptr;
    }
    arm.gadget = gadget;
    if (arm.scissors) {
        arm.scissors->hitGadget = nullptr;
    }
    const Ref<Transform> node = _gadgetMountPoints->Equip(gadget, right, teamId(), lerp);
    if (_ai) {
        _ai->OnEquip(gadget, right);
    }
    onEquip.Raise(gadget, right);
    // The other arm is told after onEquip, so a listener cannot yet find the new gadget through
    // that arm.
    if (gadget->isTwoHand()) {
        armSettings(1 - right).twoHandGadget = gadget;
    }
    return node;
}

void ArmController::Equip(Ref<Gadget> gadget) {
    // The arm is found by the physics chain above the gadget; under neither arm, nothing is
    // equipped.
    const Ref<PhysicsRotationSyncerArm> chain = gadget->GetComponentInParent<PhysicsRotationSyncerArm>();
    for (int index = 0; index < kArmCount; ++index) {
        if (chain && chain == GetArmPhysics(index)) {
            Equip(gadget, index, false);
        }
    }
}

void ArmController::UpdateGrip(int index, bool craw) {
    ArmSettings& arm = _armSettings[index];
    if (arm.canPurge()) {
        UpdateGripOnGadget(index);
    } else if (arm.hasClaw()) {
        // With _defaultClose at 0.3, an idle claw rests at 0.3 and a punching one at 0, unless
        // craw closes it to 1. A negative default counts as 0.
        const float relaxed = _armState[index] == eArmState::Default ? std::max(0.0f, _defaultClose) : 0;
        arm.SetCraw(craw ? 1 : relaxed, craw);
    }
}

void ArmController::UpdateGripOnGadget(int index) {
    constexpr float kReleaseDepth = 0.5f;
    ArmSettings& arm = _armSettings[index];
    const eArmState state = _armState[index];
    // The throw waits until the punch is more than half out: at a ratio of 0.5 the arm still holds
    // on, at 0.6 it lets go.
    const bool isThrowDue = arm.throwing && !arm.punchingSe && arm.punchingRatio > kReleaseDepth;

    if (state == eArmState::Default && _input->Purge(index)) {
        Purge(index, false, true);
    } else if (state != eArmState::Default && isLocal() && (isThrowDue || arm.armPhys()->isPurgeRequested())) {
        ThrowOrLose(index);
    } else {
        if ((state == eArmState::PREACTION || state == eArmState::PUNCHING) && _input->PurgeOnPunch(index)) {
            // Only notes the wish; a later call releases the gadget once isThrowDue holds.
            arm.throwing = true;
        }
        arm.SetCraw(1, false);
    }
}

void ArmController::ThrowOrLose(int index) {
    ArmSettings& arm = _armSettings[index];
    Gadget& gadget = *arm.handledGadget();
    const Vector3 position = gadget.transform().position();
    if (arm.armPhys()->isSleep()) {
        EffectsManager::CommonEffect(CommonEffets::ArmDown, position, gadget.transform().forward(), eTEAM_ID::P0);
    }
    // Clearing the flag with the release keeps the next gadget from being thrown by an old wish.
    const bool isThrow = std::exchange(arm.throwing, false);
    if (isThrow) {
        // The direction must be set before Purge, which reads throwDirection() for the message to
        // the replicas.
        gadget.SetPurgedVelocityDirection(_input->targetPosition() - position);
    }
    Purge(index, isThrow, true);
}

// On a replica this does nothing. On the local copy PurgeReal runs even when the arm is empty, in
// which case no message is sent but onPurge is still raised.
void ArmController::Purge(int index, bool throwing, bool send) {
    if (!isLocal()) {
        return;
    }
    if (const Ref<Gadget> gadget = armSettings(index).handledGadget(); gadget && send && isOnline()) {
        Log::Info("SendPurge:{0}:{1}", name(), index);
        SendPurge(index, throwing, gadget->throwDirection(), std::nullopt);
    }
    PurgeReal(index, throwing);
}

// Matches the holding arm only, not the one supporting a two-hand gadget. A replica also gets the
// index back, though its arm has let go of nothing.
int ArmController::Purge(Ref<Gadget> gadget, bool throwing, bool send) {
    for (int index = 0; gadget && index < kArmCount; ++index) {
        if (GetGadget(index) == gadget) {
            Purge(index, throwing, send);
            return index;
        }
    }
    return -1;
}

int ArmController::PurgeByCatch(Ref<Gadget> gadget, Vector3 pos) {
    // Purges without sending, since the message below carries the catch position as well;
    // otherwise the release would be sent twice.
    const int index = Purge(gadget, false, false);
    if (index >= 0 && isOnlineAndLocal()) {
        SendPurge(index, false, Vector3::zero, pos);
    }
    return index;
}

void ArmController::PurgeReal(int index, bool throwing) {
    // The arm lets go while the argument is evaluated, so listeners run after the release.
    onPurge.Raise(_armSettings[index].Purge(_armSettings[1 - index], throwing), index);
}

void ArmController::OnZeroCount() {
    for (int index = 0; index < kArmCount; ++index) {
        if (GetGadget(index) && GetGadget(index)->purgeOnDown()) {
            Purge(index, false, true);
        }
    }
}

// Skips the isLocal test and sends nothing: whichever copy runs this empties its own arms.
void ArmController::OnDead() {
    for (int index = 0; index < kArmCount; ++index) {
        if (GetGadget(index)) {
            PurgeReal(index, false);
        }
        _armSettings[index].SetCraw(0, false);
    }
}

// RecvPurge reads these fields in the same order, so both must change together. The position
// follows only when its flag is true.
void ArmController::SendPurge(int index, bool throwing, Vector3 direction, std::optional<Vector3> effectPosition) {
    MessageWriter writer = SendMessageStart(MSG_PURGE);
    writer.WriteByte(index);
    writer.WriteBool(throwing);
    writer.WriteVector3(direction);
    writer.WriteBool(effectPosition.has_value());
    if (effectPosition) {
        writer.WriteVector3(*effectPosition);
    }
    SendMessageEnd(writer, eNetworkChannels::Reliable);
}

void ArmController::RecvPurge(MessageReader& reader) {
    const int index = reader.ReadIndex(kArmCount);
    const bool throwing = reader.ReadBool();
    const Vector3 direction = reader.ReadBoundedVector3();
    const bool hasEffect = reader.ReadBool();
    const Vector3 effectPosition = hasEffect ? reader.ReadBoundedVector3() : Vector3::zero;

    // If the arm is already empty, the release and its event are skipped, but the effect below
    // still plays.
    if (const Ref<Gadget> gadget = _armSettings[index].handledGadget()) {
        if (throwing) {
            gadget->SetPurgedVelocityDirection(direction);
        }
        PurgeReal(index, throwing);
    }
    if (hasEffect) {
        EffectsManager::CommonEffect(CommonEffets::Parry, effectPosition, Vector3::up, eTEAM_ID::P0);
    }
    Log::Info("RecvPurge:{0}:throw:{1}:effect:{2}", name(), throwing, hasEffect);
}

}  // namespace zentrox
