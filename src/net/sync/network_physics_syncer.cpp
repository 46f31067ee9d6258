/*
 * Replicates physics props. NetworkPhysicsSyncer writes its body's state on the side that owns it
 * and steers the body towards the received state elsewhere. NetworkPhysicsObject gives the object
 * its network identity at start and attaches the syncers to it.
 */
#include "net/sync/network_physics_syncer.h"

#include "engine/physics/rigid_body.h"
#include "framework/util/object_extensions.h"
#include "net/network_manager.h"
#include "net/network_platform_identity.h"

namespace zentrox {

namespace {

/// Props are pulled gently and reported less often than fighters.
constexpr float kPropProportionalGain = 5;
constexpr float kPropIntervalMultiplier = 1.5f;

}  // namespace

REGISTER_COMPONENT(NetworkPhysicsSyncer);
REGISTER_COMPONENT(NetworkPhysicsObject);

void NetworkPhysicsSyncer::ListFields(FieldList& fields) {
    fields.Add("_positionSync", _positionSync);
    fields.Add("_rotationSync", _rotationSync);
}

void NetworkPhysicsSyncer::OnCreate() {
    _rigidBody = GetComponent<RigidBody>();
    _syncer = TransformSyncer(_positionSync, _rotationSync, true);
    // Has to follow the assignment above, which replaces the whole syncer and any gain set on it.
    _syncer.SetProportional(kPropProportionalGain);
    _syncer.SetInitialPos(*_rigidBody);
}

// Without a body, nothing is ever due to be sent.
bool NetworkPhysicsSyncer::needUpdateSerialize() const { return _rigidBody && _syncer.IsNeedSerialize(*_rigidBody); }

float NetworkPhysicsSyncer::intervalMultiplier() const { return kPropIntervalMultiplier; }

bool NetworkPhysicsSyncer::OnSerialize(MessageWriter& writer) {
    _syncer.WriteOnSerialize(writer, *_rigidBody);
    return true;
}

void NetworkPhysicsSyncer::OnDeserialize(MessageReader& reader) { _syncer.OnDeserialize(reader); }

void NetworkPhysicsSyncer::OnStep() {
    // The local copy is left to the physics, as it is the one being reported; only replicas are
    // steered.
    if (_rigidBody && !isLocal()) {
        _syncer.Sync(*_rigidBody);
    }
}

void NetworkPhysicsObject::ListFields(FieldList& fields) {
    fields.Add("_networkId", _networkId);
    fields.Add("_additiveSyncers", _additiveSyncers);
}

void NetworkPhysicsObject::OnStart() {
    // Offline, or with an id below the range for physics objects, the object stays without an
    // identity from here.
    if (!NetworkManager::isOnline() || _networkId < NETWORK_ID_PHYSICS_OBJECTS) {
        return;
    }

    const Ref<NetworkPlatformIdentity> identity = AddComponentIfNot<NetworkPlatformIdentity>(object());
    identity->SetNetworkId(_networkId);
    // Every peer names the host as owner, so the object is local on the host and a replica
    // elsewhere.
    identity->SetLocal(NetworkManager::IsHost());
    identity->SetOwnerClient(kHostClientId);
    // Keeps the local flag right when the host changes during the session; the value set above
    // holds only for the start.
    identity->onChangeHost.Subscribe(identity.get(), &NetworkPlatformIdentity::SetLocal);

    // The listed syncers are attached first, then the behaviours found by searching the object's
    // children.
    for (const Ref<NetworkPhysicsSyncer>& syncer : _additiveSyncers) {
        identity->AddBehaviour(syncer);
    }
    for (const Ref<INetworkPlatformBehaviour>& behaviour : GetComponentsInChildren<INetworkPlatformBehaviour>(true)) {
        identity->AddBehaviour(behaviour);
    }
}

}  // namespace zentrox
