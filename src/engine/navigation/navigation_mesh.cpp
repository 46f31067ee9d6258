/*
 * Turns a list of loose triangles into a polygon mesh with Recast, then answers nearest-point and
 * path questions on it with Detour. The constructor runs the whole build: triangles become a grid
 * of solid columns, then open space, outlines and polygons, and these are packed into the form
 * that Detour searches. If a build step fails or nothing is walkable, the mesh and the query stay
 * null. Locate checks for that, and Snap and FindPath both go through it before they use the
 * query. A query keeps its search nodes between calls, so calls on one mesh have to take turns,
 * even though they are const.
 */
#include "engine/navigation/navigation_mesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace zentrox {
namespace {

/// Cells are coarser on a wider stage, so that building stays quick, but never too coarse to show an obstacle.
constexpr float kMaxCellsAcross = 320;
constexpr float kMaxHalfWidth = 300;  // units from the origin; what lies farther is backdrop
constexpr float kCellHeight = 0.25f;
constexpr float kMaxOutlineError = 1.3f;  // cells
constexpr int kSmallestRegion = 8;        // cells
// Bounds both the polygons that a path crosses and its corners; a longer path is cut short.
constexpr int kMaxPathPolygons = 256;
// A search that runs out of nodes still yields a path to the best polygon found so far.
constexpr int kMaxSearchNodes = 2048;
constexpr float kSearchReach = 4;  // in the walker's radii across and heights up and down

using Heightfield = std::unique_ptr<rcHeightfield, decltype(&rcFreeHeightField)>;
using OpenSpace = std::unique_ptr<rcCompactHeightfield, decltype(&rcFreeCompactHeightfield)>;
using Outlines = std::unique_ptr<rcContourSet, decltype(&rcFreeContourSet)>;
using Polygons = std::unique_ptr<rcPolyMesh, decltype(&rcFreePolyMesh)>;

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast and Detour read points as arrays of floats");

rcConfig MakeGrid(std::span<const Vector3> triangles, const Walker& walker) {
    rcConfig grid{};
    rcCalcBounds(&triangles[0].x, static_cast<int>(triangles.size()), grid.bmin, grid.bmax);
    for (int axis = 0; axis < 3; ++axis) {
        // The margin of one unit gives flat ground some height to be rasterized in. The clamp
        // comes after it, on the vertical axis too: ground from -10 to 500 gives bounds of -11 to
        // 300.
        grid.bmin[axis] = std::clamp(grid.bmin[axis] - 1, -kMaxHalfWidth, kMaxHalfWidth);
        grid.bmax[axis] = std::clamp(grid.bmax[axis] + 1, -kMaxHalfWidth, kMaxHalfWidth);
    }

    const float width = std::max(grid.bmax[0] - grid.bmin[0], grid.bmax[2] - grid.bmin[2]);
    // The coarsest of three demands wins. A radius of 2 asks for cells of 0.67, which holds for a
    // stage 100 across, but one 600 across needs 600 / 320 = 1.875.
    grid.cs = std::max({walker.radius / 3, width / kMaxCellsAcross, 0.05f});
    grid.ch = kCellHeight;
    // Rounding goes against the walker each time: headroom and radius up, climb down. A height of
    // 3.1 needs 13 cells of 0.25, a step of 1.1 allows 4, and a radius of 2 takes 2 cells of
    // 1.875.
    grid.walkableHeight = static_cast<int>(std::ceil(walker.height / grid.ch));
    grid.walkableClimb = static_cast<int>(walker.stepHeight / grid.ch);
    grid.walkableRadius = static_cast<int>(std::ceil(walker.radius / grid.cs));
    rcCalcGridSize(grid.bmin, grid.bmax, grid.cs, &grid.width, &grid.height);
    return grid;
}

bool Rasterize(rcContext& context, const rcConfig& grid, std::span<const Vector3> triangles, float maxSlope,
               rcHeightfield& field) {
    const int cornerCount = static_cast<int>(triangles.size());
    std::vector<int> indices(cornerCount);
    // The triangles share no corners, so corner i is simply index i.
    std::iota(indices.begin(), indices.end(), 0);
    // Marking only touches triangles that are flat enough. Steep ones keep the null area but are
    // still rasterized, and so act as obstacles.
    std::vector<unsigned char> areas(cornerCount / 3, RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, maxSlope, &triangles[0].x, cornerCount, indices.data(), cornerCount / 3,
                            areas.data());

    if (!rcCreateHeightfield(&context, field, grid.width, grid.height, grid.bmin, grid.bmax, grid.cs, grid.ch) ||
        !rcRasterizeTriangles(&context, &triangles[0].x, areas.data(), cornerCount / 3, field, grid.walkableClimb)) {
        return false;
    }
    // The order matters. The first filter makes low obstacles such as kerbs walkable again, so the
    // ledge and headroom filters have to come after it to have the last word.
    rcFilterLowHangingWalkableObstacles(&context, grid.walkableClimb, field);
    rcFilterLedgeSpans(&context, grid.walkableHeight, grid.walkableClimb, field);
    rcFilterWalkableLowHeightSpans(&context, grid.walkableHeight, field);
    return true;
}

// `triangles` must not be empty, since the bounds are read from its first corner.
bool BuildPolygons(std::span<const Vector3> triangles, const Walker& walker, rcPolyMesh& polygons) {
    const rcConfig grid = MakeGrid(triangles, walker);
    rcContext context(false);
    const Heightfield field(rcAllocHeightfield(), rcFreeHeightField);
    const OpenSpace open(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    const Outlines outlines(rcAllocContourSet(), rcFreeContourSet);

    // Each step reads what the one before it made, so the chain stops at the first failure.
    // Erosion draws the walkable area in by the walker's radius, so that a path can be followed by
    // its centre without the sides meeting a wall.
    return Rasterize(context, grid, triangles, walker.maxSlope, *field) &&
           rcBuildCompactHeightfield(&context, grid.walkableHeight, grid.walkableClimb, *field, *open) &&
           rcErodeWalkableArea(&context, grid.walkableRadius, *open) &&
           rcBuildRegionsMonotone(&context, *open, 0, kSmallestRegion, 0) &&
           rcBuildContours(&context, *open, kMaxOutlineError, 0, *outlines) &&
           rcBuildPolyMesh(&context, *outlines, DT_VERTS_PER_POLYGON, polygons) && polygons.npolys > 0;
}

std::unique_ptr<dtNavMesh> MakeSearchable(rcPolyMesh& polygons, const Walker& walker) {
    // The default filter passes any polygon that has a flag.
    std::fill_n(polygons.flags, polygons.npolys, 1);

    // The walker's sizes are in world units here, not in cells as in the grid. No detail mesh is
    // given, so heights come from the corners of the polygons and may differ a little from the
    // real ground.
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.walkableHeight = walker.height;
    params.walkableRadius = walker.radius;
    params.walkableClimb = walker.stepHeight;
    params.cs = polygons.cs;
    params.ch = polygons.ch;
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return nullptr;
    }
    auto mesh = std::make_unique<dtNavMesh>();
    // With this flag the mesh owns the data once init succeeds; after a failure it is still ours
    // to free.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

}  // namespace

struct NavigationMesh::Place {
    // Zero is Detour's reference to no polygon.
    dtPolyRef polygon = 0;
    Vector3 point;
};

NavigationMesh::NavigationMesh(std::span<const Vector3> triangles, const Walker& walker) : _walker(walker) {
    const Polygons polygons(rcAllocPolyMesh(), rcFreePolyMesh);
    if (!triangles.empty() && BuildPolygons(triangles, walker, *polygons)) {
        _mesh = MakeSearchable(*polygons, walker);
    }
    if (_mesh) {
        // The query keeps a plain pointer to the mesh. `_mesh` is declared before `_query`, so the
        // query is destroyed first.
        _query = std::make_unique<dtNavMeshQuery>();
        _query->init(_mesh.get(), kMaxSearchNodes);
    }
}

// Defined here because the Detour types are complete only here.
NavigationMesh::~NavigationMesh() = default;

std::optional<NavigationMesh::Place> NavigationMesh::Locate(Vector3 position) const {
    if (!_query) {
        return std::nullopt;
    }
    // These are half extents: the default walker is found within 8 units sideways and 12 up or
    // down.
    const Vector3 reach = Vector3(_walker.radius, _walker.height, _walker.radius) * kSearchReach;
    const dtQueryFilter filter;
    Place place;
    _query->findNearestPoly(&position.x, &reach.x, &filter, &place.polygon, &place.point.x);
    return place.polygon != 0 ? std::optional(place) : std::nullopt;
}

std::optional<Vector3> NavigationMesh::Snap(Vector3 position) const {
    const std::optional<Place> place = Locate(position);
    return place ? std::optional(place->point) : std::nullopt;
}

std::vector<Vector3> NavigationMesh::FindPath(Vector3 from, Vector3 to) const {
    const std::optional<Place> start = Locate(from);
    const std::optional<Place> end = Locate(to);
    if (!start || !end) {
        return {};
    }

    const dtQueryFilter filter;
    dtPolyRef corridor[kMaxPathPolygons];
    int corridorLength = 0;
    // When the goal cannot be reached, the corridor leads to the polygon that came nearest to it.
    _query->findPath(start->polygon, end->polygon, &start->point.x, &end->point.x, &filter, corridor, &corridorLength,
                     kMaxPathPolygons);
    if (corridorLength == 0) {
        return {};
    }

    Vector3 reached;
    // The end is moved onto the corridor's last polygon. That changes little for a full path, but
    // ends a partial one at the nearest point that can be reached.
    _query->closestPointOnPoly(corridor[corridorLength - 1], &end->point.x, &reached.x, nullptr);
    std::vector<Vector3> corners(kMaxPathPolygons);
    int cornerCount = 0;
    _query->findStraightPath(&start->point.x, &reached.x, corridor, corridorLength, &corners[0].x, nullptr, nullptr,
                             &cornerCount, kMaxPathPolygons);

    corners.resize(cornerCount);
    // The first corner is the start itself. It is kept when it is the only one, so that a walker
    // already at its goal still gets a path.
    if (cornerCount > 1) {
        corners.erase(corners.begin());
    }
    return corners;
}

}  // namespace zentrox
