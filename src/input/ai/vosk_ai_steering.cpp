/*
 * Steers the arms. ArmVerocityRatio answers with a vector whose x and y move the claw within its
 * reach box and whose z stretches the arm or pulls it back. It tries its cases in order of
 * urgency, so a skill outranks a punch and a punch outranks moving the claw to a picked point.
 * Such points are kept in _arms as ratios of the box; ArmVerocityRatioByTarget steers to one until
 * the claw is near, then has RecalcTargetArmPos pick the next. On several paths a held gadget may
 * still alter the vector. The last methods shift the centre of mass while the body struggles.
 */
#include "battle/cameras/battle_camera.h"
#include "battle/stage/center_of_stage.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/core/math/random.h"
#include "engine/physics/rigid_body.h"
#include "framework/math/vector_extensions.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_interface.h"
#include "input/ai/vosk_ai.h"
#include "input/control_manager.h"
#include "input/input_base.h"

namespace zentrox {

namespace {

/// The z of a steering answer.
constexpr float kStretch = 1;
constexpr float kPullBack = -1;

/// Shares of an arm's reach box.
constexpr float kMiddle = 0.5f;
constexpr float kTop = 0.99f;
constexpr float kLowestEmptyClaw = 0.4f;
// Compared with a squared length, so a claw about 0.32 of the box away counts as arrived.
constexpr float kArrivalSquared = 0.1f;

// With this gain, 0.01 of the box still to go already asks for a speed of 1.
constexpr float kSteeringGain = 100;
/// A contact whose normal lies between this and level is one that the claw can lift by.
constexpr float kLowestLiftNormalY = -0.5f;

float LowerHalf() { return Random().Range(0.0f, kMiddle); }
float UpperHalf() { return Random().Range(kMiddle, 1.0f); }
// Arm 0 owns the low x half of the box, and the other arm the high half.
float OwnHalf(int index) { return index == 0 ? LowerHalf() : UpperHalf(); }
float OuterEdge(int index) { return index == 0 ? 0 : 1; }

}  // namespace

Vector3 VoskAi::ArmVerocityRatio(int index, Vector3 currentPosRatio, eGadgetType gadget, Vector3 centerOffset) {
    Vector3 velocity;
    // A skill that answers fills velocity itself, and the answer leaves at once, without the
    // gadget and crossing corrections.
    if (const Ref<ISkill> skill = hyperSkill(); skill && skill->AiArmVerocityRatio(velocity, index, currentPosRatio)) {
        return velocity;
    }
    // This comes before the punch case, so an arm of a counted-out or overturned body pushes down
    // even in mid-punch.
    if (_myBody->isLoserCounting() || (HasAiFlag(AI_FLAGS::DownArmUpVecDown) && _myBody->cachedUp().y < 0)) {
        return {0, -1, GetArmZ(index)};
    }
    if (_armController->IsPunchingState(index)) {
        return SteerPunch(index, currentPosRatio, gadget, centerOffset);
    }

    const Arm& arm = _arms.at(index);
    if (arm.armState == eARMSTATE::PreparePunch) {
        velocity = {arm.armDefaultDirection.x, arm.armDefaultDirection.y, kPullBack};
        ModifyArmVelocityByGadget(velocity, index, currentPosRatio);
        return velocity;
    }
    // Only the arm chosen by WalkToGadget reaches for the gadget; another arm goes on to the cases
    // below.
    if (_state == eSTATE::PICKUP && index == _pickUpArm && _pickupTarget) {
        return ArmVerocityRatioByHoming(index, _pickupTarget->centerPosition());
    }
    // The idle path at the end is left for an arm in its default state that has an armTarget,
    // outside the tutorial.
    if (Tutorial::tutorialExec() || arm.armState != eARMSTATE::Default || arm.armTarget == kNoArm) {
        return HasAiFlag(AI_FLAGS::ScissorHoming) ? ArmVerocityRatioByHoming(index, targetCenterPosition())
                                                  : ArmVerocityRatioByTarget(index, currentPosRatio);
    }
    return SteerIdleArm(index, currentPosRatio);
}

// An empty claw homes on the target body. Otherwise the arm is steered with a zero stick about the
// gadget's own centre plus centerOffset, and z is set afterwards so that the punch stretches
// whatever GetArmMove wrote there.
Vector3 VoskAi::SteerPunch(int index, Vector3 currentPosRatio, eGadgetType gadget, Vector3 centerOffset) const {
    Vector3 velocity;
    if (gadget == eGadgetType::None && _targetBody) {
        velocity = CalcHomingArmLocalVector(index);
        ModifyArmVelocity(velocity, index, currentPosRatio);
    } else {
        const GadgetDictionary::GadgetInfo& kind = *GadgetDictionary::Instance()->GetGadgetInfo(gadget);
        const Vector3 center = kind.parameter()->_armEquipedCenterOfset + centerOffset;
        ControlManager::GetArmMove(velocity, index, Vector2::zero, currentPosRatio, center);
        velocity.z = kStretch;
    }
    return velocity;
}

Vector3 VoskAi::SteerIdleArm(int index, Vector3 currentPosRatio) {
    Vector3 velocity = _arms[index].armDefaultDirection;
    // At the top of the box a rising default direction loses its y, unless RiseArm lets it push
    // on.
    if (velocity.y > 0 && currentPosRatio.y >= kTop && !HasAiFlag(AI_FLAGS::RiseArm)) {
        velocity.y = 0;
    }
    ModifyArmVelocity(velocity, index, currentPosRatio);
    // Set before the gadget is asked, so that a gadget can still stretch an idle arm.
    velocity.z = kPullBack;
    ModifyArmVelocityByGadget(velocity, index, currentPosRatio);
    return velocity;
}

// Normalized before z is replaced, so x and y shrink when the point lies mostly ahead of the claw:
// a local direction of (0.6, 0, 0.8) steers with x 0.6. CalcHomingArmLocalVector drops z first and
// so keeps x and y at full length.
Vector3 VoskAi::ArmVerocityRatioByHoming(int index, Vector3 point) const {
    const Vector3 claw = _armController->GetArmPhysics(index)->lastBody()->position();
    const Vector3 direction = (_myBody->cachedInvRot() * (point - claw)).normalized();
    return {direction.x, direction.y, kPullBack};
}

Vector3 VoskAi::CalcHomingArmLocalVector(int index) const {
    const Vector3 toTarget = _targetBody->centerPos() - _armController->GetArmBodyPosWorld(index);
    const Vector2 direction = XY(_myBody->cachedInvRot() * toTarget).normalized();
    return {direction.x, direction.y, kStretch};
}

float VoskAi::GetArmZ(int index) const {
    return KeepsStretching(index) || (_input && _input->IsPunching(index)) ? kStretch : kPullBack;
}

// Unlike GetArmZ, which asks the input whether it is punching, this asks the arm controller, so it
// follows the state the arm is really in.
float VoskAi::GetTargetArmZ(int index) const {
    return KeepsStretching(index) || _armController->IsPunchingState(index) ? kStretch : kPullBack;
}

Vector3 VoskAi::ArmVerocityRatioByTarget(int index, Vector3 currentPosRatio) {
    Arm& arm = _arms.at(index);
    arm.targetArmPosRatio.z = GetTargetArmZ(index);
    const Vector3 remaining = arm.targetArmPosRatio - currentPosRatio;
    // Depth is left out of the arrival test. Dexterity above 1 widens it: at 2 the limit is 0.2,
    // or about 0.45 of the box. A changed arm state forces a new point even when the claw is far
    // from the old one.
    if (XY(remaining).sqrMagnitude() < kArrivalSquared * std::max(1.0f, _params->dexterity()) || arm.armStateChanged) {
        arm.armStateChanged = false;
        RecalcTargetArmPos(index);
    }

    // The remaining way was measured before the new point was picked, so the claw turns toward
    // that point on the next call.
    Vector3 velocity = Clamp1_1(remaining * kSteeringGain);
    ModifyArmVelocityByGadget(velocity, index, currentPosRatio);
    return velocity;
}

// Without a target the old point stays. The cases run from the most specific down: an overturned
// target is reached for low at the outer edge, then the claw's own contact decides, then the
// body's contact, and last the stance.
void VoskAi::RecalcTargetArmPos(int index) {
    if (!_targetBody) {
        return;
    }

    Vector2 point;
    if (_targetBody->cachedUp().y < 0) {
        point = {OuterEdge(index), LowerHalf()};
    } else if (const Ref<CollisionSensorCluster> sensor = m_Sensors[index]; sensor && sensor->isCollided()) {
        point = LimitArm(PointOnContact(index, sensor->CollisionNormal().y), index);
    } else if (_myBody->isCollided()) {
        point = {OwnHalf(index), Random().Value()};
    } else {
        // A LIFT_UP set by PointOnContact is taken back here, once a point is picked with nothing
        // touched.
        _state = eSTATE::NORMAL;
        point = PointOfStance(index);
    }
    SetTarGetArmPosRatio(index, {point.x, point.y, GetTargetArmZ(index)});
}

/// A claw that lies on something presses down, and one that is beside or under it lifts.
Vector2 VoskAi::PointOnContact(int index, float normalY) {
    if (normalY > 0) {
        return {OwnHalf(index), 0};
    }
    // For example, a normal y of -0.2 sends the claw to the top of the box to lift, while -0.8, or
    // an _aiLevel below 1, gives a random height in the upper half.
    if (normalY > kLowestLiftNormalY && _aiLevel >= 1) {
        _state = eSTATE::LIFT_UP;
        return {OwnHalf(index), 1};
    }
    return {OwnHalf(index), UpperHalf()};
}

Vector2 VoskAi::PointOfStance(int index) const {
    if (_params->parametor()._kamae == eKamae::Stay) {
        // The unit direction runs from -1 to 1 and the box from 0 to 1, hence one plus aim,
        // halved: a target straight to the right gives (1, 0.5). Without a gadget the aim is zero
        // and the claw rests in the middle.
        const Vector3 toTarget = _myBody->cachedInvRot() * (_targetBody->centerPos() - centerPosition());
        const Vector2 aim = GetGadget(index) ? XY(toTarget).normalized() : Vector2::zero;
        return LimitArm((Vector2::one + aim) / 2, index);
    }
    if (_aiLevel >= 1) {
        // A fresh target is hammered from above, and a weakened one is scooped from below.
        return {kMiddle, Clamp01(LowerHalf() + (1 - _targetBody->damageRatio()) * kMiddle)};
    }
    return {OuterEdge(index), UpperHalf()};
}

// With LimitUnderArm the claw stays in the lower half and x may not leave the middle toward the
// arm's own side: for arm 0 an x of 0.2 becomes 0.5.
Vector2 VoskAi::LimitArm(Vector2 point, int index) const {
    if (!HasAiFlag(AI_FLAGS::LimitUnderArm)) {
        return point;
    }
    return {index == 0 ? std::max(point.x, kMiddle) : std::min(point.x, kMiddle), std::min(point.y, kMiddle)};
}

/// Keeps the arms from crossing, and an empty claw out of the ground.
void VoskAi::ModifyArmVelocity(Vector3& velocity, int index, Vector3 currentPosRatio) const {
    if (HasAiFlag(AI_FLAGS::AllowCrossArm)) {
        return;
    }
    const float inward = index == 0 ? 1 : -1;
    // Only a claw already past the middle and still moving inward is turned back. Arm 0 at x 0.6
    // with velocity 0.3 gets -0.3; when it is moving outward it is left alone.
    if ((currentPosRatio.x - kMiddle) * inward > 0 && velocity.x * inward > 0) {
        velocity.x = -velocity.x;
    }
    if (!GetGadget(index) && currentPosRatio.y < kLowestEmptyClaw && velocity.y < 0) {
        velocity.y = -velocity.y;
    }
}

void VoskAi::ModifyArmVelocityByGadget(Vector3& velocity, int index, Vector3 currentPosRatio) {
    Arm& arm = _arms[index];
    if (const Ref<Gadget> gadget = GetGadget(index)) {
        arm.armControlledByGadget = gadget->ModifyAiArmVelocity(velocity, index, currentPosRatio, arm.armState);
    }
}

// Replaces just the sideways speed, so that a gadget whose range crosses the area's margin is
// drawn back while height and stretch stay as they were.
void VoskAi::ModifyArmByGadgetArea(Vector3& velocity, int index) const {
    const Ref<Gadget> gadget = GetGadget(index);
    const Ref<AreaOfStage> area = CenterOfStage::isExists() ? CenterOfStage::Instance().As<AreaOfStage>() : nullptr;
    Vector3 correction;
    if (gadget && area && area->ProjectToAreaMargin(correction, gadget->transform().position(), gadget->Range())) {
        velocity.x = XY(_myBody->cachedInvRot() * correction).normalized().x;
    }
}

void VoskAi::ModifyAiArmRotYRatio(float& ratio) const {
    for (int index = 0; index < kArmCount; ++index) {
        // The first gadget that answers wins, so a lower arm index has priority.
        if (const Ref<Gadget> gadget = GetGadget(index); gadget && gadget->ModifyAiArmRotYRatio(ratio)) {
            return;
        }
    }
}

// A count of zero or less sets no limit. With a count of 2 the body struggles on its first and
// second down but not on its third.
bool VoskAi::struggleEnable() const { return _struggleCount <= 0 || _struggleCount >= _myBody->downCount(); }

Vector3 VoskAi::struggleCenterOfMass() const {
    const bool struggles = HasAiFlag(AI_FLAGS::StruggleWhieDown) && struggleEnable();
    // Two raised arms give an offset of 1 ahead and 2 down.
    return struggles ? CalcStruggleCenter(Vector3::up, Vector3::up) : Vector3::zero;
}

Vector3 VoskAi::CalcStruggleCenter(Vector3 armL, Vector3 armR) const {
    // Without a real camera the body's own rotation says which way is ahead.
    const Quaternion view = _camera && _camera->realCamera() ? _camera->realCameraRotation() : _myBody->cachedRot();
    const Vector3 ahead = XZVector(view * Vector3::forward).normalized();
    const Vector3 push = (armL + armR) / 2;
    const Vector3 level = Cross(Vector3::up, ahead) * push.x + ahead * push.y;
    // The level part is turned from world into body space, while the downward part is added
    // unturned and so follows the body's own axis.
    return _myBody->cachedInvRot() * level + Vector3::down * (armL.magnitude() + armR.magnitude());
}

}  // namespace zentrox
