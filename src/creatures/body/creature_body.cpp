/*
 * Finds the parts beside a creature's root, caches its pose each physics step, and answers for its
 * name, size, contact and footing. OnCreate gathers the parts and registers the message handlers;
 * OnStart relies on them to set up the body and note the spawn point. OnStep then ages the
 * short-lived marks, refreshes the pose and, unless the body is kinematic, checks for a ring-out
 * and caps sudden speed. Calls that freeze, push or warp the creature are passed on to what it
 * holds or rides.
 */
#include "creatures/body/creature_body.h"

#include <algorithm>

#include "creatures/appearance/damage_fx.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/hyper_mode.h"
#include "creatures/bounds/dead_altitude.h"
#include "creatures/creature_dictionary.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/tuning/battle_param.h"
#include "creatures/tuning/parameter_holder.h"
#include "creatures/tuning/pc_parameter.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "gadgets/gadget.h"
#include "gadgets/vehicles/gadget_rider.h"
#include "input/ai/vosk_ai.h"
#include "input/input_base.h"

namespace zentrox {
namespace {

// A part that is already set is left alone, so the search can be repeated, and a gauge given to
// SetHyperMode before the start is not replaced in OnStart.
template <class T>
void FindIfUnset(Ref<T>& part, const Component& beside) {
    if (!part) {
        part = beside.GetComponent<T>();
    }
}

}  // namespace

REGISTER_COMPONENT(CreatureBody);

void CreatureBody::ListFields(FieldList& fields) {
    fields.Add("creatureType", _creatureType);
    fields.Add("bodyFlags", _bodyFlags);
    fields.Add("_colliders", _colliders);
    fields.Add("_lookTarget", _lookTarget);
    fields.Add("_downSphere", _downSphere);
    fields.Add("_groundHeight", _groundHeight);
    fields.Add("downUpY", _downUpY);
    fields.Add("downRecoverUpY", _downRecoverUpY);
    fields.Add("downUpVectorMod", _downUpVectorMod);
    fields.Add("recoverWaitSec", _recoverWaitSec);
    fields.Add("knockDownSystemCount", _knockDownSystemCount);
    fields.Add("uniqueNameKey", _uniqueNameKey);
}

void CreatureBody::CacheComponent() {
    FindIfUnset(_rigidBody, *this);
    FindIfUnset(_armController, *this);
    FindIfUnset(_legCOntroller, *this);
    FindIfUnset(_bodyController, *this);
    FindIfUnset(_voskAi, *this);
    FindIfUnset(_paramH, *this);
    if (!_damageFx) {
        _damageFx = GetComponentInParent<DamageFX>();
    }
}

void CreatureBody::OnCreate() {
    CacheComponent();
    CachePose();
    _sensors = GetComponentsInChildren<CollisionSensorCluster>();
    // Taken once, in the body's own space, so groundPoint does not follow a look target that later
    // moves relative to the body.
    _centerLocal = transform().PointToLocal(lookTarget()->position());
    // Needs _paramH from CacheComponent, since scaleSize answers 1 without it. A vector of (0, 2,
    // 0) becomes (0, 1, 0) at scale 1.5, and zero at scale 1. One whose y is 0 is kept as it is.
    if (_downUpVectorMod.y != 0) {
        _downUpVectorMod = scaleSize() > 1 ? _downUpVectorMod.normalized() : Vector3{};
    }
    LocalizationData::OnUpdateLocalizer.Subscribe(this, &CreatureBody::RefreshName);

    RegisterMessageHandler(&CreatureBody::RecvAliveState, MSG_ALIVE_STATE, eSender::Owner);
    RegisterMessageHandler(&CreatureBody::RecvRecover, MSG_RECOVER, eSender::Anyone);
    RegisterMessageHandler(&CreatureBody::RecvExplode, MSG_EXPLODE, eSender::Owner);
}

void CreatureBody::OnStart() {
    FindIfUnset(_hyperMode, *this);
    _rigidBody->SetDetectionMode(DetectionMode::Discrete);
    // The creature can only raise the common iteration count, never lower it; without a parameter
    // holder the 0 leaves the common value standing.
    _rigidBody->SetSolverVelocityIterations(
        std::max(BattleParam::physicsSolverVelocityIterationsBody, _paramH ? _paramH->parametor()._bodyVeloSolver : 0));

    // Cached again because the creature may have been moved since OnCreate, and the spawn point
    // has to be where it stands now.
    CachePose();
    _spawnPosition = _cachedPos;
    _cachedScale = transform().localScale();
    OnTimeScaleChange();

    _downTime.Subscribe(this, &CreatureBody::OnDownTimeChange);
    _aliveState.Subscribe(this, &CreatureBody::OnAliveStateChange);
}

void CreatureBody::OnStep() {
    for (int* stepsLeft : {&_damaged, &_anyMoveCount, &_stayGroundCount}) {
        *stepsLeft = std::max(0, *stepsLeft - 1);
    }
    DropOldContacts();
    CachePose();
    MeetAgainWhenApart(false);
    if (isDead()) {
        // The longer it lies, the longer it takes to revive.
        _damageCount += Time::kStepSeconds * recoverOnDead;
    }
    // Everything above goes on for a kinematic creature too: marks run out, old contacts are
    // dropped and a dead one gains damage. What follows waits until it is released, and _velocity
    // keeps its last value meanwhile.
    if (_rigidBody->isKinematic()) {
        return;
    }

    if (isRingOut() && !isRecovering()) {
        Kill();
    }
    CollisionSensor::OnStep();
    LimitSpeedGain();
    if (isLocal() && isLoserCounting()) {
        CountDown();
    }
}

void CreatureBody::OnDestroy() {
    // No later step will look at the pairs still passing through each other, so all of them are
    // released here.
    MeetAgainWhenApart(true);
    CollisionSensor::OnDestroy();
}

// All four values come from one moment. The warps below do not refresh them, so readers see the
// old pose until the next step.
void CreatureBody::CachePose() {
    _cachedPos = transform().position();
    _cachedRot = transform().rotation();
    _cachedInvRot = _cachedRot.inverse();
    _cachedUp = _cachedRot * Vector3::up;
}

void CreatureBody::LimitSpeedGain() {
    constexpr float MaxAccel = 5;  // units per second, in one step

    Vector3 velocity = _rigidBody->velocity();
    const Vector3 gain = velocity - _velocity;
    // Only speeding up is capped: a drop from 10 to 2 passes, though it is a change of 8. A jump
    // from rest to 8 has an excess of 3, which is taken off every listed body alike, so that the
    // limbs keep their motion relative to each other.
    if (isLocal() && _paramH && velocity.sqrMagnitude() > _velocity.sqrMagnitude() && gain.magnitude() > MaxAccel) {
        const Vector3 excess = gain - gain.normalized() * MaxAccel;
        for (const Ref<RigidBody>& body : _paramH->allRigidbodies()) {
            if (body) {
                body->AddForce(-excess, Push::VelocityChange);
            }
        }
        // The next step's gain is measured from the capped velocity, 5 in that example, and not
        // from the one the body had reached.
        velocity -= excess;
    }
    _velocity = velocity;
}

Ref<InputBase> CreatureBody::Input() const { return _armController ? _armController->input() : nullptr; }

eTEAM_ID CreatureBody::teamId() const { return _paramH ? _paramH->teamId() : eTEAM_ID::P0; }

const std::string& CreatureBody::dispName() const {
    // An empty cache means that the name must be looked up; a unique key takes precedence over the
    // name of the creature's kind.
    if (_nameChache.empty()) {
        _nameChache = _uniqueNameKey.empty() ? CreatureDictionary::Instance()->GetCreatureName(_creatureType)
                                             : Localization::Get(_uniqueNameKey);
    }
    return _nameChache;
}

void CreatureBody::SetDispName(std::string name) {
    // Read before the move, which leaves the argument unspecified. An empty name withdraws a given
    // one: the cache is emptied too, and dispName looks the name up again.
    _hasUniqueName = !name.empty();
    _nameChache = std::move(name);
}

void CreatureBody::RefreshName() {
    // A name given through SetDispName belongs to no language and survives the change; a looked-up
    // one is dropped and fetched again when next asked for.
    if (!_hasUniqueName) {
        _nameChache.clear();
    }
}

bool CreatureBody::isHyper() const { return _hyperMode && _hyperMode->isHyperMode(); }

bool CreatureBody::isHyperReady() const { return _hyperMode && _hyperMode->isHyperModeReady(); }

bool CreatureBody::isHyperAvailable() const { return _hyperMode && _hyperMode->hyerAvailable(); }

Vector3 CreatureBody::centerPos() const {
    return _centerPosCache.Get([this] { return lookTarget()->position(); });
}

Vector3 CreatureBody::groundPoint() const {
    // The height is measured from the body's origin along its own axis, so the point turns with
    // the creature and is not beneath it when it lies upside down.
    return _groundPointCache.Get(
        [this] { return transform().PointToWorld({_centerLocal.x, -_groundHeight, _centerLocal.z}); });
}

float CreatureBody::scaleSize() const { return _paramH ? _paramH->scaleSize() : 1; }

float CreatureBody::bodyRadius() const {
    // Zero stands for not yet worked out. A radius of 1.5 at scale 2 is kept as 3, and later
    // changes of scale do not alter it; without a parameter holder the answer is 0 and the next
    // call tries again.
    if (_bodyRadius == 0 && _paramH) {
        _bodyRadius = _paramH->parametor().bodyRadius() * scaleSize();
    }
    return _bodyRadius;
}

Vector3 CreatureBody::diffVelocity() const { return _velocity - _rigidBody->velocity(); }

Ref<Gadget> CreatureBody::HeldGadget(int right) const {
    return _armController ? _armController->GetGadget(right) : nullptr;
}

bool CreatureBody::IsRidingOnGround(int right) {
    const BodyFlags riding = right != 0 ? BodyFlags::RideonR : BodyFlags::RideonL;
    if (!HasBodyFlag(riding)) {
        return false;
    }
    const Ref<GadgetRider> vehicle = HeldGadget(right).As<GadgetRider>();
    // The flag can outlast the ride. Once that hand holds no vehicle it is cleared here, which is
    // why this and isOnGround are not const.
    if (!vehicle) {
        ClearFlag(riding);
    }
    return vehicle && vehicle->isOnGround();
}

bool CreatureBody::isOnGround() {
    return _isOnGroundCache.Get([this] {
        return IsRidingOnGround(0) || IsRidingOnGround(1) || (_legCOntroller && _legCOntroller->anyOnGround());
    });
}

bool CreatureBody::isCollided() const {
    return _isCollided.Get([this] {
        // The base version is named outright because a plain call would be virtual and come
        // straight back here.
        return CollisionSensor::isCollided() ||
               std::ranges::any_of(_sensors, [](const auto& cluster) { return cluster && cluster->isCollided(); });
    });
}

// The top of the body has to be below the limit: with a radius of 2 and an altitude of -10, the
// centre must sink below -12.
bool CreatureBody::isRingOut() const { return centerPos().y + bodyRadius() < DeadAltitude::altitude; }

bool CreatureBody::isDash() const { return _legCOntroller && _legCOntroller->State() != LegState::WALK; }

bool CreatureBody::isDashAccel() const { return _legCOntroller && _legCOntroller->isDash(); }

bool CreatureBody::isAggressive() const {
    return _isAggressive.Get(
        [this] { return (_armController && _armController->IsAnyArmPunchingOrPreparing()) || isHyper(); });
}

void CreatureBody::SetAnyMove(bool moved) {
    constexpr int kStepsMarked = 2;
    // Passing false does not clear the mark, which only runs out: 2 becomes 1 in the next OnStep,
    // where AnyMove still holds, and 0 in the one after.
    if (moved) {
        _anyMoveCount = kStepsMarked;
    }
}

void CreatureBody::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    _rigidBody->SetKinematic(kinematic);
    if (_paramH) {
        _paramH->SetKinematic(kinematic);
    }
    SetGadgetKinematic(kinematic);
}

void CreatureBody::SetGadgetKinematic(bool kinematic) {
    for (const int right : {0, 1}) {
        if (const Ref<Gadget> gadget = HeldGadget(right)) {
            gadget->SetKinematic(kinematic);
        }
    }
}

void CreatureBody::SetVelocity(const Vector3& velocity) {
    for (const int right : {0, 1}) {
        if (const Ref<Gadget> gadget = HeldGadget(right); gadget && gadget->mainRigidbody()) {
            gadget->mainRigidbody()->SetVelocity(velocity);
        }
    }
    // _velocity is not touched, so LimitSpeedGain and diffVelocity still compare with the speed
    // before this call.
    if (_paramH) {
        _paramH->SetVelocity(velocity);
    }
}

std::vector<Ref<GadgetRider>> CreatureBody::VehiclesAside() const {
    std::vector<Ref<GadgetRider>> vehicles;
    for (const int right : {0, 1}) {
        const Ref<GadgetRider> vehicle = HeldGadget(right).As<GadgetRider>();
        // A vehicle under the creature's transform moves with it anyway. One held by both hands is
        // listed once, or a warp would shift it twice.
        if (vehicle && !vehicle->transform().IsUnder(transform()) &&
            std::ranges::find(vehicles, vehicle) == vehicles.end()) {
            vehicles.push_back(vehicle);
        }
    }
    return vehicles;
}

void CreatureBody::WarpPosition(const Vector3& position) {
    Log::Info("{0} Warp to {1}", name(), position);
    // Worked out before the creature moves, as afterwards it would be zero and the vehicles would
    // stay behind. Going from x 0 to x 10 takes a vehicle at x 1 to x 11.
    const Vector3 shift = position - transform().position();
    const std::vector<Ref<GadgetRider>> vehicles = VehiclesAside();
    transform().SetPosition(position);
    for (const Ref<GadgetRider>& vehicle : vehicles) {
        vehicle->transform().SetPosition(vehicle->transform().position() + shift);
    }
}

/// Turns the whole creature about its body, limbs and what they hold included, as `WarpPosition` moves it: the body
/// turned alone would stand every joint below it open by the turn, and tear a claw off what it holds. A ridden vehicle
/// hangs from the body by its seat rather than from a claw, so it is turned along about the body.
void CreatureBody::WarpRotation(const Quaternion& rotation) {
    const Vector3 pivot = transform().position();
    // The turn in world space from the old rotation to the new. It must be taken before
    // SetRotation, after which it would come out as no turn at all.
    const Quaternion turn = rotation * transform().rotation().inverse();
    const std::vector<Ref<GadgetRider>> vehicles = VehiclesAside();
    transform().SetRotation(rotation);
    for (const Ref<GadgetRider>& vehicle : vehicles) {
        Transform& carried = vehicle->transform();
        // The offset from the pivot is turned as well as the vehicle itself: in a half turn about
        // the up axis, one at (0, 0, 2) from the body ends at (0, 0, -2), facing the other way.
        carried.SetPose(pivot + turn * (carried.position() - pivot), turn * carried.rotation());
    }
}

// OnStart calls this too, so interpolation is on from the beginning and not only after the first
// change of time scale.
void CreatureBody::OnTimeScaleChange() {
    _rigidBody->SetInterpolate(true);
    if (_paramH) {
        _paramH->OnTimeScaleChange();
    }
}

}  // namespace zentrox
