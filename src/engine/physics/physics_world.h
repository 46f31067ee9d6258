#pragma once

#include <unordered_map>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/sim/simulation.h"

namespace zentrox {

class Joint;

/// Keeps the scene and the simulation in step. Private to the physics layer: the rest of the game uses `Physics`.
///
/// Changes to the scene are only noted as they happen, and are read when a step, a cast or a getter needs them.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(Joint& joint) { _joints.push_back(&joint); }
    void Remove(Joint& joint) { std::erase(_joints, &joint); }
    void Add(Collider& collider);
    void Remove(Collider& collider);
    Ref<Collider> FindCollider(uint32_t shapeId) const;

    void NoteMoved(Ref<RigidBody> body) { _movedBodies.push_back(body); }
    void NoteReshaped(Ref<RigidBody> body) { _reshapedBodies.push_back(body); }
    void NoteStale(Ref<Collider> collider) { _staleColliders.push_back(collider); }
    void NoteTreeChanged() { _bodiesAreSorted = false; }

    /// Brings the simulation up to date with the changes noted.
    void Sync();
    void Step(float seconds);
    void ShowPoses(float share);

    /// Logs a value that was not finite, and counts it.
    void ReportNonFinite(const Component& component, std::string_view what);

    Simulation simulation;
    PhysicsStats stats;
    LayerMask walkableLayers = kAllLayers;

private:
    void SortBodies();
    void BreakJoints();

    // These leave their lists as they are disabled, which is always before they are destroyed.
    std::vector<RigidBody*> _bodies;  ///< parents first, once sorted
    std::vector<Joint*> _joints;
    std::unordered_map<uint32_t, Ref<Collider>> _colliders;

    std::vector<Ref<RigidBody>> _movedBodies;
    std::vector<Ref<RigidBody>> _reshapedBodies;
    std::vector<Ref<Collider>> _staleColliders;
    std::vector<PairTouch> _touches;
    bool _bodiesAreSorted = true;
};

}  // namespace zentrox
