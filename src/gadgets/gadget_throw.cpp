/*
 * Releases a gadget from the hand and runs its flight. OnPurge swaps the held body for a free one,
 * and PurgeCommon starts it off with the hand's velocity, raised to a minimum speed.
 * FixedUpdateOnPurged then holds that course for a short window and later lets the gadget fall
 * idle. A throw ends early through OnHitEnemy or ThrowHit, both of which clear _isThrowing.
 */
#include "battle/effects/effects_manager.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "creatures/tuning/battle_param.h"
#include "engine/physics/joint.h"
#include "framework/math/vector_extensions.h"
#include "framework/util/object_extensions.h"
#include "gadgets/gadget.h"

namespace zentrox {

bool Gadget::OnPurge(bool throwing) {
    DestroyNow(_handJoint);
    StopLerpPosition(false);
    // Must come before PurgeCommon, which clears the equipped body that this choice depends on.
    SetState(equipRigidbody() ? eSTATE::Purged : eSTATE::Idle);

    _purgedRigidBody = AddComponentIfNot<RigidBody>(object());
    _attackRigidBody = _purgedRigidBody;
    _mainRigidBody = _purgedRigidBody;
    PurgeCommon(throwing);
    return true;
}

void Gadget::PurgeCommon(bool throwing) {
    _isThrowing.Set(throwing);
    _wasThrown = throwing;
    _purgedTime = Time::now();
    _purgedHitCount = _purgedHitTime;
    transform().SetParent(nullptr);

    if (_purgedRigidBody) {
        _prevPurgedVelo = purgedVelocity();
        _purgedRigidBody->SetVelocity(_prevPurgedVelo);
        _purgedRigidBody->SetDrag(0);
        _purgedRigidBody->SetInterpolate(true);
        _purgedRigidBody->SetMass(realMass());
        _purgedRigidBody->SetSolverIterations(RigidBody::kDefaultSolverIterations);
        _purgedRigidBody->SetSolverVelocityIterations(RigidBody::kDefaultSolverVelocityIterations);
    }

    if (HasFlag(eGadgetFlags::FixedOwner) && _parentArm) {
        _fixedOwner = _parentArm->scissor;
        if (_fixedOwner && !throwing) {
            _fixedOwner->hitGadget = this;
        }
    }
    // Comes last because purgedVelocity above still reads the equipped body's velocity.
    _equipRigidbody.Set(nullptr);
}

float Gadget::minimumThrowVelocity() const { return std::max(BattleParam::minimumThrowSpeed, _minimumThrowVelocity); }

// Keeps the direction and raises only the speed. With a minimum of 10, (3, 0, 4) has speed 5 and
// becomes (6, 0, 8), while a faster release is unchanged.
Vector3 Gadget::purgedVelocity() const {
    const Vector3 velocity = equipRigidbody() ? equipRigidbody()->velocity() : Vector3::zero;
    return velocity.normalized() * std::max(velocity.magnitude(), minimumThrowVelocity());
}

void Gadget::SetPurgedVelocityDirection(Vector3 direction) {
    if (const Ref<RigidBody> body = equipRigidbody() ? equipRigidbody() : mainRigidbody()) {
        _throwDirection = direction.normalized();
        body->SetVelocity(_throwDirection * body->velocity().magnitude());
    }
}

bool Gadget::isFlyingStraight() const {
    constexpr float kStraightFrom = 0.1f;  // seconds after the release
    constexpr float kStraightUntil = 1;
    return isThrowing() && _purgedRigidBody && _stateTime > kStraightFrom && _stateTime < kStraightUntil;
}

void Gadget::FixedUpdateOnPurged() {
    if (isFlyingStraight()) {
        if (_throwAim) {
            ThrowAim();
        }
        // Speed cannot drop within the window: after a step at 12, a body slowed to 7 is put back
        // to 12, while one sped up to 15 sets 15 as the new floor. The direction is that of the
        // last held velocity, so knocks do not turn the flight.
        const float speed = std::max(_purgedRigidBody->velocity().magnitude(), _prevPurgedVelo.magnitude());
        HoldFlightVelocity(_prevPurgedVelo.normalized() * speed);
    }
    if (_stateTime > kPurgedSeconds) {
        SetState(eSTATE::Idle);
    }
}

void Gadget::HoldFlightVelocity(Vector3 velocity) {
    _prevPurgedVelo = velocity;
    // Adding the difference as a velocity change brings the body to exactly this velocity,
    // whatever its mass. The stored copy is the next step's reference.
    _purgedRigidBody->AddForce(velocity - _purgedRigidBody->velocity(), Push::VelocityChange);
}

void Gadget::ThrowAim() { SteerFlight(Quaternion::FromTo(aimDirection(), _throwDirection)); }

void Gadget::SteerFlight(Quaternion turn) const {
    constexpr float kGain = 10;
    // Degrees against radians a second: the spin only damps the last few degrees of the turn.
    const Vector3 error = NormalizedAngles(turn.eulerAngles()) - _purgedRigidBody->angularVelocity();
    _purgedRigidBody->AddTorque(error * kGain, Push::Acceleration);
}

void Gadget::OnThrowingChanged(bool throwing) {
    if (throwing) {
        // Cleared when a throw starts, not when it ends, so the result can still be read after the
        // flight.
        throwHit = false;
    } else {
        OnThrowFinish();
    }
}

void Gadget::OnHitEnemy() {
    if (state() != eSTATE::Purged) {
        return;
    }
    // With a count of 2, the first hit leaves 1 and the throw goes on; the second ends it. A count
    // that is already 0 stays there and ends the throw at once.
    _purgedHitCount = std::max(0, _purgedHitCount - 1);
    if (_purgedHitCount == 0) {
        _isThrowing.Set(false);
    }
}

float Gadget::throwBonusDamage() const { return BattleParam::punchDamage; }

void Gadget::ThrowHit(CreatureBody& body, CommonEffets effect, const Collision& collision) {
    body.AddDamage(throwBonusDamage(), true, transform());
    EffectsManager::CommonEffect(effect, collision.firstContact().point, _throwDirection, teamId());
    // An EnterStayV gadget keeps flying through what it hits; any other kind stops being a throw
    // at its first hit.
    if (continuous() != eAttackType::EnterStayV) {
        _isThrowing.Set(false);
    }
    throwHit = true;
}

}  // namespace zentrox
