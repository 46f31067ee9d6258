#pragma once

#include <memory>
#include <vector>

#include "engine/navigation/walker.h"
#include "engine/scene/component.h"

namespace zentrox {

class NavigationMesh;

/// Finds the way round scenery. It moves nothing: its owner places it, names a destination and steers by the answer.
///
/// The mesh is built from the scenery's colliders when the first agent of its size starts, and lasts as long as such
/// agents do.
class NavigationAgent : public Component {
public:
    /// Puts the agent on the nearest walkable ground and forgets its path. False when there is none nearby.
    bool PlaceAt(Vector3 position);
    bool isOnMesh() const { return _onMesh; }

    /// Plans a path, to the nearest reachable place if need be. False when either end is far from the mesh.
    bool SetDestination(Vector3 destination);
    bool hasPath() const { return !_corners.empty(); }
    /// The turns still ahead, ending at the destination.
    const std::vector<Vector3>& corners() const { return _corners; }
    /// Toward the next corner, and away from scenery that is too near, at the agent's speed; zero without a path.
    Vector3 desiredVelocity() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnDestroy() override { _mesh.reset(); }

private:
    const NavigationMesh& mesh();

    Walker _walker;
    float _speed = 3.5f;  ///< units per second

    std::shared_ptr<const NavigationMesh> _mesh;
    Vector3 _position;
    Vector3 _wayOntoMesh;  ///< from where the owner really is
    bool _onMesh = false;
    std::vector<Vector3> _corners;
};

}  // namespace zentrox
