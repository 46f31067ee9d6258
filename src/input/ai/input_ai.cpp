/*
 * Answers the creature's input queries by passing them to its `VoskAi`, with a few answers worked
 * out here from the arms and the body. In a practice battle whose mode is not NORMAL, stopAi holds
 * back walking, arm movement, punching and picking up, while the trigger and claw answers depend
 * on whether the mode is GUARD. OnStart must have gathered the components before the queries are
 * made, since many of them use `m_VoskAi` without a check.
 */
#include "input/ai/input_ai.h"

#include "battle/battle_initializer.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/gadget.h"
#include "input/ai/input_human_ai.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

namespace {

constexpr float kHyperDelaySeconds = 1;
constexpr Vector3 kStruggleTorque{0.5f, 0, 0};
/// The product of how hard the two arms push to one side, above which a skill is charged there.
constexpr float kSidePush = 0.5f;

}  // namespace

REGISTER_COMPONENT(InputAi);
// InputHumanAi is written wholly in its header, so it is registered here.
REGISTER_COMPONENT(InputHumanAi);

void InputAi::OnStart() {
    InputBase::OnStart();
    _armController = GetComponent<ArmController>();
    m_VoskAi = GetComponent<VoskAi>();
    _params = GetComponent<ParameterHolder>();
    _rigid = GetComponent<RigidBody>();
}

void InputAi::OnStep() {
    // A latch. If the gauge fills in mid-air this stays false until the creature lands or rides;
    // after that a jump does not clear it, and only the loss of readiness does.
    _hyperReady = _myBody->isHyperReady() && (_hyperReady || _myBody->isOnGround() || _myBody->isRideon());
}

bool InputAi::stopAi() {
    return BattleInitializer::battleMode == BattleInitializer::BattleMode::PRACTICE &&
           practiceAiMode != PracticeAiMode::NORMAL;
}

Ref<Gadget> InputAi::GetGadget(int right) const { return _armController->GetGadget(right); }

bool InputAi::sideWalker() const { return _params->parametor()._sideWalker; }

Ref<CreatureBody> InputAi::currentTarget() { return m_VoskAi ? m_VoskAi->targetBody() : nullptr; }

float InputAi::inputCamRotY() {
    const Ref<CreatureBody> target = currentTarget();
    // Asking for the camera turn also updates the lock-on, so losing the target releases it.
    SetLockOn(static_cast<bool>(target));
    return target ? m_VoskAi->CameraTurnToward(target->groundPoint() - _myBody->groundPoint()) : 0;
}

Vector3 InputAi::lookDirection() { return (m_VoskAi->targetGroundPosition() - _myBody->centerPos()).normalized(); }

Vector3 InputAi::forceRatio() { return stopAi() ? Vector3::zero : m_VoskAi->forceRatio(); }

Vector3 InputAi::desiredLocalDirection() { return m_VoskAi->desiredLocalDirection(); }

Vector3 InputAi::torqueRatio() { return m_VoskAi->torqueRatio(); }

bool InputAi::powerTorque() { return m_VoskAi && m_VoskAi->powerTorque(); }

bool InputAi::isDash() { return m_VoskAi && m_VoskAi->dashExecute(); }

bool InputAi::isJumping() { return m_VoskAi && m_VoskAi->jumpExecute(); }

Vector3 InputAi::struggleCenterOfMass() { return m_VoskAi->struggleCenterOfMass(); }

void InputAi::GetStruggleTorque(Vector3& torque) {
    // When the flag or the struggle is missing, `torque` keeps the value the caller passed in.
    if (m_VoskAi->HasAiFlag(AI_FLAGS::StruggleWhieDown) && m_VoskAi->struggleEnable()) {
        torque = transform().rotation() * kStruggleTorque;
    }
}

float InputAi::armRotY() {
    float ratio = 0;
    m_VoskAi->ModifyAiArmRotYRatio(ratio);
    return ratio;
}

Vector3 InputAi::targetArmDiff() {
    return _targetArmDiff.Get([&] {
        const Ref<CreatureBody> target = currentTarget();
        if (!target) {
            return Vector3::zero;
        }
        const Vector3 toTarget = target->centerPos() - _armController->GetArmCenterPosWorld();
        // The inverse of the ground rotation turns the world vector into the legs' own frame, so
        // the result does not depend on which way the creature faces in the world.
        return _myBody->legController()->groundRotation().inverse() * toTarget;
    });
}

Vector3 InputAi::ArmVelocityRatio(int right, Vector3& currentPosRatio, eGadgetType gadget, Vector3& centerOffset,
                                  bool /*center*/) {
    if (stopAi()) {
        return {};
    }
    Vector3 velocity = m_VoskAi->ArmVerocityRatio(right, currentPosRatio, gadget, centerOffset);
    if (m_VoskAi->HasAiFlag(AI_FLAGS::ModifyArmByGadgetArea)) {
        m_VoskAi->ModifyArmByGadgetArea(velocity, right);
    }
    return velocity;
}

bool InputAi::IsPunching(int right) { return !stopAi() && m_VoskAi->IsPunching(right); }

bool InputAi::IsShoulderTrigger(int right) {
    return stopAi() ? practiceAiMode == PracticeAiMode::GUARD : m_VoskAi->IsShoulderTrigger(right);
}

bool InputAi::IsCrawClose(int right) {
    if (stopAi()) {
        return practiceAiMode == PracticeAiMode::GUARD;
    }
    // While the pose mode covers the arms, the computer's own wish to close the claw is ignored.
    if (HasPoseMode(ePoseMode::Arm)) {
        return false;
    }
    // A held gadget and an empty claw are governed by different answers, so the hand's content is
    // looked up on each call.
    return GetGadget(right) ? m_VoskAi->GadgetRatio(right) : m_VoskAi->ClawRatio(right);
}

bool InputAi::IsPickingUp(int right, eGadgetType gadType, Ref<AttackSensorScissor> /*scissor*/) {
    return !stopAi() && m_VoskAi->IsPickingUp(right, gadType);
}

bool InputAi::Purge(int right) { return m_VoskAi && m_VoskAi->Purge(right); }

bool InputAi::hyperMode() {
    // This flag skips the tests below, including those for a full gauge and for a creature that is
    // already in hyper.
    if (m_VoskAi->HasAiFlag(AI_FLAGS::StayHyper)) {
        return true;
    }
    // `hasHyper` is tested before `hyperMode()` is used, so keep that order. The timer must also
    // have passed 1 s, which delays the start.
    return _hyperReady && _myBody->hasHyper() && !_myBody->isHyper() &&
           _myBody->hyperMode()->stateTimer() > kHyperDelaySeconds;
}

int InputAi::sideKamehame() {
    const float left = _armController->armSettings(0).cutoutRatio.x;
    const float right = _armController->armSettings(1).cutoutRatio.x;
    // The product is positive only when both arms push to the same side. Ratios of 0.8 and 0.8
    // give 0.64 and the answer 1, and -0.8 twice gives -1. Opposite signs give a negative product
    // and 0, and so do two weak pushes of 0.7, whose product is 0.49.
    return left * right > kSidePush ? static_cast<int>(Sign(left)) : 0;
}

bool InputAi::skilDownArm() {
    return _armController->armSettings(0).cutoutRatio.y < 0 && _armController->armSettings(1).cutoutRatio.y < 0;
}

}  // namespace zentrox
