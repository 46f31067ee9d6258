/*
 * Decides in each frame whether an arm idles, guards, winds up or punches, and answers questions
 * about the outcome. DecideArmStates first refreshes what the arms know of the enemy's arms, then
 * lets the claw that is further forward choose before the other. A punch goes from PreparePunch to
 * Punching over more than one frame, since each decision starts from the state that the last one
 * left. Both arms share prevPunchingTime, so a punch by one holds back the other too.
 */
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "framework/math/vector_extensions.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_interface.h"
#include "input/ai/vosk_ai.h"

namespace zentrox {

namespace {

/// Shares of an arm's reach box.
constexpr float kMiddle = 0.5f;
constexpr float kWindUpMargin = 0.1f;

constexpr float kNarrowingSpeed = 0.5f;
constexpr float kReachBehindInRadii = 0.5f;

/// Arm stamina.
constexpr float kStaminaToGuard = 0.6f;
constexpr float kStaminaToSwing = 0.5f;
constexpr float kStaminaToSwingAtOpening = 0.3f;

}  // namespace

// The change mark is only ever added to here, so going from Default to Punching and back leaves it
// set although the state is the same as before.
void VoskAi::SetArmState(int index, eARMSTATE state) {
    Arm& arm = _arms.at(index);
    arm.armStateChanged |= arm.armState != state;
    arm.armState = state;
}

bool VoskAi::CanPunch(int index) const { return settings(index).canPunch(); }

bool VoskAi::ReadyToPunch(int index) const {
    const Ref<Gadget> gadget = GetGadget(index);
    if (gadget && (gadget->gadgetCategory() == eGadgetCategory::Ride || _arms.at(index).armControlledByGadget)) {
        return false;
    }
    return !settings(index).isPunching() && Time::now() > prevPunchingTime + punchingInterval();
}

// A hook's value counts only if the hook returns true; otherwise the next source is asked. The arm
// controller comes before the gadget, so a gadget can't deny a punch that the controller reports.
bool VoskAi::IsPunching(int index) {
    return _arms.at(index).isPunching.Get([&] {
        bool punching = false;
        if (const Ref<ISkill> skill = hyperSkill(); skill && skill->AiIsPunching(punching, index)) {
            return punching;
        }
        if (_armController->IsPunchingState(index)) {
            return true;
        }
        if (const Ref<Gadget> gadget = GetGadget(index); gadget && gadget->GetAiPunching(punching)) {
            return punching;
        }
        return GetArmState(index) == eARMSTATE::Punching;
    });
}

bool VoskAi::IsShoulderTrigger(int index) {
    return _arms.at(index).shoulderTrigger.Get([&] {
        bool trigger = false;
        const Ref<ISkill> skill = hyperSkill();
        const Ref<Gadget> held = GetGadget(index);
        const Ref<Gadget> shared = settings(index).twoHandGadget;
        if ((skill && skill->AiCrawTrigger(trigger, index)) || (held && held->GetAiTrigger(trigger, *this)) ||
            (shared && shared->GetAiTriggerOtherSide(trigger, *this))) {
            return trigger;
        }
        return GetArmState(index) == eARMSTATE::Guard;
    });
}

void VoskAi::DecideArmStates() {
    // Left standing after a drop, this mark would stop ContinueWindUp from renewing the punch
    // clock and block ReadyToPunch for the next gadget held.
    for (int index = 0; index < kArmCount; ++index) {
        if (!GetGadget(index)) {
            _arms[index].armControlledByGadget = false;
        }
    }
    if (_myBody->isLoserCounting()) {
        DecideStruggle();
    }
    if (!_targetBody) {
        return;
    }

    FaceEnemyArm(0);
    FaceEnemyArm(1);
    ShareEnemyArms();

    // The order matters because the second arm sees the first one's new state and `punched`. Level
    // claws leave the left arm first.
    const int leading = _arms[1].myArmBodyPos.z > _arms[0].myArmBodyPos.z ? 1 : 0;
    bool punched = false;
    DecideArm(leading, punched);
    DecideArm(1 - leading, punched);
}

void VoskAi::DecideStruggle() {
    const bool struggles = struggleEnable() && (_struggleCount > 0 || HasAiFlag(AI_FLAGS::StruggleWhieDown));
    for (int index = 0; index < kArmCount; ++index) {
        SetArmState(index, struggles && CanPunch(index) ? eARMSTATE::Punching : eARMSTATE::Default);
    }
}

void VoskAi::FaceEnemyArm(int index) {
    Arm& arm = _arms[index];
    arm.myArmBodyPos = settings(index).GetCurrentBodyPos(transform());
    arm.myArmBodyposRatio = _armController->GetCurrentBodyPosRatio(index);
    // The claw positions above are refreshed even during a wind-up, because ContinueWindUp
    // measures its progress by them. The chosen enemy arm stays as it was.
    if (arm.armState == eARMSTATE::PreparePunch) {
        return;
    }
    const Ref<ArmController> enemyArms = _targetBody->armController();
    if (!enemyArms) {
        arm.armTarget = kNoArm;
        return;
    }

    const Vector3 claw = _armController->GetArmBodyPosWorld(index);
    const std::array toEnemyClaw{enemyArms->GetArmBodyPosWorld(0) - claw, enemyArms->GetArmBodyPosWorld(1) - claw};
    arm.armTarget = toEnemyClaw[0].magnitude() >= toEnemyClaw[1].magnitude() ? 1 : 0;
    arm.target_distance = toEnemyClaw[arm.armTarget].magnitude();

    const Vector3 toward = _myBody->cachedInvRot() * toEnemyClaw[arm.armTarget];
    arm.armDefaultDirection = HasAiFlag(AI_FLAGS::ForcePrepareHomig) ? toward : -toward;
    if (HasAiFlag(AI_FLAGS::DownToNarrowArm) && !_myBody->isLoserCounting() &&
        _bodyCtrl->controlTorqueDamageRatio() >= 1) {
        NarrowArm(index);
    }
    arm.armDefaultDirection = ToVec2(arm.armDefaultDirection).normalized();
}

/// A creature that has lost its balance draws its arms in and up, and so stops propping itself on them.
void VoskAi::NarrowArm(int index) {
    const Vector3 ratio = _arms[index].myArmBodyposRatio;
    Vector3& direction = _arms[index].armDefaultDirection;
    if (ratio.y < kMiddle && direction.y < 0) {
        direction.y = 1;
    }
    // The caller normalizes afterwards, so these are slants, not speeds. A right arm at ratio
    // (0.8, 0.3) with a direction of (0.2, -1) gets (-0.5, 1), which ends as about (-0.45, 0.89).
    if (index == 1 && ratio.x > kMiddle) {
        direction.x = std::min(direction.x, -kNarrowingSpeed);
    } else if (index == 0 && ratio.x < kMiddle) {
        direction.x = std::max(direction.x, kNarrowingSpeed);
    }
}

/// One arm is enough to watch an enemy arm: the nearer, unless it is busy punching.
void VoskAi::ShareEnemyArms() {
    auto& [left, right] = _arms;
    if (left.armTarget != right.armTarget) {
        return;
    }
    if (left.armState == eARMSTATE::Punching) {
        left.armTarget = kNoArm;
    } else if (right.armState == eARMSTATE::Punching) {
        right.armTarget = kNoArm;
    }
    (left.target_distance < right.target_distance ? right : left).armTarget = kNoArm;
}

void VoskAi::DecideArm(int index, bool& punched) {
    if (HasAiFlag(AI_FLAGS::RiseArm)) {
        _arms[index].armDefaultDirection.y = 1;
    }

    if (GetArmState(index) == eARMSTATE::PreparePunch) {
        ContinueWindUp(index);
    } else if (!GetGadget(index) && KeepsStretching(index)) {
        SetArmState(index, eARMSTATE::Default);
    } else {
        SetArmState(index, ChooseArmState(index, punched));
    }
}

/// The arm swings out to the side that it is on, and strikes from the edge of its box.
void VoskAi::ContinueWindUp(int index) {
    Arm& arm = _arms[index];
    const float claw = arm.myArmBodyposRatio.x;
    const float command = _armController->GetArmRatio(index).x;
    // The swing lasts until the claw or its command reaches the margin. On the left, a claw at 0.3
    // with a command of 0.2 swings on; a claw at 0.08 strikes. A claw at exactly 0.5 matches
    // neither side and strikes at once.
    const bool swingsLeft = claw > kWindUpMargin && claw < kMiddle && command > kWindUpMargin;
    const bool swingsRight = claw > kMiddle && claw < 1 - kWindUpMargin && command < 1 - kWindUpMargin;
    const bool strikesAtOnce =
        settings(index).isGuarding() || settings(index).canAiGadPunch() || HasAiFlag(AI_FLAGS::PunchImmidiate);

    if (!strikesAtOnce && (swingsLeft || swingsRight)) {
        arm.armDefaultDirection = {swingsLeft ? -1.0f : 1.0f, WindUpHeight(index), 0};
    } else {
        SetArmState(index, eARMSTATE::Punching);
    }
    if (!arm.armControlledByGadget) {
        // Renewed in each frame of the wind-up, so the interval counts from the strike and not
        // from the first swing.
        prevPunchingTime = Time::now();
    }
}

// An arm normally rises at 1 until its height ratio reaches 0.5, then follows the homing height.
// ForcePrepareHomig homes from the start, but RiseArm and a heaved two-hand gadget overrule it.
float VoskAi::WindUpHeight(int index) const {
    const bool heavesTwoHand = _armController->IsTwoHand() && _myBody->scaleSize() <= 1;
    const bool isLow = _armController->GetArmRatio(index).y < kMiddle && !HasAiFlag(AI_FLAGS::ForcePrepareHomig);
    return HasAiFlag(AI_FLAGS::RiseArm) || heavesTwoHand || isLow ? 1 : CalcHomingArmLocalVector(index).y;
}

eARMSTATE VoskAi::ChooseArmState(int index, bool& punched) {
    Arm& arm = _arms[index];
    // This goes by the range of the last decision, so it comes first.
    const eARMSTATE reaction = ShouldGuard(index) ? eARMSTATE::Guard : arm.armState;
    arm.inAttackRange = _currentTarget.targetLocal.z > -kReachBehindInRadii * _myBody->bodyRadius() &&
                        targetDistance() < GetAttackRange(index);

    const eARMSTATE other = GetArmState(1 - index);
    const bool partnerSwings =
        (other == eARMSTATE::PreparePunch || other == eARMSTATE::Punching) && settings(1 - index).isTwoHand();
    const bool threatened = HasAiFlag(AI_FLAGS::Guard) && _targetBody->isAggressive();
    const auto guardIf = [](bool guard) { return guard ? eARMSTATE::Guard : eARMSTATE::Default; };

    if (WantsToPunch(index)) {
        // `punched` says that the leading arm wanted to punch, not that it did. Had it passed
        // canAiPunch, the clock set below would make ReadyToPunch fail for the second arm, given
        // an interval of 0 or more. So the second arm finds it true only after the first was held
        // back.
        const bool otherArmPunched = std::exchange(punched, true);
        if (!settings(index).canAiPunch()) {
            return guardIf(otherArmPunched && !partnerSwings);
        }
        prevPunchingTime = Time::now();
        return partnerSwings ? reaction : eARMSTATE::PreparePunch;
    }
    if (!CanPunch(index)) {
        return guardIf(threatened && !partnerSwings && arm.armTarget != kNoArm);
    }
    // This keeps a punch going from frame to frame: Punching stays until CanPunch fails or
    // ShouldGuard turns it into a guard.
    return arm.armState == eARMSTATE::Punching ? reaction : guardIf(threatened);
}

bool VoskAi::ShouldGuard(int index) const {
    const Arm& arm = _arms[index];
    if (!HasAiFlag(AI_FLAGS::Guard) || arm.armTarget == kNoArm) {
        return false;
    }
    // An arm target other than kNoArm implies that the enemy has an arm controller, as
    // FaceEnemyArm writes kNoArm without one. The test above must therefore come before this
    // dereference.
    const PhysicsRotationSyncerArm& enemyArm = *_targetBody->armController()->GetArmPhysics(arm.armTarget);
    return (enemyArm.isPunching() && !enemyArm.Guarded) ||
           (arm.inAttackRange && _armController->GetArmStamina(index) > kStaminaToGuard);
}

bool VoskAi::WantsToPunch(int index) const {
    const Arm& arm = _arms[index];
    if (!arm.inAttackRange || arm.armState == eARMSTATE::Punching || !ReadyToPunch(index) || _state == eSTATE::RESCUE) {
        return false;
    }
    // Stamina matters only to an arm with a gadget. At 0.4 it swings if no enemy arm is guarding,
    // since that passes 0.3 but not 0.5. An enemy without arms counts as open.
    const Ref<ArmController> enemyArms = _targetBody->armController();
    const bool isOpen = !enemyArms || !enemyArms->IsAnyArmGuarding();
    return !GetGadget(index) ||
           _armController->GetArmStamina(index) > (isOpen ? kStaminaToSwingAtOpening : kStaminaToSwing);
}

}  // namespace zentrox
