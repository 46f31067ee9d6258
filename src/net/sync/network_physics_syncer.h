#pragma once

#include "net/network_platform_behaviour.h"
#include "net/sync/transform_syncer.h"

namespace zentrox {

/// Sends the pose of its object's rigid body, or on a replica follows it.
/// The body's centre of mass must lie off its origin: stand a crate on its origin rather than centring it.
class NetworkPhysicsSyncer : public NetworkPlatformBehaviour {
public:
    bool needUpdateSerialize() const override;
    float intervalMultiplier() const override;
    bool OnSerialize(MessageWriter& writer) override;
    void OnDeserialize(MessageReader& reader) override;

    TransformSyncer& GetSyncer() { return _syncer; }
    Ref<RigidBody> GetRigidBody() const { return _rigidBody; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStep() override;

private:
    eAxisFlag _positionSync = eAxisFlag::ZX;
    eAxisFlag _rotationSync = eAxisFlag::XYZ;
    TransformSyncer _syncer;
    Ref<RigidBody> _rigidBody;
};

/// A loose object of a stage, which the host simulates for everybody. Offline it is an ordinary object.
class NetworkPhysicsObject : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    int _networkId = 0;                                       ///< networked from NETWORK_ID_PHYSICS_OBJECTS on
    std::vector<Ref<NetworkPhysicsSyncer>> _additiveSyncers;  ///< of bodies that lie outside the object's tree
};

}  // namespace zentrox
