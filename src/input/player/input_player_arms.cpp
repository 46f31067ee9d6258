/*
 * Turns a player's controls into what the arms do: where they reach, when they punch, guard, grab
 * or let go, and how a downed creature struggles. `ArmVelocityRatio` builds each arm's input in
 * layers, from the resting place through the controls and the tutorial to the punch, and a later
 * layer overrides an earlier one. Buttons pass through checks for lessons and for the time before
 * the fight. The struggle keeps its state from one call to the next until `OnDown` clears it.
 */
#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/parameter_holder.h"
#include "framework/math/math.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "input/ai/vosk_ai.h"
#include "input/control_manager.h"
#include "input/player/input_player.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

constexpr float kMostAimShift = 0.5f;
constexpr float kTouchStruggleBonus = 1.2f;

bool IsBeforeFight() {
    return BattleManager::isExists() && BattleManager::Instance()->timeScaleMode() == eTimeScaleMode::Ready;
}

Vector3 StanceOf(eGadgetType gadget) {
    return GadgetDictionary::Instance()->GetGadgetInfo(gadget)->parameter()->_armEquipedCenterOfset;
}

}  // namespace

Vector3 InputPlayer::ArmVelocityRatio(int right, Vector3& currentPosRatio, eGadgetType gadget, Vector3& centerOffset,
                                      bool center) {
    Arm& arm = _arms.at(right);
    const bool isPunching = _armController->IsPunchingState(right);
    // The aim shift is left out during a punch, which `HomePunch` aims by itself.
    const Vector3 rest =
        StanceOf(gadget) + arm.centerOfset + centerOffset + (isPunching ? Vector3::zero : AimOffset(right));

    Vector3 input = ControlManager::Instance()->GetArmInput(_playerId, right, currentPosRatio, rest, center);
    if (Tutorial::tutorialExec()) {
        Tutorial::Instance()->ArmInput(input, right, currentPosRatio);
    }
    if (isPunching) {
        input = HomePunch(right, input);
    }
    if (HasInputFlag(eInputFlags::ProhibitPunch)) {
        // Comes after the punch so that it overrides the forward 1 set there.
        input.z = -1;
    }
    arm.armInputCache = input;
    return input;
}

Vector3 InputPlayer::AimOffset(int right) {
    const Vector3 toTarget = targetArmDiff();
    // A target beside or behind gives no shift, which also keeps the division below away from
    // zero.
    if (toTarget.z <= 0) {
        return {};
    }
    const Vector3 reach = _armController->armSettings(right).area().size();
    const float steepness = Clamp01(std::abs(toTarget.y) / toTarget.z);

    // The height counts more the steeper the line to the target. With the target 1 up and 2 ahead
    // and a reach of 2, steepness is 0.5 and the shift 1 / 2 * 0.5 = 0.25.
    Vector3 offset{0, Clamp(toTarget.y / reach.y * steepness, -kMostAimShift, kMostAimShift), 0};
    if (!GetGadget(0) && !GetGadget(1)) {
        // Only with both claws empty, and mirrored between the arms: 0.2 for the left is -0.2 for
        // the right.
        offset.x = Clamp(toTarget.x / reach.x, -kMostAimShift, kMostAimShift) * (right ? -1.0f : 1.0f);
    }
    return offset;
}

Vector3 InputPlayer::HomePunch(int right, Vector3 input) {
    const Ref<CreatureBody> target = currentTarget();
    // Without homing the player's own x and y steer the punch. A gadget in the claw, a lost
    // lock-on or a turn made with both arms each rule homing out.
    if (!_armController->IsPunchingHoming(right) || GetGadget(right) || !target || !lockOn() || _armRot != 0) {
        return {input.x, input.y, 1};
    }
    Vector3 way = _myBody->cachedInvRot() * (target->centerPos() - _armController->GetArmBodyPosWorld(right));
    if (_armController->armSettings(right).punchingRatio < 1) {
        // While the ratio is below 1 the forward part is fixed, which changes the angle as well: a
        // target 1 up and 4 ahead gives (0, 1, 1), so the punch rises at 45 degrees. From 1 on, it
        // heads straight for the target.
        way.z = 1;
    }
    return way.normalized();
}

bool InputPlayer::IsPunching(int right) {
    Arm& arm = _arms.at(right);
    if (HasInputFlag(eInputFlags::ProhibitPunch)) {
        // Dropped, so that a punch requested during the ban does not come out once the ban is
        // lifted.
        arm.accelerationPunching = false;
        return false;
    }
    if (IsHeld(TriggerOf(right))) {
        return true;
    }
    if (arm.accelerationPunching && _armController->armSettings(right).canPunch()) {
        arm.accelerationPunchingDone = true;
        return true;
    }
    // Overwrites a request that the arm could not carry out, so it does not wait for the arm to be
    // ready.
    arm.accelerationPunching = ControlManager::GetAccelerationPunching(_playerId, right);
    return arm.accelerationPunching;
}

bool InputPlayer::IsShoulderTrigger(int right) {
    return _arms.at(right).isSholuderTrriger.Get([&] {
        // A forbidden guard also makes `IsCrawClose` answer no outside the arm pose mode, since
        // that asks here.
        const bool isProhibited = HasInputFlag(right ? eInputFlags::ProhibitGuardR : eInputFlags::ProhibitGuardL);
        return !isProhibited && !IsBeforeFight() && IsHeld(ShoulderOf(right));
    });
}

bool InputPlayer::IsCrawClose(int right) {
    return _arms.at(right).isCrawCloseCahce.Get(
        [&] { return HasPoseMode(ePoseMode::Arm) ? InputAi::IsCrawClose(right) : IsShoulderTrigger(right); });
}

bool InputPlayer::IsPickingUp(int right, eGadgetType /*gadType*/, Ref<AttackSensorScissor> /*scissor*/) {
    const bool isOnPad = ControlManager::DeviceOf(_playerId) == eControlDevice::Pad;
    // Off the pad this is the button that `Purge` reads too, so one press answers both questions.
    return IsPressed(isOnPad ? ShoulderOf(right) : FaceButtonOf(right));
}

bool InputPlayer::MayPurge() { return !Tutorial::IsProhibitedEquip() && !IsBeforeFight(); }

bool InputPlayer::Purge(int right) {
    return MayPurge() && !Tutorial::decideWait() && IsPressed(FaceButtonOf(right)) && BattleManager::isExists() &&
           !BattleManager::Instance()->isInterval();
}

float InputPlayer::StruggleLimit() const {
    const std::optional<UnitParam>& unit = _params->unitParam();
    if (!CampaignManager::isCampaign() || !unit || _myBody->downCount() <= 1) {
        return kMaxFloat;
    }
    // Soul level 1 gives 0.5, level 6 gives 0.75 and level 11 gives 1; touch controls raise 0.5 to
    // 0.6.
    const float limit = (1 + static_cast<float>(unit->GetSoulLevel(0) - 1) / 10) / 2;
    return UITouchToStick::IsActiveFor(_playerId) ? limit * kTouchStruggleBonus : limit;
}

Vector3 InputPlayer::struggleCenterOfMass() {
    if (!ControlManager::isExists()) {
        return {};
    }
    Vector3 left;
    Vector3 right;
    ControlManager::Instance()->GetStruggleArmInput(_playerId, left, right, _armController->IsPunchingState(0),
                                                    _armController->IsPunchingState(1), StruggleLimit());
    // Just the left arm's push is held between calls; the right one counts as it is read.
    return m_VoskAi->CalcStruggleCenter(CalcStruggleArm(left), right);
}

Vector3 InputPlayer::CalcStruggleArm(Vector3 input) {
    if (input != Vector3::zero) {
        // The length never shrinks while the creature is down: after a push of 0.8, one of 0.3
        // another way turns the result but keeps it 0.8 long. With the stick at rest the last push
        // stays.
        struggleMagnitude = std::max(struggleMagnitude, input.magnitude());
        strugglePrevL = input.normalized() * struggleMagnitude;
    }
    return strugglePrevL;
}

void InputPlayer::OnDown() {
    strugglePrevL = {};
    struggleMagnitude = 0;
}

void InputPlayer::GetStruggleTorque(Vector3& torque) {
    const Ref<ControlManager> controls = ControlManager::Instance();
    if (!controls || !_camera) {
        return;
    }
    // Both sticks add up, so opposite swings cancel out.
    const Vector2 swing = controls->GetStickVelocity(_playerId, 0) + controls->GetStickVelocity(_playerId, 1);
    const Quaternion view = _camera->armRotation();
    const Quaternion roll =
        Quaternion::AngleAxis(swing.x, view * Vector3::forward) * Quaternion::AngleAxis(swing.y, view * Vector3::right);
    // Without a rotation `torque` keeps the caller's value. Otherwise it gets a direction of
    // length 1, however fast the sticks swing.
    if (roll.w != 1) {
        Vector3 angles = roll.eulerAngles();
        Math::AngleNormalizeVector(angles);
        torque = angles.normalized();
    }
}

}  // namespace zentrox
