#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/navigation/walker.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace zentrox {

/// The ground that a walker can stand on, as polygons, and the paths across it.
class NavigationMesh {
public:
    /// `triangles` holds three corners for each; ground faces up. With no walkable ground the mesh is empty.
    NavigationMesh(std::span<const Vector3> triangles, const Walker& walker);
    ~NavigationMesh();

    const Walker& walker() const { return _walker; }

    /// The nearest point of the mesh, if there is one within a few of the walker's sizes.
    std::optional<Vector3> Snap(Vector3 position) const;
    /// The corners after `from`, up to `to` or the nearest place that can be reached. Empty when either is off the
    /// mesh.
    std::vector<Vector3> FindPath(Vector3 from, Vector3 to) const;

private:
    struct Place;

    std::optional<Place> Locate(Vector3 position) const;

    Walker _walker;
    std::unique_ptr<dtNavMesh> _mesh;
    std::unique_ptr<dtNavMeshQuery> _query;
};

}  // namespace zentrox
