/*
 * Steers, drives and rights a ridden scooter, and limits its speed together with its rider's.
 * Mounting goes in stages: Equip scales the masses and opens a short grace time, CreateJoint
 * starts a countdown, and OnStep lets the claw take the bar when that runs out. AddForce leaves
 * its drive in _accel, from which OnFrame picks the engine sound, and AddTorque leaves its turn in
 * _rotY, which the AI's lean reads. Contacts set _loseControlCount, and Controll does not right
 * the scooter until it has run down.
 */
#include "gadgets/vehicles/gadget_rider_scooter.h"

#include "battle/battle_manager.h"
#include "battle/effects/effects_manager.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/collision_action.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "framework/math/math.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"
#include "framework/util/object_extensions.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

constexpr float kReferenceMass = 258.72f;  ///< the creature mass for which the vehicle's masses were set
constexpr float kTurnSpeed = 15;           ///< from which it steers fully
constexpr float kMaxSteer = 40;            ///< degrees
constexpr float kDashForce = 2.5f;
constexpr int kTouchedSteps = 2;
constexpr int kPunchedSteps = 30;

bool InBattle() { return BattleManager::isExists(); }

float BattleTime() { return InBattle() ? BattleManager::Instance()->battleTime() : 0; }

}  // namespace

REGISTER_COMPONENT(GadgetRiderScooter);

void GadgetRiderScooter::ListFields(FieldList& fields) {
    GadgetRider::ListFields(fields);
    fields.Add("_bodyColliders", _bodyColliders);
    fields.Add("_wheels", _wheels);
    fields.Add("_handlePos", _handlePos);
    fields.Add("_handleBody", _handleBody);
    fields.Add("_drive", _drive);
    fields.Add("_idle", _idle);
    fields.Add("_dash", _dash);
    fields.Add("_audioSource", _audioSource);
    fields.Add("maxSpeed", maxSpeed);
    fields.Add("_tiredLength", _tiredLength);
}

void GadgetRiderScooter::OnCreate() {
    GadgetRider::OnCreate();
    // Keeps the masses as they were set up, in the order of _rigidbodies, since Equip overwrites
    // the live ones.
    for (const Ref<RigidBody>& body : _rigidbodies) {
        _defaultMass.push_back(body->mass());
    }
}

void GadgetRiderScooter::OnStart() {
    GadgetRider::OnStart();
    for (size_t first = 0; first < _bodyColliders.size(); ++first) {
        for (size_t second = first + 1; second < _bodyColliders.size(); ++second) {
            if (_bodyColliders[first] && _bodyColliders[second]) {
                _bodyColliders[first]->Ignore(*_bodyColliders[second]);
            }
        }
    }
    for (const Ref<Collider>& wheel : _wheels) {
        if (wheel) {
            AddComponentIfNot<CollisionAction>(wheel->object())
                ->onCollisionStay.Subscribe(this, &GadgetRiderScooter::OnWheelStay);
        }
    }
}

// The wheels share the frame's body, whose own hooks see their contacts as well: this only counts the ground.
void GadgetRiderScooter::OnWheelStay(const Collision& collision) {
    if (collision.otherObject && IsGround(*collision.otherObject)) {
        CountGround(collision);
    }
}

void GadgetRiderScooter::Equip(Ref<Transform> parent, eTEAM_ID team, bool lerp, eHandType handType) {
    GadgetRider::Equip(parent, team, lerp, handType);
    _rideTimer = kRideSeconds;
    const float massSum = _parentParam ? _parentParam->parametor().massSum() : kReferenceMass;
    // Scales from the kept masses, so mounting again does not compound the ratio. A rider of
    // 129.36 halves each mass; without _parentParam the ratio is 1.
    for (size_t index = 0; index < _rigidbodies.size() && index < _defaultMass.size(); ++index) {
        _rigidbodies[index]->SetMass(massSum / kReferenceMass * _defaultMass[index]);
    }
}

void GadgetRiderScooter::CreateJoint() {
    GadgetRider::CreateJoint();
    // The claw takes the bar once the seat has held for a step, from where the deck has settled under the rider.
    _stepsToHandle = 2;
}

// Joins bar and claw with a joint that locks position but leaves rotation free, so the hand can
// turn on the bar. It does nothing if a body or the grip is missing or a joint is already there.
void GadgetRiderScooter::TakeHandle() {
    const Ref<RigidBody> bar = _handleBody ? _handleBody : _mainRigidBody;
    const Ref<RigidBody> hand = _armParent ? _armParent->GetComponentInParent<RigidBody>() : nullptr;
    const Ref<Transform> grip = _handlePos[std::clamp(Right(), 0, 1)];
    if (!bar || !hand || !grip || _handleJoint) {
        return;
    }
    _handleJoint = bar->object().AddComponent<SixAxisJoint>();
    JointSettings& settings = _handleJoint->Edit();
    settings.SetLinearMotion(AxisMotion::Locked);
    settings.SetAngularMotion(AxisMotion::Free);
    settings.anchor = bar->transform().PointToLocal(grip->position());
    settings.autoConnectedAnchor = false;
    settings.connectedAnchor = hand->transform().PointToLocal(_armParent->position());
    _handleJoint->SetConnectedBody(hand);
    // The claw takes hold where it is, and the bar is drawn to it.
    _handleGlide.Begin(*_handleJoint, false, _handleJoint->settings().anchor);
}

bool GadgetRiderScooter::OnPurge(bool throwing) {
    // Clears the pointer as well, because TakeHandle refuses while it is set, and stops the
    // countdown so that a scooter dropped early does not join the bar afterwards.
    DestroyNow(_handleJoint);
    _handleJoint = nullptr;
    _stepsToHandle = 0;
    return GadgetRider::OnPurge(throwing);
}

void GadgetRiderScooter::OnStep() {
    if (!_mainRigidBody && !mainRigidbody()) {
        return;
    }
    if (_loseControlCount > 0) {
        --_loseControlCount;
    }
    GadgetRider::OnStep();
    // Counts after the base step: 2 becomes 1 on the first pass and 0 on the second, when the claw
    // takes the bar. At 0 the first test fails, so this happens once per mount.
    if (_stepsToHandle > 0 && --_stepsToHandle == 0 && isEquiped()) {
        TakeHandle();
    }
    _handleGlide.Step();
    _dashTimer = std::max(0.0f, _dashTimer - Time::delta());
    _rideTimer = std::max(0.0f, _rideTimer - Time::delta());
}

void GadgetRiderScooter::OnEnable() { StartRoutine(LimitSpeedAfterEachStep()); }

// The rider's own push, a leg dash above all, reaches the deck only through the seat, in the solver: a limit read
// before the step never saw it, and a rider thirty times the deck's weight took back whatever was cut from the deck
// alone within the next step, the seat and bar straining against the cut. So the limit reads the speed that the step
// ended with and takes the same excess off everything that the seat carries.
Routine GadgetRiderScooter::LimitSpeedAfterEachStep() {
    while (true) {
        co_await NextStep{};
        LimitSpeed();
    }
}

// Trims horizontal speed only, so a fall keeps its own. At velocity (12, -3, 16) the flat speed is
// 20; with maxSpeed 15 the excess is (3, 0, 4). Taking one shared vector off the bodies, and not
// capping each by itself, leaves their speeds relative to each other as they were.
void GadgetRiderScooter::LimitSpeed() {
    const Ref<RigidBody> body = mainRigidbody();
    if (!body || body->isKinematic()) {
        return;
    }
    const Vector3 velocity = body->velocity();
    const Vector3 flat{velocity.x, 0, velocity.z};
    if (flat.magnitude() <= maxSpeed) {
        return;
    }
    const Vector3 excess = flat - flat.normalized() * maxSpeed;
    const auto slow = [&](const Ref<RigidBody>& each) {
        if (each && !each->isKinematic()) {
            each->SetVelocity(each->velocity() - excess);
        }
    };
    slow(body);
    // The main body may be in this list as well and must not lose the excess twice.
    for (const Ref<RigidBody>& each : _rigidbodies) {
        if (each != body) {
            slow(each);
        }
    }
    if (isRidden() && _parentParam) {
        for (const Ref<RigidBody>& each : _parentParam->allRigidbodies()) {
            slow(each);
        }
    }
}

// The stick's length sets how hard it drives, but not where to: the push goes along the scooter's
// own forward axis, laid onto the ground's plane, and AddTorque brings the nose round. Half stick
// returns 0.5, or 1 in a dash. With the stick at rest, even a dash does not push.
float GadgetRiderScooter::AddForce(float /*vertical*/) {
    const Vector3 desired = desiredLocalDirection();
    if (desired == Vector3::zero) {
        _accel = 0;
        return 0;
    }
    float amount = std::min(1.0f, desired.magnitude());
    const Vector3 direction = ProjectOnPlane(transform().forward(), _groundNormal).normalized();
    Vector3 force = direction * _accelForce.z * amount;
    if (_dashTimer > 0) {
        force *= kDashForce;
        amount *= 2;
    }
    _mainRigidBody->AddForce(force, Push::Acceleration);
    _accel = amount;
    return amount;
}

// Turns toward the stick and brakes the spin it already has. With the stick 90 degrees off at
// speed 3, the angle is 90 * 3 / 15 = 18; a spin of 0.2 takes off 0.2 * 30 = 6, so _rotY is (18 -
// 6) / 40 = 0.3. At a standstill only the braking is left.
void GadgetRiderScooter::AddTorque(float /*vertical*/) {
    constexpr float kMaxDegrees = 180;
    constexpr float kDamping = 30;
    constexpr float kFullTurn = 40;
    const float speed = _mainRigidBody->velocity().magnitude();
    const float angle = Clamp(SteeringAngle() * Clamp01(speed / kTurnSpeed), -kMaxSteer, kMaxSteer);
    const float spin = Clamp(_mainRigidBody->angularVelocity().y * kDamping, -kMaxDegrees, kMaxDegrees);
    _rotY = (angle - spin) / kFullTurn;
    _mainRigidBody->AddTorque(Scale(Vector3{0, _rotY, 0}, _accelTorque), Push::Acceleration);
}

float GadgetRiderScooter::StaminaDamage(float vertical, float drive) {
    constexpr float kTiltCost = 10;
    if (_rideTimer > 0) {
        return 0;
    }
    const float step = Time::delta();
    const float tilt = Clamp01(1 - vertical);
    return step * tilt * tilt * tilt * tilt * kTiltCost + step * _dashStaminaWaste * drive;
}

void GadgetRiderScooter::Controll() {
    constexpr float kRideGain = 10;
    constexpr float kLeastRideTorque = 0.2f;
    if (!_armParent || !_mainRigidBody) {
        return;
    }
    const Ref<BodyController> posture = _parent ? _parent->bodyController() : nullptr;
    if (posture && !posture->canWalkOnGround() && !isControlLost()) {
        posture->UpdateBodyStamina(true);
    }

    // These are the degrees still to turn; taking the angular velocity off them below damps the
    // swing. The result is brought into the body's frame for AddLocalTorque, and its y part is
    // dropped, as turning belongs to AddTorque.
    const Vector3 angles = LevellingAngles(transform().up());
    float gain = posture ? Clamp01(1 - posture->controlTorqueDamageRatio()) : 1;
    if (_rideTimer > 0) {
        gain = kRideGain;
    }
    Vector3 torque;
    if (gain > 0 && !isControlLost()) {
        const Vector3 error =
            _mainRigidBody->rotation().inverse() * ((angles - _mainRigidBody->angularVelocity()) * gain * 0.5f);
        // Keeps some righting about x just after mounting, even if _controlTorque.x is set to 0.
        const float controlX = _rideTimer > 0 ? std::max(kLeastRideTorque, _controlTorque.x) : _controlTorque.x;
        torque.x += error.x * controlX;
        torque.z += error.z * _controlTorque.z;
    }
    // The arm's lean still works while control is lost; only the righting stops.
    if (gain > 0 && _input) {
        if (const float lean = _input->armRotY(); lean != 0 && std::isfinite(lean)) {
            torque.z -= gain * lean * _accelTorque.z;
        }
    }
    if (torque != Vector3::zero && IsFinite(torque)) {
        _mainRigidBody->AddLocalTorque(torque, Push::Acceleration);
    }

    // A worn-out rider's ratio runs into the hundreds, which would lift the weight that far above the deck: past the
    // most tired, the scooter grows no more top-heavy, as its rider's own weight shifts no further.
    const float tired = posture ? std::min(posture->tiredRatio(), BodyControllerJob::kMostTired) : 0;
    const Vector3 center = _centerOfMass + Vector3{0, tired * _tiredLength, 0};
    if (_mainRigidBody->centerOfMass() != center) {
        _mainRigidBody->SetCenterOfMass(center);
    }
}

// A touch by another team stops the righting for a moment, and std::max keeps it from cutting
// short the longer loss after a punch. A punch counts only when contact begins, or a fist resting
// on the scooter would cost stamina again and again.
Ref<CreatureBody> GadgetRiderScooter::HandleCollision(const Collision& collision, bool stay) {
    if (collision.otherObject) {
        const eTEAM_ID other = LayerUtil::GetTeam(collision.otherObject->layer());
        if (other != eTEAM_ID::UNDEF && other != teamId()) {
            _loseControlCount = std::max(_loseControlCount, kTouchedSteps);
            const Ref<PhysicsRotationSyncerArm> arm =
                collision.otherObject->GetComponentInParent<PhysicsRotationSyncerArm>();
            if (arm && arm->PunchingAttack && !stay) {
                _loseControlCount = std::max(_loseControlCount, kPunchedSteps);
                if (const Ref<BodyController> posture = _parent ? _parent->bodyController() : nullptr) {
                    posture->StaminaDamage(1);
                }
                EffectsManager::CommonEffect(CommonEffets::Shockwave, collision.firstContact().point,
                                             collision.firstContact().normal, eTEAM_ID::P0);
            }
        }
    }
    return GadgetRider::HandleCollision(collision, stay);
}

// Grows with the root of the enemy's mass, so four times the mass costs twice as much; the
// scooter's own mass plays no part.
float GadgetRiderScooter::CalcSwordStaminaDamage(const Gadget& enemy) const {
    return BattleParam::SwordStaminaDamage * std::sqrt(std::max(0.0f, enemy.attackMass()));
}

// Leans the AI's arm against the scooter's lean. At lean 0.2 without spin the answer is -0.4, and
// a spin of 12 softens it to 12 / 40 - 0.4 = -0.1. The clamp's range lies opposite the lean, so
// the spin can bring the answer to 0 but not past it. In a hard turn, a lean to the side it turns
// to is left alone.
bool GadgetRiderScooter::ModifyAiArmRotYRatio(float& rotation) {
    constexpr float kSpinPerLean = 40;
    const Ref<LegController> legs = _parent ? _parent->legController() : nullptr;
    if (!legs || !_mainRigidBody) {
        return false;
    }
    const float lean = (legs->groundRotation().inverse() * transform().up()).x;
    const float spin = transform().DirectionToLocal(_mainRigidBody->angularVelocity()).z;
    if (std::abs(_rotY) > 0.5f && lean * _rotY > 0) {
        return false;
    }
    rotation = Clamp(spin / kSpinPerLean - 2 * lean, lean > 0 ? -1.0f : 0.0f, lean > 0 ? 0.0f : 1.0f);
    return true;
}

void GadgetRiderScooter::OnFrame() {
    GadgetRider::OnFrame();
    if (!parentArm() || !InBattle()) {
        if (_audioSource) {
            _audioSource->SetEnabled(false);
        }
        return;
    }
    const bool punching = parentArm()->PunchingAttack;
    // Only the start of a punch dashes, so a held one does not dash again, and one begun during a
    // dash is used up. Comparing with 0 is exact because OnStep clamps the timer there.
    if (punching && !_prevPunching && _dashTimer == 0) {
        _dashTimer = kDashSeconds;
    }
    _prevPunching = punching;
    // The dash is the engine's, not its sound's: a silent scooter dashes all the same.
    if (!_audioSource) {
        return;
    }
    if (BattleTime() > 1) {
        _audioSource->SetEnabled(true);
    }
    // The dash sound wins over driving, and driving over idling. A clip is started only when it
    // differs from the current one, or it would restart in every frame.
    const AssetRef<AudioClip>& clip = _dashTimer > 0 ? _dash : _accel > 0 ? _drive : _idle;
    if (_audioSource->enabled() && clip && _audioSource->clip() != clip) {
        _audioSource->SetClip(clip);
        _audioSource->Play();
    }
}

}  // namespace zentrox
