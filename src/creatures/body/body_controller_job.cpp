/*
 * Turns a snapshot of a creature into the accelerations for one physics step. `param` and `update`
 * must be filled first; then `DeriveRatios` works out the ratios that `Execute` depends on. Damage
 * and lost stamina become a tired ratio that shifts the centre of mass and a loss ratio that
 * weakens the righting torque. While the creature is being counted out, struggling takes the place
 * of turning. `StruggleTorque` and `DesiredRotY` are outputs that the next step reads back, so
 * `outputs` must be kept between steps.
 */
#include "creatures/body/body_controller_job.h"

#include "creatures/tuning/battle_param.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "framework/math/math.h"
#include "framework/math/vector_extensions.h"

namespace zentrox {
namespace {

/// From this many times on its back, a creature has no struggle left.
constexpr float kDownsToExhaustion = 4;

}  // namespace

void BodyControllerJob::DeriveRatios() {
    constexpr float kMostLostWhenRested = 0.3f;

    update.verticalRatio =
        update.body_isHyper ? 1 : Clamp01(Dot(update._transform_rotation * Vector3::up, update.bodyNormal));

    // A control ratio of 1 leaves the damage as it is, 0 triples it and 4 cuts it to a third.
    // Above 1 the burden is squared, so 1.5 counts as 2.25; the two branches meet at 1.
    const float burden = update.body_isHyper ? 0 : update.body_damageRatio * 3 / (2 * update.controlRatio + 1);
    update.damageRatioForStable = burden > 1 ? Square(burden) : burden;
    update.tiredRatio = update.damageRatioForStable * (1 - update.bodyStamina);

    // Collided with neither shell nor feet on the ground, the creature loses twice as much
    // righting torque. Full stamina still caps the loss: 0.4 doubles to 0.8 and is cut to 0.3.
    const bool isHeldAloft = update.body_isCollided && !update._isStayGround;
    const float lost = update.damageRatioForStable * (isHeldAloft ? 2.0f : 1.0f);
    update.controlTorqueDamageRatio = update.bodyStamina >= 1 ? std::min(lost, kMostLostWhenRested) : lost;
    update.isControlTorqueActive =
        update.controlTorqueDamageRatio < 1 && !update.body_isLoserCounting && update.controlRatio > 0;

    update.accelFactor = CalcAccelFactor();
}

// Progress is the speed times one plus the cosine between motion and wish, so motion against the
// wish counts as none. The factor is greatest up to a progress of 2.5 and gone at 5; straight
// along the wish those are speeds of 1.25 and 2.5.
float BodyControllerJob::CalcAccelFactor() const {
    constexpr float kGreatestFactor = 5;
    constexpr float kFadeSpeed = 5;

    if (update._rigidbody_velocity == Vector3::zero || update.forceRatio == Vector3::zero) {
        return 0;
    }
    const Vector3 wanted = (update.groundRotation * Scale(update.forceRatio, param._bodyAccel)).normalized();
    const float progress =
        update._rigidbody_velocity.magnitude() * (Dot(wanted, update._rigidbody_velocity.normalized()) + 1);
    return update.verticalRatio * kGreatestFactor * Clamp01((1 - progress / kFadeSpeed) * 2);
}

void BodyControllerJob::Execute() {
    outputs.CenterOfMass = CalcCenterOfMass();
    outputs.ControlTorque = CalcControlTorque();
    // Walking force stops while a dash is prepared, but is still worked out during the dash
    // itself.
    outputs.WForce = update._legControllerState == LegState::PREPARE_DASH ? Vector3{} : CalcWalkingForce();
    outputs.DashForce = update._legControllerState == LegState::DASH ? CalcDashForce() : Vector3{};
    outputs.WTorque = CalcTorque();
}

Vector3 BodyControllerJob::CalcCenterOfMass() const {
    // As the body tips, the shift eases to no more than it takes to finish the fall.
    float tired = std::min(kMostTired, update.tiredRatio);
    const bool isHoldingOut = tired > 1 && update.bodyStamina > 0 && update.canWalkOnGround && !update.body_isCollided;
    // The outer `min` lets the easing only lower the shift, so a tired ratio of 1 stays 1. A ratio
    // of 5 at a vertical ratio of 0.5 goes a quarter of the way to 3, giving 4.5; on its side it
    // reaches 3, or 2 while holding out.
    tired = std::min(tired, Lerp(tired, isHoldingOut ? 2 : 3, Square(1 - update.verticalRatio)));

    const float scale = param._scaleSizeCache;
    const Vector3 base = (param._centerOfMass + Vector3{update._Sway.x, 0, update._Sway.y}) * scale;
    const Vector3 tiredShift = CalcTiredVector() * (param._tiredMultiplyCache * tired);
    if (update.body_isLoserCounting) {
        return base + tiredShift + CalcStruggleShift();
    }
    return base + tiredShift * std::pow(scale, std::max(1.0f, param._tiredScalePowerCache));
}

/// Backward along the ground, toward the side to which the body already leans, unless a lesson leads its fall. One
/// that lies counted goes its own way again, or the led weight would roll it back onto its feet before the count ends.
Vector3 BodyControllerJob::CalcTiredVector() const {
    constexpr float kWidestAngle = 36 * kDegToRad;

    if (update._tiredVectorOverride != Vector3::zero && !update.body_isLoserCounting) {
        return update._tiredVectorOverride;
    }

    const Vector3 lean = update.groundRotation.inverse() * (update._transform_rotation * Vector3::up);
    // The angle is measured from straight back in the ground's frame. A lean straight to the right
    // gives 90 degrees, clamped to 36, so the result still points mostly backward: about 0.59
    // across and 0.81 back.
    const float angle = Clamp(std::atan2(lean.x, -lean.z), -kWidestAngle, kWidestAngle);
    return update._transform_rotation.inverse() *
           (update.groundRotation * Vector3{std::sin(angle), 0, -std::cos(angle)});
}

Vector3 BodyControllerJob::CalcStruggleShift() const {
    const float strength = Clamp01(1 - update.struggleDownCount / kDownsToExhaustion) * update.struggleStamina *
                           struggleResistance() * param._struggleMultiplyCache;
    const float reach = param._tiredMultiplyCache * Square(param._scaleSizeCache) * param._bodyRadisCache * 2;

    Vector3 direction = update._input_struggleCenterOfMass;
    if (update.flattensStruggle) {
        // The direction is in the body's frame, so it goes to the world's to lose its vertical
        // part and then comes back.
        direction =
            update._transform_rotation.inverse() * ProjectOnPlane(update._transform_rotation * direction, Vector3::up);
    }
    return direction * std::max(0.0f, strength * reach);
}

float BodyControllerJob::struggleResistance() const {
    // With a resistance of 1 the struggle is whole up to a damage ratio of 2 and gone at 3; with
    // 0.25 the limits are 1 and 2.
    return 1 - Clamp01(update.body_damageRatio - 2 * std::sqrt(std::max(0.0f, param._resistanceCache)));
}

Vector3 BodyControllerJob::CalcControlTorque() const {
    if (!update.isControlTorqueActive) {
        return {};
    }
    const Vector3& gain = param._bodyTorque;
    if (!update.canWalkOnGround && update.armController_IsAnyArmPunching && update.input_armRotX != 0) {
        return Vector3::right * (gain.y * -update.input_armRotX);
    }

    const float control = Clamp01(1 - update.controlTorqueDamageRatio);
    const Quaternion righting = Quaternion::FromTo(update._transform_rotation * Vector3::up, update.bodyNormal);
    const Vector3 degreesOff = NormalizedAngles(righting.eulerAngles());
    // The angle off upright pulls the body toward `bodyNormal`, and the spin it already has is
    // subtracted to damp the swing. Yaw is dropped below, since `CalcTurningTorque` handles it.
    const Vector3 turn =
        update._transform_rotation.inverse() * ((degreesOff - update.rigidBody_angularVelocity) * (control / 2));

    const bool isAirborne =
        update._legControllerState == LegState::DASH || update._legControllerState == LegState::DASH_END;
    const float rollGain = isAirborne || update.body_isHyper ? std::max(gain.z, gain.x) : gain.z;
    return {gain.x * (turn.x - control * update.input_armRotX), 0, rollGain * turn.z};
}

Vector3 BodyControllerJob::CalcWalkingForce() const {
    constexpr float kBackingThreshold = -0.3f;
    constexpr float kReferenceGravity = -1.6f;

    Vector3 wish = update.forceRatio * std::sqrt(update.rapidity);
    const bool isSlidingBack = (update.groundRotation.inverse() * update._rigidbody_velocity).z < 0;
    // Sliding back without clearly wishing to, the creature drives fully forward: a purely
    // sideways wish gets a z of 1, while a z of -0.5 stands.
    if (isSlidingBack && wish.z > kBackingThreshold && update.forceRatio != Vector3::zero) {
        wish.z = 1;
    }

    const Vector3& accel = param._bodyAccel;
    const Vector3 drive = update.groundRotation * Scale(wish, accel);
    const Vector3 direction = drive.normalized();
    Vector3 force = Scale(drive, {1 + update.accelFactor, 1, 1 + update.accelFactor});

    if (update._legControllerState != LegState::DASH && direction != Vector3::zero) {
        // Brake whatever motion the drive turns away from.
        const Vector3 motion = update._rigidbody_velocity.normalized();
        // Motion along the drive is not braked, motion across it is braked by the greatest
        // acceleration, and motion against it by twice that.
        const float brake = (1 - Dot(direction, motion)) * std::max({accel.x, accel.y, accel.z});
        force -= motion * (brake * update.verticalRatio);
    }
    return force * (Physics::gravity().y / kReferenceGravity);
}

Vector3 BodyControllerJob::CalcDashForce() const {
    constexpr float kHyperJumpRatio = 16;

    const Vector3& accel = param._bodyAccel;
    const float briskness = std::sqrt(update.rapidity);
    const Quaternion frame = update._input_isJumping ? update.cameraRot : update.groundRotation;
    const Vector3 dash =
        frame * update.dashDirection.normalized() * (briskness * BattleParam::dashMul * param.dashRatio);
    Vector3 force = dash * std::max(accel.x, accel.z);

    if (update._legController_isJump && update._input_isJumping) {
        const float ratio = update.body_isHyper ? std::max(param.jumpRatio, kHyperJumpRatio) : param.jumpRatio;
        // Dashing down a wall leaps away from it.
        const float offWall = update._onWall ? Clamp01(-2 * dash.y) : 0;
        // With `dash.y` at -0.25 the leap points halfway between up and the ground normal; from
        // -0.5 downward it follows the normal alone.
        force += Lerp(Vector3::up, update.groundNormal, offWall) * (ratio * briskness * BattleParam::jumpMul * accel.y);
    }
    const float footing = Clamp01(Dot(update.bodyNormal, update._transform_rotation * Vector3::up));
    return Scale(force, param._jumpMul) * (footing > 0.5f ? std::sqrt(footing) : footing);
}

Vector3 BodyControllerJob::CalcTorque() {
    if (!update.body_isLoserCounting) {
        return CalcTurningTorque();
    }
    // Zero stands for no earlier heading, so the first turn after the count does not strain from a
    // stale one.
    outputs.DesiredRotY = 0;
    return CalcStruggleTorque();
}

Vector3 BodyControllerJob::CalcTurningTorque() {
    constexpr float kStrainPerSecond = 10;  // degrees
    constexpr float kWidestStrain = 90;     ///< degrees

    // Past a tired ratio of 1 the turn weakens: it is halved at 1.5 and gone at 2.
    const float vigour = update.tiredRatio > 1 ? 2 - update.tiredRatio : 1;
    if (vigour <= 0) {
        return {};
    }
    const Vector3 facing =
        Quaternion::FromTo(Vector3::up, update.bodyNormal) * (update._transform_rotation * Vector3::forward);
    const float heading = std::atan2(facing.x, facing.z) * kRadToDeg;
    // Storing the current heading first drops the strain, unless the blocked turn below puts it
    // back.
    const float previous = std::exchange(outputs.DesiredRotY, heading);

    float torque = vigour * update._input_torqueRatio.y * param._bodyTorque.y * BattleParam::torqueMul;
    if (torque == 0 || update.isRotationFrozen) {
        return {};
    }
    if (update._input_powerTorque && update.canWalkOnGround && previous != 0) {
        // While the body fails to turn, the desired heading runs ahead by 10 degrees a second at
        // an input of 1. A lag of 5 degrees on an upright body then multiplies the torque by 6.
        const float advanced = previous + update._input_torqueRatio.y * Time::kStepSeconds * kStrainPerSecond;
        const float desired = Math::AngleRangeClamp(advanced, kWidestStrain, heading);
        const float lag = DeltaAngle(heading, desired);
        if (lag * torque > 0) {
            torque *= 1 + std::abs(lag) * update.verticalRatio;
            outputs.DesiredRotY = desired;
        }
    }
    return update.groundNormal * (torque * update.bodyStamina * update.verticalRatio * update.dexterity);
}

Vector3 BodyControllerJob::CalcStruggleTorque() {
    constexpr float kShareOfBodyTorque = 0.05f;

    if (update.verticalRatio > 0) {
        outputs.StruggleTorque = {};
        return {};
    }
    if (update._input_StruggleTorque != Vector3::zero) {
        // Adding and normalizing turns the direction gradually, and with no new input the last one
        // goes on acting.
        outputs.StruggleTorque = (outputs.StruggleTorque + update._input_StruggleTorque).normalized();
    }
    if (!update._isStayGround) {
        return {};
    }
    const float gain = std::max(param._bodyTorque.x, param._struggleTorqueOverride) * kShareOfBodyTorque;
    const float triesLeft = std::max(0.0f, kDownsToExhaustion - update.struggleDownCount);
    // The first time down gives 3 / 3, the second 2 / 3 and the fourth nothing.
    const float strength = triesLeft / (kDownsToExhaustion - 1) * struggleResistance() * update.struggleStamina;
    return outputs.StruggleTorque * (gain * strength);
}

}  // namespace zentrox
