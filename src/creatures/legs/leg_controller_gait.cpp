/*
 * Turns movement into a walking rhythm and a posture for the legs. Two phases, one for the left
 * side and one for the right, advance with walking and turning, while arms, slopes and dash states
 * set how high each side stands. UpdateLegPosition gathers these in order, hands them to the leg
 * job and then adds the balancing rotations to the solvers. The sine stored for a leg comes from
 * the same phase formula as the job's foot path, so the friction code agrees with the job on which
 * feet are swinging.
 */
#include "battle/effects/effects_manager.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/joints/physics_rotation_syncer.h"
#include "creatures/legs/ground_sensor.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/custom_sounds.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/animation/ik_chain.h"
#include "framework/math/math.h"
#include "framework/physics/physics_settings.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

/// Of the phase, for each unit of speed.
constexpr float kRadiansPerSecond = 3;
/// The share of the way that an eased value goes in one step.
constexpr float kEasePerStep = 0.1f;

}  // namespace

void LegController::UpdateLegPosition(float deltaTime) {
    UpdateCycle(deltaTime, cycleMoving());
    if (_inputBase) {
        UpdateHeightOffset(deltaTime);
        LeanWithArm(0);
        LeanWithArm(1);
    }
    const Stance stance = UpdateStance();
    if (_moving != Vector3::zero) {
        // Keeps the last heading after the creature has stopped, when _moving itself no longer
        // tells it.
        _prevNonZeroMoving = _moving.normalized();
    }
    // Must come before the job, because Capture needs the parent of the first leg's target.
    if (_legCount == 0) {
        return;
    }

    // The job is completed before JobCache gives it new values. Capture must then precede Execute,
    // which aims its rays from the captured pose.
    JobComplete();
    JobCache(stance.width, stance.offset);
    _job.Capture(_cycle, *GetTarget(0, 0)->parent());
    _job.OnScedule();
    _job.Execute();
    _scheduled = true;
    ApplyAdditiveRotations();
}

float LegController::walkingSycleSpeed() const {
    const float bonus =
        _bodyController ? std::max(0.0f, _verticalPlusCycleSpeed) * _bodyController->verticalRatio() : 0;
    return std::max(_walkingDirection.z, _walkingDirection.x) + bonus;
}

void LegController::UpdateCycle(float deltaTime, Vector3 moving) {
    // Giants step slowly.
    moving /= _scaledCache;
    if (canMoveCycle()) {
        const float speed = walkingSycleSpeed();
        const float turn = Clamp(_moveRotY, -1, 1);
        const float turning = speed * turn * rotYMulStay();
        const std::array<float, 2> walking = WalkingCycleRates(moving, speed, turn);
        // Turning and walking compete for a side's phase and are not added together here. A rate
        // of 1 moves the phase by 3 radians per second, a full step cycle in about 2.1 s.
        _cycle[0] += Math::GetMajor(-turning, walking[0]) * kRadiansPerSecond * deltaTime;
        _cycle[1] += Math::GetMajor(turning, walking[1]) * kRadiansPerSecond * deltaTime;
    }
    WrapCycles();

    if (IsLegToDefaultCycle(moving)) {
        // Phase already puts the two sides half a turn apart, so equal cycles give an even walk.
        // Each side covers half the gap: with cycles 0 and 1 and a step of 0.1 s, they become 0.05
        // and 0.95. A gap of half a turn or more closes the other way round the circle.
        const float gap = _cycle[1] - _cycle[0];
        const float drift = (std::abs(gap) < kPi ? gap : -gap) / 2 * deltaTime;
        _cycle[0] += drift;
        _cycle[1] -= drift;
    }
    for (const int side : {0, 1}) {
        for (int index = 0; index < _legCount; ++index) {
            _legs[side][index].sine = std::sin(LegControllerJob::Phase(side, _cycle[side], index, _legCount));
        }
    }
}

/// Also settles which way the steps point. Reversing runs the phase backward, so that no foot has to jump.
std::array<float, 2> LegController::WalkingCycleRates(const Vector3& moving, float speed, float turn) {
    if (moving.x == 0 && moving.z == 0) {
        return {};
    }
    const float pace = std::hypot(moving.x * speed, moving.z * speed);
    const float steer = turn * rotYMul();

    if (std::abs(moving.z) >= std::abs(moving.x)) {
        if (!std::exchange(_isWalkingFB, true)) {
            // The sign is fixed when forward or backward walking begins and kept until a sideways
            // walk comes between. Starting forward gives a negative rate, and reversing from there
            // gives a positive one, so the feet retrace their path.
            _walkingSign = {1, 1, Sign(moving.z)};
        }
        const float rate = -Sign(moving.z * speed) * _walkingSign.z * pace;
        // The turn speeds up one side and slows the other: a rate of -2 with a steer of 0.5 gives
        // -2.5 and -1.5.
        return {rate - steer, rate + steer};
    }

    if (std::exchange(_isWalkingFB, false)) {
        _walkingSign.x = Sign(moving.x);
    }
    // Is 1 while the creature moves toward the side it set out for, and -1 once it has reversed.
    _walkingSign.z = _walkingSign.x * Sign(moving.x);
    const float rate = -Sign(moving.x * speed) * _walkingSign.x * pace;
    return {rate + (moving.x < 0 ? std::abs(steer) : 0), rate - (moving.x > 0 ? std::abs(steer) : 0)};
}

void LegController::WrapCycles() {
    const CustomSounds* sounds = _param ? _param->customSound() : nullptr;
    for (float& cycle : _cycle) {
        // Has to be tested before the wrap, which removes the evidence that half a turn was
        // passed. The sound follows a side's cycle, however many legs that side has.
        if (std::abs(cycle) > kPi && sounds && sounds->_walk) {
            EffectsManager::SoundEffect(sounds->_walk, transform().position());
        }
        cycle = Math::RadCycle(cycle);
    }
}

bool LegController::IsLegToDefaultCycle(const Vector3& moving) const {
    const float ahead = std::abs(moving.z);
    const bool prefersSideways = _walkingDirection.z < _walkingDirection.x;
    // The sides are drawn back into step only when walking ahead outweighs both sidestepping and
    // turning, since a turn drives them at different rates. Creatures that walk faster sideways
    // must be moving straight ahead.
    return ahead > 0 && ahead >= std::abs(moving.x) && ahead >= std::abs(_moveRotY) &&
           (!prefersSideways || moving.x == 0);
}

void LegController::UpdateHeightOffset(float deltaTime) {
    constexpr float kDeadZone = 0.1f;
    constexpr float kDeepestCrouch = -0.4f;

    const float wish = _inputBase->BodyUpRatio();
    // A held input moves the height at a steady speed, so a full wish downward reaches the deepest
    // crouch in 0.4 s. Inside the dead zone the height eases back to zero.
    _heightOffset = std::abs(wish) > kDeadZone ? Clamp(_heightOffset + wish * deltaTime, kDeepestCrouch, _yRange)
                                               : Lerp(_heightOffset, 0, deltaTime);
}

/// An arm that reaches up or down takes its side of the body with it.
void LegController::LeanWithArm(int side) {
    constexpr float kRisePerStrain = 0.5f;
    constexpr float kLowestLean = -0.5f;
    constexpr float kHighestLean = 0.1f;
    if (!_armController || _inputBase->IsPunching(side)) {
        return;
    }

    const float strain = _armController->armSettings(side).cutoutRatio.y;
    if (strain > kShortestDirection && _moving == Vector3::zero) {
        // Adds up from call to call while the creature stands still: a strain of 0.2 raises the
        // side by 0.1 per call until it reaches 1.
        _upRatio[side] = Clamp(_upRatio[side] + kRisePerStrain * strain, -1, 1);
        return;
    }
    float lean = 0;
    // The test of aim.z also guards the division below. With a _yRange of 1, an aim of -0.3 up and
    // 0.6 ahead gives a lean of -0.3 * 0.5 = -0.15.
    if (const Vector3 aim = _inputBase->targetArmDiff(); aim.z != 0 && !_onWall) {
        lean = Clamp(aim.y / _yRange * Clamp01(std::abs(aim.y / aim.z)), kLowestLean, kHighestLean);
    }
    _upRatio[side] = Lerp(_upRatio[side], lean, kEasePerStep);
}

LegController::Stance LegController::UpdateStance() {
    constexpr float kCrouchedWidth = 0.5f;

    // On a slope the uphill side has less room to bend or stretch.
    const float tilt = Dot(_cachedRot * Vector3::right, _groundNormalLerped);
    // With a tilt of 0.25 the left side has 0.75 of its room, and the right keeps 1 because the
    // share is clamped.
    const std::array room{Clamp01(1 - tilt), Clamp01(1 + tilt)};

    if (State() == STATE::WALK) {
        return {};
    }
    if (State() == STATE::PREPARE_DASH && !canMoveCycle()) {
        for (const int side : {0, 1}) {
            // Starts from the present value at each call, so the side closes in faster than a
            // straight line in time would.
            _upRatio[side] =
                Lerp(_upRatio[side], -room[side] * _jumpPrepepareUpratio, _stateTimer / _stateLengthPrepare);
        }
        return {.width = kCrouchedWidth};
    }
    if (!isDash()) {
        _upRatio = {};
        return {};
    }
    if (isHoldingBoost()) {
        // Upright or lying on its side, the creature tucks fully; the tuck fades as it turns over.
        // At an up.y of -0.5 the tuck is 0.5 and the width 0.75.
        const float tuck = Clamp01(1 + _cachedUp.y);
        _upRatio = {-tuck * room[0] * _jumpPrepepareUpratio, -tuck * room[1] * _jumpPrepepareUpratio};
        return {.width = Lerp(1, kCrouchedWidth, tuck)};
    }
    _upRatio = {room[0] * _dashRadiusRatio.y, room[1] * _dashRadiusRatio.y};
    // The feet trail behind the body, opposite to the dash.
    return {.offset = Scale(_dashDirection, _dashRadiusRatio) * -_legTargetMoveRaidus};
}

float LegController::GetUpRatioCombined(int side) const {
    return _upratioCombined[side].Get([&] {
        // The lessons set the height at which the player's claws meet the teacher.
        if (_body && _body->teamId() == eTEAM_ID::P0 && (Tutorial::IsScissorTut() || Tutorial::IsPunchingTut())) {
            return 0.0f;
        }
        float lift = _upRatio[side] + GetEffectorUpratio(side);
        if (!_body || _body->creatureType() != eCreatureType::Deer) {
            lift = Clamp01(lift);
        }
        const float overturn = _downToUpThresound - _cachedUp.y;
        // A body turned past the threshold stretches its legs to push itself over: 0.25 beyond it
        // adds 0.5. This path clamps the result for a Deer too.
        return _downToUpRatio && overturn > 0 ? Clamp01(lift + std::sqrt(overturn)) : lift;
    });
}

float LegController::MeanFootLift(int side, int legCount) const {
    constexpr float kShareMadeUp = 0.5f;
    if (!_isPhysicsEnable || legCount <= 0) {
        return 0;
    }
    float lift = 0;
    for (int index = 0; index < legCount; ++index) {
        const Leg& leg = _legs[side][index];
        lift += leg.sensor->worldCenterOfMass().y - leg.target->position().y;
    }
    // A giant that measured in the world's units, and answered in its own, would overshoot and bounce.
    const float range = _yRange * std::max(1.0f, _scaledCache);
    // Feet held 0.2 and 0.4 above their targets average 0.3, which gives 0.1 with a _yRange of 1.5
    // and a scale of 1.
    return Clamp01(lift / static_cast<float>(legCount) / range * kShareMadeUp);
}

void LegController::UpdateModeLegUpRot() {
    if (!_bodyController) {
        return;
    }
    // Taking out the forward part leaves only roll to correct, so the legs do not work against a
    // pitch.
    const Vector3 sidewaysNormal = ProjectOnPlane(bodyNormal(), _cachedRot * Vector3::forward);
    const float skill = _param ? Clamp01(_param->resistance()) : 1;
    // Damage wears the balance away: a skill of 0.5 and a limit of 40 degrees allow 15 degrees at
    // a damage ratio of 0.25, and none at 1.
    const float limit = skill * _balancingLimitAnlge * (1 - Clamp01(_bodyController->damageRatioForStable()));

    _bodyUp2GroundNormalRot = Quaternion::FromTo(_cachedUp, sidewaysNormal);
    Math::LimitAngleRotation(_bodyUp2GroundNormalRot, limit, skill);
}

/// Legs in the air swing toward the ground that the body has rolled away from.
void LegController::BalancingUpdate() {
    if (!_isPhysicsEnable || !_body) {
        return;
    }
    for (std::vector<Leg>& side : _legs) {
        for (Leg& leg : side) {
            const bool rests = leg.sensor->isOnGround() || _body->isLoserCounting();
            // A planted leg eases back to no correction instead of snapping, a tenth of the way
            // per call.
            leg.balancingRot =
                Slerp(leg.balancingRot, rests ? Quaternion::identity : _bodyUp2GroundNormalRot, kEasePerStep);
        }
    }
}

void LegController::ApplyAdditiveRotations() {
    for (const int side : {0, 1}) {
        const Quaternion toWall = Quaternion::AngleAxis(_legAdditiveRotation[side], _cachedRot * Vector3::forward);
        for (const Leg& leg : _legs[side]) {
            if (leg.solver) {
                // The lean toward a wall is added only for a foot off the ground; a planted foot
                // gets the balancing rotation alone.
                leg.solver->SetAdditiveRotation(
                    1, leg.sensor->isOnGround() ? leg.balancingRot : toWall * leg.balancingRot);
                leg.solver->SetAdditiveRotation(2, leg.balancingRot);
            }
        }
    }
}

/// Swinging feet slide, so that only the planted ones move the body.
void LegController::UpdateLegFriction() {
    constexpr float kLeastTurn = 0.1f;

    const bool isStepping = std::abs(_moveRotY) > kLeastTurn || _moving != Vector3::zero;
    const bool isSkidding = State() == STATE::DASH || State() == STATE::DASH_END;
    const bool isSpinning = _body && _body->currentSkill() == eSkills::COPTER;
    // A creature stood up against a face that it cannot climb has nothing to hold on to: its feet slide down the face
    // and back along the ground until it stands on them again.
    const bool isPropped = isRearedUp();
    for (std::vector<Leg>& side : _legs) {
        for (Leg& leg : side) {
            // An override set from elsewhere wins over the choice by gait.
            eLegMaterialMode mode = _legMaterialModeOverride;
            if (mode == eLegMaterialMode::NONE) {
                const bool slides = isSpinning || isPropped || (isStepping && (isSkidding || leg.sine > 0));
                mode = slides ? eLegMaterialMode::ZEROFRICTION : eLegMaterialMode::ORIGINAL;
            }
            // The chain is touched only when the mode changes. An empty material stands for the
            // ORIGINAL mode.
            if (std::exchange(leg.materialMode, mode) != mode) {
                leg.chain->SetEndPhysicsMaterial(
                    mode == eLegMaterialMode::ZEROFRICTION
                        ? std::optional(PhysicsSettings::Instance()->zeroFrictionMaterial())
                        : std::nullopt);
            }
        }
    }
}

}  // namespace zentrox
