/*
 * Tracks what a creature's arms touch. Each sensor keeps a short countdown that lasting contacts
 * refill; an arm sensor also records contact normals and reports the owners of touched arms to the
 * cluster above it. The cluster gathers its sensors from its children at the start, answers for
 * them as one and counts holds per creature.
 */
#include "creatures/body/collision_sensor.h"

#include "battle/battle_manager.h"
#include "creatures/body/creature_body.h"
#include "engine/core/time.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/layer_util.h"

namespace zentrox {
namespace {

/// The creature whose arm was touched, if it was an arm.
Ref<CreatureBody> OwnerOfArm(const Collision& collision) {
    const Ref<SceneObject> other = collision.otherObject;
    const auto cluster = other ? other->GetComponentInParent<CollisionSensorClusterArm>() : nullptr;
    return cluster ? cluster->bodySensor() : nullptr;
}

}  // namespace

REGISTER_COMPONENT(CollisionSensor);
REGISTER_COMPONENT(CollisionSensorArm);
REGISTER_COMPONENT(CollisionSensorCluster);
REGISTER_COMPONENT(CollisionSensorClusterArm);

void CollisionSensor::OnContactStay(const Collision& /*collision*/) {
    constexpr int kStepsInContact = 2;
    // Two rather than one, so that the next `OnStep` does not bring the count straight to zero.
    _collisionCount = kStepsInContact;
}

void CollisionSensor::OnStep() { _collisionCount = std::max(0, _collisionCount - 1); }

void CollisionSensorArm::OnStart() { _cluster = GetComponentInParent<CollisionSensorCluster>(); }

bool CollisionSensorArm::isCounting() const { return BattleManager::isExists() && isCollided(); }

void CollisionSensorArm::OnContactBegin(const Collision& collision) {
    if (!isCounting()) {
        return;
    }
    _collisionNormal = collision.firstContact().normal;
    if (const Ref<CreatureBody> other = OwnerOfArm(collision); other && _cluster) {
        _cluster->AddHold(other);
    }
}

Vector3 CollisionSensorArm::blockingNormal() const {
    // A blocking normal holds for the step that recorded it and the next one, then reads as zero.
    return Time::stepCount() - _blockedStep <= 1 ? _blockingNormal : Vector3{};
}

void CollisionSensorArm::OnContactStay(const Collision& collision) {
    CollisionSensor::OnContactStay(collision);
    const Vector3& normal = collision.firstContact().normal;
    // Only steep stage surfaces block, and those tagged as walkable do not. The normal is
    // flattened, so a slight tilt of the wall adds no vertical part.
    if (collision.otherObject->layer() == Layer::kStage && !collision.otherObject->HasTag("WalkableWall") &&
        std::abs(normal.y) < kSteepestClimbNormalY) {
        _blockingNormal = XZVector(normal).normalized();
        _blockedStep = Time::stepCount();
    }
}

void CollisionSensorArm::OnContactEnd(const Collision& collision) {
    if (!isCounting()) {
        return;
    }
    if (const Ref<CreatureBody> other = OwnerOfArm(collision); other && _cluster) {
        _cluster->RemoveHold(other);
    }
}

void CollisionSensorCluster::OnStart() { _armSensors = GetComponentsInChildren<CollisionSensorArm>(); }

// Takes the first in list order, so `CollisionNormal` gives one arm's normal even when several are
// touching.
Ref<CollisionSensorArm> CollisionSensorCluster::FirstInContact() const {
    const auto found =
        std::ranges::find_if(_armSensors, [](const auto& sensor) { return sensor && sensor->isCollided(); });
    return found == _armSensors.end() ? nullptr : *found;
}

bool CollisionSensorCluster::isCollided() const { return static_cast<bool>(FirstInContact()); }

Vector3 CollisionSensorCluster::CollisionNormal() const {
    const Ref<CollisionSensorArm> sensor = FirstInContact();
    return sensor ? sensor->collisionNormal() : Vector3{};
}

Vector3 CollisionSensorCluster::BlockingNormal() const {
    Vector3 sum;
    for (const Ref<CollisionSensorArm>& sensor : _armSensors) {
        // The sum is not normalized: the two walls of a corner add up, while opposite walls cancel
        // to zero.
        sum += sensor ? sensor->blockingNormal() : Vector3{};
    }
    return sum;
}

void CollisionSensorCluster::RemoveHold(Ref<CreatureBody> body) {
    if (const auto holds = _holdByCount.find(body); holds != _holdByCount.end()) {
        // The entry stays in the map when its count reaches zero, which `IsHoldBy` reads as no
        // hold.
        --holds->second;
    }
}

bool CollisionSensorCluster::IsHoldBy(Ref<CreatureBody> body) const {
    const auto holds = _holdByCount.find(body);
    return holds != _holdByCount.end() && holds->second > 0;
}

void CollisionSensorClusterArm::OnStart() {
    _bodySensor = GetComponentInParent<CreatureBody>();
    // The base call collects the arm sensors; without it the list would stay empty and the cluster
    // would report no contact.
    CollisionSensorCluster::OnStart();
}

}  // namespace zentrox
