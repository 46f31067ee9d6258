/*
 * Decides how hard the body turns toward its target and when it dashes or jumps. torqueRatio and
 * dashExecute are the entry points, and each keeps its decision in a cache because deciding has
 * side effects: a turn restarts the swing timer, and a dash uses up the request left by the
 * walking code. Turning also leaves _outOfAngle and _rotAngleDiff behind.
 */
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/physics/rigid_body.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "gadgets/skills/skill_interface.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"

namespace zentrox {

namespace {

constexpr float kFacingDegrees = 30;
constexpr float kFullTurnDegrees = 40;  ///< the error at which it turns with all its strength
constexpr float kTurnBraking = 10;      ///< degrees for each radian per second
constexpr float kLeastDexterity = 0.01f;
constexpr float kSwingingForce = 0.5f;

constexpr float kDashUpY = 0.7f;
constexpr float kDashStamina = 0.4f;
constexpr float kHoverCeiling = 30;
constexpr float kVoidDepth = 100;

}  // namespace

Vector3 VoskAi::torqueRatio() {
    if (!HasStateFlag(AI_STATE_FLAGS::FIRST_GROUND) || isRooted()) {
        return {};
    }
    return _torqueRatioCache.Get([&] { return Vector3::up * DecideTurn(); });
}

float VoskAi::DecideTurn() {
    _outOfAngle = false;
    if (!_targetBody || !_targetBody->isActiveAndEnabled()) {
        return 0;
    }

    // On a wall the angle is measured in the wall's plane.
    const Quaternion level = Quaternion::FromTo(-_bodyCtrl->bodyGravity(), Vector3::up);
    const Vector3 facing = level * _myBody->cachedRot() * Vector3::forward;
    const Vector3 toTarget = level * (targetGroundPosition() - _myBody->groundPoint()).normalized();
    const float angle = AngleNormalize(Quaternion::FromTo(facing, toTarget).eulerAngles().y);
    _rotAngleDiff = std::abs(angle);
    _outOfAngle = _rotAngleDiff > kFacingDegrees;

    const bool swings = sideWalker() && _input && std::abs(_input->forceRatio().z) > kSwingingForce;
    // Braking subtracts the present spin so that the body does not overshoot. At 20 degrees off
    // and 1 radian per second the turn is (20 - 10) / 40 = 0.25, and a dexterity of 0.5 doubles it
    // to 0.5.
    const float braking = Clamp(kTurnBraking * _rigid->angularVelocity().y, -180.0f, 180.0f);
    const float turn = swings ? SwingAcross(angle) : (angle - braking) / kFullTurnDegrees;
    return Clamp(turn / std::max(_params->dexterity(), kLeastDexterity), -1.0f, 1.0f);
}

/// A side walker advances by swinging past its target to one side and then the other.
float VoskAi::SwingAcross(float angle) {
    const float progress = InverseLerp(0, _pendulumTime, Time::now() - timeTorqueChanged);
    // Starts a new swing toward the target. It relies on _outOfAngle having been set by DecideTurn
    // first, and returns plain degrees, which the caller scales and clamps.
    if (progress >= 1 || _outOfAngle || _desiredLocalDirection.z < 0) {
        timeTorqueChanged = Time::now();
        torqueSign = Sign(angle);
        return angle;
    }
    // Full strength until the target is passed, then a fade into the opposite turn: with a sign of
    // 1 and progress at 0.75 the answer is -0.5.
    return angle * torqueSign >= 0 ? torqueSign : Lerp(torqueSign, -torqueSign, progress);
}

bool VoskAi::shouldDashUp() const { return _myBody->cachedUp().y > kDashUpY; }

bool VoskAi::shouldDashStamina() const { return _armController->GetMinimumStamina() > kDashStamina; }

bool VoskAi::dashExecute() {
    return _dashExecuteCache.Get([&] { return DecideDash(); });
}

bool VoskAi::DecideDash() {
    // Tested before isRooted, so even a rooted body can jump when there is no ground under it.
    _jumpUp = _myBody->HasBodyFlag(CreatureBody::BodyFlags::MechaMode) && isOverVoid();
    if (_jumpUp) {
        return true;
    }
    if (isRooted()) {
        return false;
    }
    bool dash = false;
    if (const Ref<ISkill> skill = activeSkill(); skill && skill->AiDash(dash, _jumpUp)) {
        return dash;
    }
    // Reading the request clears it, so one request gives one dash. When a skill has answered
    // above, the request stays for later.
    return std::exchange(_dashExecute, false);
}

// Applies below the hover ceiling with no stage within 100 under the centre. A body being counted
// out must also be upright enough.
bool VoskAi::isOverVoid() const {
    const bool canFly = !_myBody->isLoserCounting() || _myBody->cachedUp().y > _myBody->downUpY();
    return canFly && _myBody->cachedPos().y < kHoverCeiling &&
           !Physics::Raycast(centerPosition(), Vector3::down, kVoidDepth, Layer::MaskOf(Layer::kStage));
}

}  // namespace zentrox
