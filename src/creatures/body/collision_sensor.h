#pragma once

#include <map>
#include <vector>

#include "engine/physics/contact.h"
#include "net/network_platform_behaviour.h"

namespace zentrox {

class CollisionSensorCluster;
class CreatureBody;

/// A face steeper than about 70 degrees, whose normal is this low, cannot be walked up unless it is tagged for it.
inline constexpr float kSteepestClimbNormalY = 0.35f;

/// Tells whether its object is touching anything: in the step of a lasting contact, and in the next.
class CollisionSensor : public NetworkPlatformBehaviour, public ContactListener {
public:
    virtual bool isCollided() const { return _collisionCount > 0; }

    void OnContactStay(const Collision& collision) override;

protected:
    void OnStep() override;

private:
    int _collisionCount = 0;  ///< steps left
};

/// The sensor of one arm link. It also notes when it is locked against another creature's arm.
class CollisionSensorArm : public CollisionSensor {
public:
    const Vector3& collisionNormal() const { return _collisionNormal; }

    /// Level and away from a steep face of the stage that it pressed on in this step or the last, which the creature
    /// may not climb; zero when there is none.
    Vector3 blockingNormal() const;

    void OnContactBegin(const Collision& collision) override;
    void OnContactStay(const Collision& collision) override;
    void OnContactEnd(const Collision& collision) override;

protected:
    void OnStart() override;

private:
    bool isCounting() const;

    Vector3 _collisionNormal;
    Vector3 _blockingNormal;
    int _blockedStep = -1;
    Ref<CollisionSensorCluster> _cluster;
};

/// Answers for all the arm sensors below it.
class CollisionSensorCluster : public Component {
public:
    bool isCollided() const;
    /// That of the first sensor in contact; zero when there is none.
    Vector3 CollisionNormal() const;
    /// The sum of its sensors' `blockingNormal`.
    Vector3 BlockingNormal() const;

    void AddHold(Ref<CreatureBody> body) { ++_holdByCount[body]; }
    void RemoveHold(Ref<CreatureBody> body);
    /// Locked against that creature's arms, which spares it the damage of the pressing.
    bool IsHoldBy(Ref<CreatureBody> body) const;

protected:
    void OnStart() override;

private:
    Ref<CollisionSensorArm> FirstInContact() const;

    std::vector<Ref<CollisionSensorArm>> _armSensors;
    std::map<Ref<CreatureBody>, int> _holdByCount;
};

/// The cluster of a creature's arm.
class CollisionSensorClusterArm : public CollisionSensorCluster {
public:
    Ref<CreatureBody> bodySensor() const { return _bodySensor; }

protected:
    void OnStart() override;

private:
    Ref<CreatureBody> _bodySensor;
};

}  // namespace zentrox
