/*
 * Moves and steadies a creature's body in two halves of a step. OnStep gathers the state into _job
 * and runs it; LateFixedUpdate, called through FinalUpdateManager, then applies centre of mass,
 * mass, forces and torques, with _scheduled linking the two. Damage events lower the stamina
 * values, which recover step by step and in turn affect mass and posture.
 */
#include "creatures/body/body_controller.h"

#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/body/gravity.h"
#include "creatures/legs/ground_sensor.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/rigid_body.h"
#include "framework/dispatch/final_update_manager.h"
#include "framework/physics/layer_util.h"
#include "framework/scenes/scene_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/skills/skill_spin.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"
#include "online/regulation.h"

namespace zentrox {
namespace {

/// `push` less its part that points against `out`, the level normal of a face that it may not press into.
Vector3 WithoutPressing(const Vector3& push, const Vector3& out) { return push - out * std::min(0.0f, Dot(push, out)); }

}  // namespace

REGISTER_COMPONENT(BodyController);
REGISTER_COMPONENT(BodyControllerRobo);

void BodyController::ListFields(FieldList& fields) {
    fields.Add("_flags", _flags);
    fields.Add("_accel", _accel);
    fields.Add("_torque", _torque);
    fields.Add("_centerOfMass", _centerOfMass);
    fields.Add("_forcePosition", _forcePosition);
    fields.Add("_jumpMul", _jumpMul);
    fields.Add("_controlTorqueRatioMod", _controlTorqueRatioMod);
    fields.Add("_groundSensors", _groundSensors);
}

void BodyController::OnEnable() {
    if (const Ref<FinalUpdateManager> hub = FinalUpdateManager::Instance()) {
        hub->fixedUpdate.Subscribe(this, &BodyController::LateFixedUpdate);
    }
}

void BodyController::OnDisable() {
    if (const Ref<FinalUpdateManager> hub = FinalUpdateManager::InstanceIfExist()) {
        hub->fixedUpdate.Unsubscribe(this, &BodyController::LateFixedUpdate);
    }
}

void BodyController::OnStart() {
    _body = GetComponent<CreatureBody>();
    _input = GetComponent<InputBase>();
    _rigidBody = GetComponent<RigidBody>();
    _params = GetComponent<ParameterHolder>();
    _legController = GetComponent<LegController>();
    _armController = GetComponent<ArmController>();
    _rigidBody->SetCenterOfMass(Scale(_centerOfMass, transform().localScale()));

    if (_groundSensors.empty()) {
        _groundSensors = GetComponentsInChildren<GroundSensor>();
    }
    if (_params) {
        for (const Ref<GroundSensor>& sensor : _groundSensors) {
            sensor->SetHookNormalY(_params->parametor()._hookNormalY);
        }
    }
    _body->onDamage.Subscribe(this, &BodyController::OnDamage);
    _body->onStandUp.Subscribe(this, &BodyController::OnStandUp);
    // Uses _rigidBody and _params, so it has to follow the lookups above.
    DragUpdate();
    CacheParameters();
}

void BodyController::DragUpdate() {
    _rigidBody->SetDrag(BattleParam::bodyDrag * (_params ? _params->parametor()._bodyDragRatio : 1));
    _rigidBody->SetAngularDrag(BattleParam::bodyAnglarDrag * (_params ? _params->parametor()._bodyAnglarDragRatio : 1));
}

void BodyController::AfterSetupSkill() {
    if (const Ref<VoskAi> ai = GetComponent<VoskAi>()) {
        _skillSpin = ai->GetSkill(eSkills::COPTER).As<SkillSpin>();
    }
}

void BodyController::OnStep() {
    CacheBody();
    CacheLegs();
    CacheInput();
    _job.DeriveRatios();
    _job.Execute();
    _scheduled = true;
}

void BodyController::LateFixedUpdate() {
    // The exchange uses up the flag, so the results of one OnStep are applied once, and a call
    // without a new OnStep leaves the body alone.
    if (!std::exchange(_scheduled, false)) {
        return;
    }
    UpdateDownDelay();
    // A ratio of 1 takes the new centre at once; just after a knockdown the ratio can be 0, which
    // keeps the present one.
    _rigidBody->SetCenterOfMass(Lerp(_rigidBody->centerOfMass(), _job.outputs.CenterOfMass, _downDelayRatio));
    _touchOnGroundCount = std::max(0, _touchOnGroundCount - 1);
    if (_params) {
        UpdateMass();
        UpdateBodyStamina(canWalkOnGround());
    }
    // Copies that are not local follow the mass and the centre of mass but get no forces from
    // here.
    if (!isLocal()) {
        return;
    }

    if (_body->isDead() && _rigidBody->frozenAxes() == FrozenAxes::None) {
        _legController->SetMoving({}, 0);
    } else if (_input && _input->enabled()) {
        if (controlTorque() != Vector3::zero) {
            AddRelativeTorque(controlTorque());
        }
        if (!SceneManager::isWaitingFade()) {
            ControlMove();
        }
    }
}

void BodyController::UpdateDownDelay() {
    if (!_body->isLoserCounting()) {
        _downDelayRatio = 1;
        _frameFromDown = 0;
        return;
    }
    if (const int delaySteps = Regulation::struggleDelay(); delaySteps > 0) {
        // With a delay of 30 steps the first step gives 0, the sixteenth 15 / 30 = 0.5, and from a
        // count of 30 on the ratio stays at 1. With a delay of 0 it keeps the value it had.
        _downDelayRatio = std::min(1.0f, static_cast<float>(_frameFromDown) / static_cast<float>(delaySteps));
    }
    ++_frameFromDown;
}

void BodyController::ControlMove() {
    constexpr float kForceShare = 0.4f;
    constexpr float kStartingHaste = 0.5f;

    // Stepping and pushing into a face that it may not climb would only stand the creature up on its hind legs.
    const Vector3& away = _legController->blockingNormal();

    const float haste = 1 + kStartingHaste * Clamp01(_job.update.accelFactor);
    const Vector3 walking = forceRatio() * (std::sqrt(rapidity()) * haste);
    // The walking vector is in the legs' ground frame and the blocking normal in world space, so
    // the inverse rotation brings the normal into that frame first.
    _legController->SetMoving(WithoutPressing(walking, _legController->groundRotation().inverse() * away),
                              _input->legRotY());

    // A push of (3, 0, -2) against a normal of (0, 0, 1) loses its inward part and leaves (3, 0,
    // 0); a zero normal changes nothing. The dash part counts even where canWalkAccel refuses the
    // walking part.
    const Vector3 force = WithoutPressing((canWalkAccel() ? prevWforce() : Vector3{}) + prevDashWForce(), away);
    const bool isStopped = _body->isLoserCounting() && _params && _params->parametor()._stopOnDown;
    if (force != Vector3::zero && !isStopped) {
        AddForceBody(force * (BattleParam::forceMul * kForceShare));
    }
    if (moveTorque() != Vector3::zero) {
        AddTorque(moveTorque() * _downDelayRatio);
    }
}

void BodyController::AddForceBody(const Vector3& force) {
    // The sideways part of _forcePosition is left out. A force that acts beside the centre of mass
    // also tilts the body.
    const Vector3 offset = transform().VectorToWorld({0, _forcePosition.y, _forcePosition.z});
    _rigidBody->AddForceAt(force, _rigidBody->worldCenterOfMass() + offset, Push::Acceleration);
}

void BodyController::AddTorque(const Vector3& torque) { _rigidBody->AddTorque(torque, Push::Acceleration); }

void BodyController::AddRelativeTorque(const Vector3& torque) {
    _rigidBody->AddLocalTorque(torque * BattleParam::torqueMul, Push::Acceleration);
}

/// A winded creature grows lighter with its damage, so that blows carry it further.
void BodyController::UpdateMass() {
    const bool keepsMass =
        _body->isLoserCounting() || _bodyStamina >= 1 || _body->HasBodyFlag(CreatureBody::BodyFlags::MassConst);
    // A damage ratio of 0.25 aims at 0.8, and one of 1 or more at 0.5, before the hyper boost. The
    // ratio moves by at most kStepSeconds a step, so going from 1 to 0.5 takes half a second.
    const float target = keepsMass ? 1 : 1 / (1 + Clamp01(_job.update.damageRatioForStable));
    _massRatio = MoveTowards(_massRatio, target * hyperBoost(), Time::kStepSeconds);

    for (const int right : {0, 1}) {
        if (const Ref<Gadget> gadget = _armController ? _armController->GetGadget(right) : nullptr) {
            gadget->SetMassRatio(_massRatio);
        }
    }
    _params->Apply(_massRatio);
}

void BodyController::UpdateBodyStamina(bool recover) {
    constexpr float kRecoveryPerSecond = 0.5f;
    constexpr float kStruggleRecoveryFactor = 10;

    if (HasFlag(_flags, Flags::DisableBodyStamina)) {
        _bodyDamaged = true;
        _bodyStamina = 0;
        return;
    }
    if (_body->isHyper()) {
        OnStandUp();
        return;
    }
    const bool isDown = _body->isLoserCounting();
    const bool isRested = _bodyStamina >= 1 && _struggleStamina >= 1;
    // The exchange stands last so that short-circuiting spends _bodyDamaged only in a step that
    // would otherwise recover. That one step is then skipped, however many hits had set the flag.
    if (!(recover || isDown) || !isLocal() || isRested || std::exchange(_bodyDamaged, false)) {
        return;
    }

    // Upright and unhurt, this is 0.5 * 1.5 = 0.75 a second; a damage ratio of 1 halves it to
    // 0.375.
    const float gain = Time::kStepSeconds * kRecoveryPerSecond * (1 + verticalRatio() / 2) / (1 + damageRatio());
    if (recover) {
        _bodyStamina = Clamp01(_bodyStamina + gain);
    }
    if (isDown) {
        _struggleStamina = Clamp01(_struggleStamina + kStruggleRecoveryFactor * gain);
    }
}

void BodyController::OnDamage(float damage, float staminaDamage, Ref<Transform> /*hitBy*/,
                              const Collision* /*collision*/) {
    constexpr float kStaminaPerDamage = 1.5f;
    constexpr float kStrugglePerDamage = 0.01f;

    const float frailty = 1 + _job.update.damageRatioForStable;
    if (staminaDamage > 0) {
        StaminaDamage(kStaminaPerDamage * staminaDamage * frailty);
    }
    if (_body->isLoserCounting()) {
        const auto downs = static_cast<float>(_body->downCount());
        // With a frailty of 1.5, a damage of 10 during the second down takes 0.01 * 10 * 1.5 * 2 =
        // 0.3.
        _struggleStamina = Clamp01(_struggleStamina - kStrugglePerDamage * damage * frailty * downs);
    }
    // Set even when staminaDamage is 0, so a hit that costs no stamina also holds up the recovery.
    _bodyDamaged = true;
}

void BodyController::OnStandUp() {
    _bodyStamina = 1;
    _struggleStamina = 1;
    _bodyDamaged = false;
}

void BodyController::OnContactStay(const Collision& collision) {
    constexpr int kStepsTouching = 2;
    if (collision.otherObject->layer() == Layer::kStage) {
        // Outlasts the contact briefly: LateFixedUpdate lowers 2 to 1 and then to 0 unless a new
        // contact sets it again.
        _touchOnGroundCount = kStepsTouching;
    }
}

// A zero vector in the parameters counts as unset, and the controller's own _accel applies
// instead.
Vector3 BodyController::bodyAccel() const {
    return _params && _params->parametor()._bodyAccel != Vector3::zero ? _params->parametor()._bodyAccel : _accel;
}

Vector3 BodyController::bodyTorque() const {
    return _params && _params->parametor()._bodyTorque != Vector3::zero ? _params->parametor()._bodyTorque : _torque;
}

float BodyController::hyperBoost() const {
    constexpr float kBoost = 1.5f;
    return _body->isHyper() ? kBoost : 1;
}

float BodyController::rapidity() const { return _params ? _params->agility() * hyperBoost() : 1; }

float BodyController::dexterity() const { return _params ? _params->dexterity() * hyperBoost() : 1; }

LegState BodyController::legState() const { return _legController ? _legController->State() : LegState::WALK; }

bool BodyController::canWalkAccel() const {
    return canWalkOnGround() || GravityUnderwater::isExists() || Regulation::moveInAir();
}

Vector3 BodyController::groundNormal() const {
    // While the creature is being counted down, world up stands in for the ground beneath it.
    return !_body || _body->isLoserCounting() ? Vector3::up : _legController->groundNormalLerped();
}

Vector3 BodyController::bodyGravity() const {
    const bool holdsOn =
        _job.update.isControlTorqueActive && (_legController->anyOnGround() || _legController->onWallWalk());
    // With a gravity of (0, -10, 0), a wall normal of (1, 0, 0) gives (-10, 0, 0), which pulls the
    // body onto the wall.
    return holdsOn ? groundNormal() * Physics::gravity().y : Physics::gravity();
}

Vector3 BodyController::cameraUpVector() const {
    const bool isOnWall = _job.update.isControlTorqueActive && _legController->onWallWalk();
    // The result has the length of gravity, not 1. It follows a wall being walked on, but stays
    // opposite to gravity on an ordinary slope.
    return isOnWall ? groundNormal() * -Physics::gravity().y : -Physics::gravity();
}

float BodyController::verticalRatio() const {
    if (!_body || _body->isHyper()) {
        return 1;
    }
    // A tilt of 60 degrees from the body normal gives 0.5; from 90 degrees on, the clamp holds the
    // ratio at 0.
    return _verticalRatioCache.Get([this] { return Clamp01(Dot(_body->cachedUp(), _legController->bodyNormal())); });
}

float BodyController::damageRatio() const { return _body ? _body->damageRatio() : 0; }

float BodyController::postureDamageRatio() const { return controlTorqueDamageRatio() * Clamp01(1 - _bodyStamina); }

float BodyController::struggleGauge() const {
    constexpr float kLostPerDown = 0.25f;
    // Two downs halve the gauge, and four or more empty it whatever stamina is left.
    return Clamp01(1 - kLostPerDown * _job.update.struggleDownCount) * _job.update.struggleStamina;
}

float BodyControllerRobo::damageRatioForStable() const {
    if (!_body || _body->isHyper()) {
        return 0;
    }
    // With a controlRatio of 1 the burden equals the damage ratio; with 0 it is three times as
    // much.
    const float burden = damageRatio() * 3 / (2 * controlRatio() + 1);
    // Above 1 the burden is squared and stamina no longer helps: 1.5 gives 2.25. Up to 1 the lost
    // stamina caps it, so a burden of 0.5 at a stamina of 0.8 gives 0.2.
    return burden > 1 ? Square(burden) : std::min(1 - bodyStamina(), burden);
}

}  // namespace zentrox
