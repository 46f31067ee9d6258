/*
 * Turns a gadget into a vehicle that its holder stands on and steers. Equip finds the rider's
 * parts, then either glides the rider to the seat over several frames or places the vehicle under
 * it at once; CreateJoint sets up the driving body and locks it to the rider's main body. While
 * ridden, OnStep turns the rider's input into force and torque and charges the holding arm's
 * stamina. Ground contacts feed it the smoothed ground normal, against which thrust and tilt are
 * measured. OnPurge lets go of the rider and resets the ride clock.
 */
#include "gadgets/vehicles/gadget_rider.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "battle/stage/environment_effects.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "framework/math/math.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "framework/util/object_extensions.h"
#include "gadgets/guns/bullet.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

constexpr float kMountSpeed = 2;      ///< of the glide into the seat, a second
constexpr float kSeatPull = 10;       ///< acceleration a unit that the glide pulls the rider's body to the seat
constexpr float kFreeSeconds = 1;     ///< after mounting, before riding tires the arm
constexpr float kOrbLaunchSpeed = 2;  ///< at which a touched orb is knocked away
constexpr float kDashForce = 1.5f;
constexpr float kAiLookAhead = 5;

}  // namespace

REGISTER_COMPONENT(GadgetRider);

void GadgetRider::ListFields(FieldList& fields) {
    GadgetSwingImpact::ListFields(fields);
    fields.Add("_ridePosition", _ridePosition);
    fields.Add("_rigeBody", _rigeBody);
    fields.Add("_accelForce", _accelForce);
    fields.Add("_accelTorque", _accelTorque);
    fields.Add("_controlTorque", _controlTorque);
    fields.Add("_armControlTorque", _armControlTorque);
    fields.Add("_centerOfMass", _centerOfMass);
    fields.Add("_dashStaminaWaste", _dashStaminaWaste);
    fields.Add("_emitDist", _emitDist);
}

void GadgetRider::OnCreate() {
    GadgetSwingImpact::OnCreate();
    _rigidbodies = GetComponentsInChildren<RigidBody>(true);
    // Masses scale with the game-wide multiplier, and 0.6 is the value at which they stay as
    // authored.
    const float scale = BattleParam::massMultiplyAll / 0.6f;
    for (const Ref<RigidBody>& body : _rigidbodies) {
        body->SetMass(body->mass() * scale);
    }
}

// Prefers the body that CreateJoint set up, and falls back to the base class's choice before there
// is one.
Ref<RigidBody> GadgetRider::mainRigidbody() const {
    return _attackRigidBody ? _attackRigidBody : Gadget::mainRigidbody();
}

int GadgetRider::GetRigidbodyIndex(Ref<RigidBody> body) const {
    const auto found = std::ranges::find(_rigidbodies, body);
    // A body that is not in the list also gives 0, so a result of 0 does not prove that it was
    // found.
    return found == _rigidbodies.end() ? 0 : static_cast<int>(found - _rigidbodies.begin());
}

Ref<RigidBody> GadgetRider::GetRigidbody(int index) const {
    // An index outside the list falls back to the main body instead of reading past the end.
    return index >= 0 && index < static_cast<int>(_rigidbodies.size()) ? _rigidbodies[index] : mainRigidbody();
}

// The cosine of the lean from the ground normal: 1 when level, 0.5 at 60 degrees, 0 on its side
// and negative when overturned. It relies on both vectors having length 1.
float GadgetRider::vertialRatio() const { return Dot(transform().up(), _groundNormal); }

float GadgetRider::speedStaminaDamage() const {
    constexpr float kSpeedPerStamina = 40;
    const Ref<RigidBody> body = mainRigidbody();
    // Grows in proportion to speed: 20 units a second gives 0.5.
    return body ? body->velocity().magnitude() / kSpeedPerStamina : 0;
}

bool GadgetRider::CanEquip(Ref<AttackSensorScissor> claw) const {
    const Ref<CreatureBody> creature = claw ? claw->GetComponentInParent<CreatureBody>() : nullptr;
    if (creature && creature->isLoserCounting()) {
        return false;
    }
    return Gadget::CanEquip(claw);
}

void GadgetRider::OnGetParent(Ref<RigidBody> body) {
    // Losing the parent clears the arm and the input together, so that no steering is read from a
    // former rider. Listeners are told in both cases.
    if (!body) {
        _armParent = nullptr;
        _input = nullptr;
        SetParentArm(nullptr);
    }
    onGetParent.Raise(body);
}

void GadgetRider::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    EffectsManager::CommonSoundEffect(CommonSound::Pickup, parent->position(), team);
    SetState(eSTATE::Equiped);
    // The vehicle stays a root object, because its own body moves it and a joint, not the
    // hierarchy, ties it to the rider.
    transform().SetParent(nullptr);
    _teamId.Set(team);

    _parent = parent->GetComponentInParent<CreatureBody>();
    if (_parent) {
        transform().SetLocalScale(Vector3::one * _parent->scaleSize());
        // Left and right have separate flags; OnPurge clears the one for the same side.
        _parent->SetFlag(isRight() ? CreatureBody::BodyFlags::RideonR : CreatureBody::BodyFlags::RideonL);
        _environmentEffects = _parent->GetComponent<IEnvironmentEffects>();
    }
    _armParent = parent;
    _parentParam = parent->GetComponentInParent<ParameterHolder>();
    _input = parent->GetComponentInParent<InputBase>();
    SetParentArm(parent->GetComponentInParent<PhysicsRotationSyncerArm>());
    CalcEquipPos(parent, handType);

    if (lerp && _parent) {
        StartLerpPosition(parent);
    } else {
        SeatAtOnce();
        OnFinishedLerp();
    }
    // Emptied in the same step as it is read, so the body goes back to the simulation and is no
    // longer held as a purged one.
    if (const Ref<RigidBody> loose = std::exchange(_purgedRigidBody, nullptr)) {
        loose->SetKinematic(false);
    }
}

void GadgetRider::SeatAtOnce() {
    if (!_parent) {
        return;
    }
    // The turn comes first, since both the seat's position and the up direction used below depend
    // on it.
    transform().SetRotation(_parent->transform().rotation());
    const Vector3 seat = _ridePosition ? _ridePosition->position() : transform().position();
    // Only the vehicle moves: shifting the creature's one body would tear it from its legs and arms.
    const Vector3 below = _parent->transform().position() - transform().up() * _parent->groundHeight();
    // Shifts the vehicle by the gap between its seat and the rider's ground point: a seat at
    // height 2 and a ground point at height 1 lower it by 1.
    transform().SetPosition(transform().position() + below - seat);
}

Routine GadgetRider::LerpPosition(Ref<Transform> /*node*/) {
    SetFlash(1, Color::white);
    float progress = 0;
    // At two a second the glide lasts about half a second.
    while (progress < 1) {
        co_await NextFrame{};
        // The vehicle may have been dropped during the wait, so this is tested again after each
        // one, and the flash is put out before leaving.
        if (!isEquiped() || !_parent) {
            SetFlash(0);
            co_return;
        }
        progress = Clamp01(progress + kMountSpeed * Time::delta());
        if (const Ref<RigidBody> body = _parent->mainRigidbody()) {
            const Vector3 seat = _ridePosition ? _ridePosition->position() : transform().position();
            // Works like a spring without damping: half a unit from the seat gives an acceleration
            // of 5, whatever the rider weighs.
            body->AddForce((seat - _parent->groundPoint()) * kSeatPull, Push::Acceleration);
            // Steered, not set: a rival's claw on the shell, and the rider's own limbs, turn with it in the step.
            body->SteerTo(Slerp(body->steeredRotation(), transform().rotation(), progress));
        }
    }
    // The seat locks the turn in that it finds, so it waits for the step that makes the last of it.
    co_await NextStep{};
    if (!isEquiped() || !_parent) {
        SetFlash(0);
        co_return;
    }
    SetFlash(0);
    OnFinishedLerp();
    // Starts the free second when the glide is over, replacing any time that was noted while the
    // joint was being made.
    _rideTime = BattleManager::isExists() ? BattleManager::Instance()->battleTime() : Time::now();
}

void GadgetRider::CreateJoint() {
    const bool inBattle = BattleManager::isExists();
    const Ref<RigidBody> body = AddComponentIfNot<RigidBody>(object());
    // Both names refer to one body, so the attack code and the driving code act on the same
    // object.
    _attackRigidBody = body;
    _mainRigidBody = body;
    body->SetCenterOfMass(_centerOfMass);
    body->SetKinematic(false);
    body->SetDrag(0);
    body->SetAngularDrag(0);
    body->SetUseGravity(inBattle);
    body->SetInterpolate(true);
    body->SetDetectionMode(DetectionMode::ContinuousSpeculative);
    body->SetSolverIterations(1);
    body->SetSolverVelocityIterations(1);
    _equipRigidbody.Set(body);
    _prevMassRatio = 1;

    // The joint sits on the separate ride body if there is one, at that body's origin. Otherwise
    // it sits on the vehicle's own body, at the ride position in local coordinates.
    const Ref<RigidBody> seatBody = _rigeBody ? _rigeBody : body;
    const Ref<SixAxisJoint> joint = seatBody->object().AddComponent<SixAxisJoint>();
    JointSettings& seat = joint->Edit();
    seat.SetLinearMotion(AxisMotion::Locked);
    seat.SetAngularMotion(AxisMotion::Locked);
    seat.anchor = _rigeBody || !_ridePosition ? Vector3::zero : transform().PointToLocal(_ridePosition->position());
    // The connected anchor is worked out by hand below, so the joint must not replace it with one
    // of its own.
    seat.autoConnectedAnchor = false;
    // Projected like a claw's grip: a vehicle weighs a thirtieth of a tall rider, so when something holds it back the
    // solver alone lets the seat stand apart from the creature for dozens of steps.
    seat.projectionMode = JointProjection::Position;
    const float rideHeight = _parentParam ? _parentParam->parametor().rideHeight() : 0;
    const float scale = _parent ? _parent->scaleSize() : 1;
    // Puts the seat below the origin of the rider's body, in proportion to its size: a ride height
    // of 0.5 at scale 2 gives 1 unit.
    seat.connectedAnchor = -Vector3::up * rideHeight * scale;
    joint->SetConnectedBody(_parent ? _parent->mainRigidbody() : nullptr);
    // The seat takes hold where the rider is and glides in under it. A mount that ends while something else holds
    // the deck back, with the rider still in the air, would otherwise be projected shut in one step: units of the
    // deck's move that the holder's own joint is then left apart by.
    if (joint->connectedBody()) {
        _seatGlide.Begin(*joint, true, joint->settings().connectedAnchor);
    }
    SetHandJoint(joint);
    body->SetAngularDrag(1);
    // Covers seating at once, where no glide sets the clock. OnPurge returns it to 0, so the next
    // ride starts afresh.
    if (_rideTime == 0) {
        _rideTime = inBattle ? BattleManager::Instance()->battleTime() : Time::now();
    }
}

bool GadgetRider::OnPurge(bool throwing) {
    // Kept from before the base call, so that the flag can be cleared on this rider whatever that
    // call does to _parent. If the base refuses the purge, nothing here changes.
    const Ref<CreatureBody> rider = _parent;
    if (!Gadget::OnPurge(throwing)) {
        return false;
    }
    if (rider) {
        rider->ClearFlag(isRight() ? CreatureBody::BodyFlags::RideonR : CreatureBody::BodyFlags::RideonL);
    }
    _parent = nullptr;
    _parentParam = nullptr;
    _environmentEffects = nullptr;
    _rideTime = 0;
    return true;
}

void GadgetRider::OnStep() {
    GadgetSwingImpact::OnStep();
    _seatGlide.Step();
    // Counts down the steps since the last ground contact. CountGround refills it, so a brief hop
    // does not at once end the contact.
    if (_stayCount > 0) {
        --_stayCount;
    }
    if (!isRidden()) {
        vartStaminaDamage = 0;
        Controll();
        return;
    }
    const float vertical = vertialRatio();
    if (_environmentEffects) {
        _environmentEffects->Effect(position());
    }
    Controll();
    // The drive amount comes back from the force step because the stamina cost below depends on
    // it.
    const float drive = AddForce(vertical);
    AddTorque(vertical);

    vartStaminaDamage = 0;
    const float now = BattleManager::isExists() ? BattleManager::Instance()->battleTime() : Time::now();
    const bool mounted = !_lerpPosition && now - _rideTime > kFreeSeconds;
    // Riding is free in hyper mode, off the ground, during the glide and for the first second
    // after it.
    if (parentArm() && !_parent->isHyper() && mounted && isOnGround()) {
        constexpr float kLeastCost = 0.001f;
        const float cost = StaminaDamage(vertical, drive);
        // Smaller costs are dropped, and vartStaminaDamage then stays 0 for the step.
        if (cost > kLeastCost) {
            parentArm()->StaminaDamage(cost);
            vartStaminaDamage = cost;
        }
    }
}

Vector3 GadgetRider::desiredLocalDirection() const {
    const Vector3 direction = _input ? _input->desiredLocalDirection() : Vector3::zero;
    // A direction that is not finite counts as no input, which keeps it out of the forces and
    // torques.
    return IsFinite(direction) ? direction : Vector3::zero;
}

bool GadgetRider::isRiderDashing() const {
    const Ref<LegController> legs = _parent ? _parent->legController() : nullptr;
    return legs && legs->isDash();
}

float GadgetRider::AddForce(float vertical) {
    const Vector3 desired = desiredLocalDirection();
    if (desired == Vector3::zero) {
        return 0;
    }
    Vector3 drive{0, desired.y, desired.z + std::abs(desired.x)};  // sideways input drives it on as well
    float amount = drive.magnitude();
    // Full forward and full sideways input add up to 2; scaling back to 1 keeps a diagonal from
    // driving harder than straight ahead.
    if (amount > 1) {
        drive /= amount;
        amount = 1;
    }
    Vector3 force = transform().DirectionToWorld(Scale(drive, _accelForce));
    // Keeps the push along the ground, so that it neither lifts the vehicle nor presses it into a
    // slope.
    force = ProjectOnPlane(force, _groundNormal);
    if (isRiderDashing()) {
        force *= kDashForce;
        // The force grows by half but the reported drive doubles, so a dash costs more stamina for
        // its speed. The result lies between 0 and 2.
        amount *= 2;
    }
    _mainRigidBody->AddForce(force * vertical, Push::Acceleration);
    return amount;
}

float GadgetRider::SteeringAngle() const {
    Vector3 look = _input ? _input->lookDirection() : transform().forward();
    // Flattened, so looking up or down does not affect the heading.
    look.y = 0;
    const Vector3 desired = desiredLocalDirection();
    // Without input the target is the present heading, which gives an angle of 0, and AddTorque
    // then just brakes the spin.
    Vector3 target = transform().forward();
    if (look.sqrMagnitude() > 0 && desired != Vector3::zero) {
        target = Quaternion::Look(look) * desired;
    }
    const float angle = NormalizedAngles(Quaternion::FromTo(transform().forward(), target).eulerAngles()).y;
    return std::isfinite(angle) ? angle : 0;
}

void GadgetRider::AddTorque(float /*vertical*/) {
    constexpr float kMaxDegrees = 180;
    constexpr float kDamping = 10;
    constexpr float kFullTurn = 40;
    const float spin = Clamp(_mainRigidBody->angularVelocity().y * kDamping, -kMaxDegrees, kMaxDegrees);
    // The present spin is taken off the wanted angle, so the turn eases out before the target. At
    // 60 degrees and no spin the steer is 1; at an angular velocity of 4 it is (60 - 40) / 40 =
    // 0.5, and at 6 it is 0.
    const float steer = Clamp((SteeringAngle() - spin) / kFullTurn, -1, 1);
    _mainRigidBody->AddTorque(Scale(Vector3{0, steer, 0}, _accelTorque), Push::Acceleration);
}

float GadgetRider::StaminaDamage(float vertical, float drive) {
    constexpr float kTiltCost = 10;
    const float step = Time::delta();
    const float tilt = Clamp01(1 - vertical);
    // The tilt is squared, so a slight lean costs little: at a vertical ratio of 0.5 it takes 2.5
    // a second, at 0.9 just 0.1. The drive part is added in proportion to input.
    return tilt * tilt * step * kTiltCost + step * _dashStaminaWaste * drive;
}

Vector3 GadgetRider::LevellingAngles(Vector3 axis) const {
    // The turn that would bring the given axis onto the ground normal; it is zero when they
    // already agree.
    return NormalizedAngles(Quaternion::FromTo(axis, _groundNormal).eulerAngles());
}

Ref<CreatureBody> GadgetRider::HandleContactBegin(const Collision& collision) {
    // The orb is knocked along the vehicle's direction of travel, and the speed limit keeps a
    // resting vehicle from launching one. The base class handles the contact either way.
    if (isEquiped() && _mainRigidBody && _mainRigidBody->velocity().magnitude() > kOrbLaunchSpeed &&
        collision.otherObject) {
        if (const Ref<BulletFloater> orb = collision.otherObject->GetComponentInParent<BulletFloater>()) {
            orb->Attack(_mainRigidBody->velocity().normalized(), teamId());
        }
    }
    return GadgetSwingImpact::HandleContactBegin(collision);
}

bool GadgetRider::IsGround(const SceneObject& other) {
    return other.layer() == Layer::kStage && (other.HasTag("Ground") || other.HasTag("Slope"));
}

void GadgetRider::CountGround(const Collision& collision) {
    _stayCount = kStaySteps;
    const Vector3 normal = collision.firstContact().normal;
    if (IsFinite(normal)) {
        // Moves a small part of the way to the new normal, 4 percent for a step of 0.02 s, so a
        // single bump hardly changes the steering plane. Normalizing keeps the length of 1 that
        // vertialRatio relies on.
        _groundNormal = Lerp(_groundNormal, normal, Clamp01(2 * Time::delta())).normalized();
    }
}

void GadgetRider::OnContactStay(const Collision& collision) {
    Gadget::OnContactStay(collision);
    if (!collision.otherObject || !IsGround(*collision.otherObject)) {
        return;
    }
    CountGround(collision);
    // The stored position changes only when an effect is played, so sand and sound follow distance
    // covered, not time, and a vehicle at rest stays quiet.
    if ((position() - _prevPosition).magnitude() > _emitDist) {
        _prevPosition = position();
        const Vector3 point = collision.firstContact().point;
        EffectsManager::CommonEnvEffect(CommonEnvEffets::Sand, point, eTEAM_ID::P0);
        EffectsManager::CommonSoundEffect(CommonSound::Walk, point, eTEAM_ID::P0, 1);
    }
}

bool GadgetRider::ModifyAiArmVelocity(Vector3& input, int /*right*/, Vector3 currentPositionRatio,
                                      eARMSTATE /*armState*/) {
    // Steers the arm towards 0.5 on both axes, more gently as it gets near: from 0.2 the input is
    // 0.3. The depth part is left alone.
    input.x = 0.5f - currentPositionRatio.x;
    input.y = 0.5f - currentPositionRatio.y;
    return true;
}

bool GadgetRider::ModifyAiForceRatio(Vector3& force) {
    const Vector3 from = tipPosition();
    // Drives straight ahead while nothing stands within five units. With an obstacle there, force
    // keeps the value it came with, and the result is true in both cases.
    if (!Physics::Raycast(from, transform().forward(), kAiLookAhead, Layer::MaskOf(Layer::kDefault, Layer::kStage))) {
        force = Vector3::forward;
    }
    return true;
}

}  // namespace zentrox
