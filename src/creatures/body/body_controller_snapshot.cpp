/*
 * Copies the state of the creature, its legs and its input into `_job`, so that the posture
 * arithmetic can run without touching the scene. `CacheParameters` has to come first, since
 * `controlRatio` reads the cached resistance. In a step `CacheBody` must precede `CacheLegs`,
 * which needs the hyper and counting flags, and `CacheInput` must follow both, because it replaces
 * the camera rotation that the legs set. Fields not written in a step keep their last value, and
 * the sway relies on that.
 */
#include "battle/cameras/battle_camera.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/ground_sensor.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/skills/skill_spin.h"
#include "input/input_base.h"

namespace zentrox {

void BodyController::CacheParameters() {
    BodyControllerJob::ParamCache& param = _job.param;
    param._centerOfMass = _centerOfMass;
    param._bodyTorque = bodyTorque();
    param._bodyAccel = bodyAccel();
    param._jumpMul = _jumpMul;
    // Without a parameter holder the defaults of `ParamCache` stand, such as a scale of 1.
    if (!_params) {
        return;
    }
    const PCParameter& record = _params->parametor();
    param._scaleSizeCache = _params->scaleSize();
    param._tiredMultiplyCache = _params->tiredMultiply();
    param._resistanceCache = _params->resistance();
    param._tiredScalePowerCache = record._tiredScalePower;
    param._struggleMultiplyCache = record._struggleMultiply;
    param._struggleTorqueOverride = record._struggleTorqueOverride;
    param._bodyRadisCache = record.bodyRadius();
    param.jumpRatio = record.jumpRatio();
    param.dashRatio = record.dashRatio();
}

void BodyController::CacheBody() {
    BodyControllerJob::UpdateCache& update = _job.update;
    update._transform_rotation = transform().rotation();
    update._rigidbody_velocity = _rigidBody->velocity();
    update.rigidBody_angularVelocity = _rigidBody->angularVelocity();
    // True only when the whole rotation mask is frozen; freezing part of it leaves this false.
    update.isRotationFrozen =
        (ToInt(_rigidBody->frozenAxes()) & ToInt(FrozenAxes::Rotation)) == ToInt(FrozenAxes::Rotation);
    update.rapidity = rapidity();
    update.dexterity = dexterity();
    update.controlRatio = controlRatio();

    update.body_isHyper = _body->isHyper();
    update.body_isLoserCounting = _body->isLoserCounting();
    update.body_isCollided = _body->isCollided();
    update.flattensStruggle = _body->HasBodyFlag(CreatureBody::BodyFlags::struggleComZX);
    update.body_damageRatio = _body->damageRatio();
    update.bodyStamina = _bodyStamina;
    update.struggleStamina = _struggleStamina;
    update.struggleDownCount = static_cast<float>(_body->downCount());
    update._tiredVectorOverride = _tiredVectorOverride;
    if (_armController) {
        update.armController_IsAnyArmPunching = _armController->IsAnyArmPunching();
        UpdateSway();
    }
}

/// Arms that strain past the top or bottom of their reach pull the weight the other way.
void BodyController::UpdateSway() {
    constexpr float kLeastStrain = 0.5f;
    constexpr float kSwaySpeed = 0.5f;
    constexpr Vector3 kWidestSway = Vector3::one * 0.5f;

    Vector3& sway = _job.update._Sway;
    const Vector3 strain = _armController->armOutput();
    if (std::abs(strain.y) > kLeastStrain) {
        // The sway builds up from step to step: a strain of 1 moves it by 0.5 a second, so from
        // rest it reaches its limit in one second. Under the threshold it fades gradually instead
        // of snapping back.
        sway = Max(-kWidestSway, Min(kWidestSway, sway - strain * (kSwaySpeed * Time::kStepSeconds)));
    } else {
        sway = Lerp(sway, {}, Time::kStepSeconds);
    }
}

void BodyController::CacheLegs() {
    BodyControllerJob::UpdateCache& update = _job.update;
    const LegController& legs = *_legController;
    update._isStayGround = _body->isStayGround() || legs.anyOnGround();
    update._legControllerState = legs.State();
    // Being counted out rules out walking even for a hyper creature, which otherwise needs no feet
    // on the ground.
    update.canWalkOnGround = !update.body_isLoserCounting && (update.body_isHyper || HasFooting());
    update._onWall = legs.onWall();
    update._legController_isJump = legs.isJump();
    update.dashDirection = legs.dashDirection();
    update.bodyNormal = legs.bodyNormal();
    update.groundNormal = legs.groundNormal();
    update.groundRotation = legs.groundRotation();
    update.cameraRot = update.groundRotation;
}

bool BodyController::HasFooting() const {
    // A foot on each side makes two as well.
    constexpr ptrdiff_t kEnoughFeet = 2;
    const ptrdiff_t onGround =
        std::ranges::count_if(_groundSensors, [](const auto& foot) { return foot->isOnGround(); });
    // Four sensors need two feet down, and two sensors need one. With one sensor or none the
    // requirement is 0, so footing always holds.
    return onGround >= std::min(kEnoughFeet, std::ssize(_groundSensors) / 2);
}

void BodyController::CacheInput() {
    if (!_input) {
        return;
    }
    BodyControllerJob::UpdateCache& update = _job.update;
    // Each axis is limited by itself, so a full diagonal of (1, 0, 1) keeps its length of about
    // 1.41.
    update.forceRatio = Max(-Vector3::one, Min(Vector3::one, _input->forceRatio()));
    update._input_torqueRatio = _input->torqueRatio();
    update._input_powerTorque = _input->powerTorque();
    update._input_isJumping = _input->isJumping();
    update.input_armRotX = _input->armRotX();
    update._input_struggleCenterOfMass = _input->struggleCenterOfMass();
    // Cleared first, so that input from an earlier count does not linger once the count is over.
    update._input_StruggleTorque = {};
    if (update.body_isLoserCounting) {
        _input->GetStruggleTorque(update._input_StruggleTorque);
    }
    if (const Ref<IBattleCamera> camera = _input->battleCamera(); camera && camera->isActive()) {
        update.cameraRot = camera->armRotation();
    }
    // The spin skill comes last because it is handed values copied above. `_bodyTorque` sits in
    // the parameter cache, which is not refilled here, so whatever the skill writes there lasts
    // into later steps.
    if (_skillSpin) {
        _skillSpin->ModTorque(update._input_torqueRatio, update._input_powerTorque);
        _skillSpin->ModRelTorque(_job.param._bodyTorque);
    }
}

}  // namespace zentrox
