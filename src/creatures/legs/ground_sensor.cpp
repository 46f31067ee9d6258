/*
 * Turns physics contacts into a short countdown that says whether a foot stands. Contacts raise
 * the count and refresh the ground data, while each step and each ended contact take one off. The
 * change from zero plays the step sound, and the return to zero plays the lifting effects and
 * clears the surface state.
 */
#include "creatures/legs/ground_sensor.h"

#include "battle/effects/effects_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "framework/physics/layer_util.h"
#include "gadgets/breakables/breakable_interfaces.h"

namespace zentrox {
namespace {

bool IsWithGround(const Collision& collision) {
    return collision.otherObject && GroundSensor::IsWalkable(collision.otherObject->layer());
}

}  // namespace

REGISTER_COMPONENT(GroundSensor);

void GroundSensor::ListFields(FieldList& fields) {
    fields.Add("_groundBreak", _groundBreak);
    fields.Add("_right", _right);
    fields.Add("_joint", _joint);
    fields.Add("hookNormalY", _hookNormalY);
    fields.Add("_stepAudio", _stepAudio);
}

bool GroundSensor::IsWalkable(int layer) { return layer == Layer::kDefault || layer == Layer::kStage; }

void GroundSensor::OnStart() {
    _rigidBody = GetComponent<RigidBody>();
    // Turning the grip off releases the joint, while turning it on creates none here.
    _hookGround.Subscribe(this, [this](bool grips) {
        if (!grips) {
            JointEnd();
        }
    });
}

Vector3 GroundSensor::worldCenterOfMass() const {
    return _rigidBody ? _rigidBody->worldCenterOfMass() : transform().position();
}

void GroundSensor::HookBreakCheck(const Vector3& direction) {
    constexpr float kBreakingPull = 0.2f;
    // The dot product counts only the force along the direction, and it grows with the length of
    // that vector as well.
    if (_joint && Dot(direction, _joint->currentForce()) > kBreakingPull) {
        JointEnd();
    }
}

void GroundSensor::JointEnd() { Destroy(std::exchange(_joint, nullptr)); }

void GroundSensor::OnContactBegin(const Collision& collision) {
    if (!IsWithGround(collision)) {
        return;
    }
    // Must come before BeginSeries, which plays its sound at the point read here.
    ReadGround(collision);
    // Tested before the count goes up, since afterwards the foot would never seem to have just
    // landed.
    if (!isOnGround()) {
        BeginSeries(collision);
    }
    if (const auto surface = _groundBreak ? collision.otherObject->GetComponent<IBrokenEffect>() : nullptr) {
        surface->Effect(collision);
    }
    ++_collisions;
}

void GroundSensor::OnContactStay(const Collision& collision) {
    constexpr int kStepsOnGround = 3;
    if (!IsWithGround(collision)) {
        return;
    }
    ReadGround(collision);
    if (!isOnGround()) {
        NoteSurface(collision);
    }
    // Keeps a higher count left by several touches. From 3, steps without contact go 2, 1, 0, so
    // the foot lifts on the third.
    _collisions = std::max(_collisions, kStepsOnGround);
}

void GroundSensor::OnContactEnd(const Collision& collision) {
    if (IsWithGround(collision)) {
        CountDown();
    }
}

void GroundSensor::BeginSeries(const Collision& collision) {
    NoteSurface(collision);
    if (_stepAudio.isValid()) {
        EffectsManager::SoundEffect(_stepAudio, _groundPoint);
    }
}

void GroundSensor::NoteSurface(const Collision& collision) {
    _onWall = collision.otherCollider->object().HasTag("WalkableWall");
    _onSlope = collision.otherCollider->object().HasTag("Slope");
}

void GroundSensor::ReadGround(const Collision& collision) {
    // A loose prop underfoot says nothing about which way is up.
    if (collision.otherObject->layer() == Layer::kStage) {
        _groundNormal = collision.firstContact().normal;
    }
    _groundPoint = collision.firstContact().point;
    _relativeVelocity = collision.relativeVelocity;
}

void GroundSensor::CountDown() {
    // A count of 0 returns at once, so it never goes negative and the effects below play once per
    // lift, when 1 becomes 0.
    if (_collisions == 0 || --_collisions > 0) {
        return;
    }
    EffectsManager::CommonEnvEffect(CommonEnvEffets::Sand, _groundPoint, eTEAM_ID::P0);
    EffectsManager::CommonSoundEffect(CommonSound::Walk, _groundPoint, eTEAM_ID::P0, _walkingValue);
    // The normal and the point keep their last values after the foot has lifted.
    _relativeVelocity = {};
    _onWall = false;
    _onSlope = false;
}

}  // namespace zentrox
