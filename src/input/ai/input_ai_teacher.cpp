/*
 * Lays lesson commands over the fighting computer's answers. Setters fill per-arm state, and the
 * queries test it in a fixed order, guarding before punching, before they fall back to InputAi.
 * Posed arms are blended by ArmMotionRatio, while guarding and punching arms are steered through
 * target positions in `m_VoskAi`. The two arms share `prevPunch` and the punch times, which make
 * them strike in turn.
 */
#include "input/ai/input_ai_teacher.h"

#include <algorithm>

#include "battle/tutorial/tutorial_with_teacher.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/core/time.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

REGISTER_COMPONENT(InputAiTeacher);

void InputAiTeacher::SetArmPose(int arm, Vector3 pose) {
    armPose.at(arm) = pose;
    poseMode = ePoseMode::All;
    // A cut-out for the new pose has to be set after this call, or it is wiped here.
    cutoutRatio.at(arm) = {};
    // Zero also tells ArmMotionRatio to take the arm's present position as the start of the blend.
    armPoseLerpRatio.at(arm) = 0;
}

ePoseMode InputAiTeacher::isMotionMode() {
    // Dropping `Arm` from the mode lets the arms move by velocity instead of the blended pose.
    // IsPunching depends on this, as it refuses while `Arm` is set.
    if (_punching[0] || _punching[1] || (_guarding[0] && _guarding[1])) {
        return ePoseMode::Leg;
    }
    return poseMode;
}

void InputAiTeacher::ArmMotionRatio(int right, Vector3& arm, bool& craw, Vector3& cutout) {
    float& progress = armPoseLerpRatio.at(right);
    if (progress == 0) {
        armPoseOld.at(right) = arm;
    }
    // Progress grows by one physics step per call, so the blend lasts 1 s only if this is called
    // once a step for the arm. At 0.5 an arm going from 0 to 2 stands at 1.
    progress = std::clamp(progress + Time::kStepSeconds, 0.0f, 1.0f);
    arm = armPoseOld.at(right) + (armPose.at(right) - armPoseOld.at(right)) * progress;
    craw = crawRatio.at(right);
    cutout = cutoutRatio.at(right);
}

bool InputAiTeacher::IsCrawClose(int right) {
    if (_guarding.at(right)) {
        return true;
    }
    if (_punching.at(right)) {
        return false;
    }
    if (HasFlag(isMotionMode(), ePoseMode::Arm)) {
        return crawRatio.at(right);
    }
    return InputAi::IsCrawClose(right);
}

bool InputAiTeacher::IsShoulderTrigger(int right) {
    return (_trigger.at(right) || _guarding.at(right)) && Tutorial::tutorialExec();
}

Vector3 InputAiTeacher::ArmVelocityRatio(int right, Vector3& currentPosRatio, eGadgetType gadget, Vector3& centerOffset,
                                         bool /*center*/) {
    if (_guarding.at(right)) {
        // The target is set again on each call, so an arm that is pushed away is drawn back to its
        // pose.
        m_VoskAi->SetTarGetArmPosRatio(right, armPose.at(right));
        return m_VoskAi->ArmVerocityRatioByTarget(right, currentPosRatio);
    }
    const bool physicallyPunching = _armController && _armController->armSettings(right).isPunching();
    if (!_punching.at(right) || physicallyPunching) {
        return InputAi::ArmVelocityRatio(right, currentPosRatio, gadget, centerOffset, false);
    }
    // Until the strike really begins, the arm is brought to a set point on its own side: x is 0
    // for the left arm and 1 for the right. Once it is under way, InputAi moves it.
    m_VoskAi->SetTarGetArmPosRatio(right, {right == 0 ? 0.0f : 1.0f, 0.4f, -2});
    return m_VoskAi->ArmVerocityRatioByTarget(right, currentPosRatio);
}

bool InputAiTeacher::IsPunching(int right) {
    if (HasFlag(isMotionMode(), ePoseMode::Arm) || _guarding.at(right)) {
        return false;
    }
    if (!_punching.at(right)) {
        return InputAi::IsPunching(right);
    }
    const float now = Time::now();
    if (prevPunchTime.at(right) == 0) {
        // Zero means no time has been noted. An arm first asked at 10 s gets 9 s here, so with an
        // interval of 3 s it is refused until 12 s.
        prevPunchTime.at(right) = now - 1;
    }
    if (!_armController) {
        return false;
    }
    // Works only for the indices 0 and 1.
    const int other = 1 - right;
    const ArmSettings& arm = _armController->armSettings(right);
    const bool punching = arm.isPunching();
    const float ratio = arm.armPhys()->punchingRatio;
    const bool myTurn =
        !punching && ratio <= 0 && !_armController->armSettings(other).isPunching() && prevPunch == other;
    const bool continuing = punching && ratio < 1 && prevPunch == right;
    const bool overdue = now - prevPunchTime[0] > INTERVAL || now - prevPunchTime[1] > INTERVAL;
    bool answer = false;
    if (myTurn || continuing || overdue) {
        if (now < prevPunchTime.at(right) + INTERVAL) {
            // Leaves before the bookkeeping below, so a refusal changes neither the turn nor the
            // time.
            return false;
        }
        answer = true;
    }
    // The turn passes when the arm is seen punching, not when the answer is yes, so permission
    // alone does not use it up.
    if (punching) {
        prevPunch = right;
        prevPunchTime.at(right) = now;
    }
    return answer;
}

Vector3 InputAiTeacher::forceRatio() {
    const Ref<CreatureBody> body = GetComponent<CreatureBody>();
    if (TutorialWithTeacher::isPunchingTut() && body && body->isLoserCounting()) {
        return {};
    }
    if (forceRatioOverride != Vector3{}) {
        return forceRatioOverride;
    }
    // Tests `poseMode` itself and not isMotionMode, so punching or guarding does not by itself
    // stop the legs.
    if (!HasFlag(poseMode, ePoseMode::Leg) && (!Tutorial::tutorialExec() || Tutorial::tutorialAllowMove())) {
        return InputAi::forceRatio() * 0.8f;
    }
    return {};
}

Vector3 InputAiTeacher::torqueRatio() {
    if (!HasFlag(poseMode, ePoseMode::Leg) && !HasFlag(poseMode, ePoseMode::Arm) &&
        (!Tutorial::tutorialExec() || TutorialWithTeacher::isPunchingTut())) {
        return InputAi::torqueRatio();
    }
    return {};
}

}  // namespace zentrox
