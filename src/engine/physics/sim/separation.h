#pragma once

#include <vector>

#include "engine/physics/sim/geometry.h"

namespace zentrox {

struct SimShape;

/// A place where one thing comes closest to the surface of another.
struct Separation {
    btVector3 point;     ///< on that surface
    btVector3 normal;    ///< out of that surface
    float distance = 0;  ///< negative when they overlap
    bool onMeshEdge = false;
};

/// From a point to a convex geometry, both in the geometry's own space.
Separation PointToConvex(const btVector3& point, const Geometry& geometry);

/// From a point to the front of a triangle. A point straight behind it is at a negative distance.
Separation PointToTriangle(const btVector3& point, const btVector3* corners);

/// Lists, in world space, where `a` is within `reach` of `b`, whose kind must not come before that of `a`.
void FindSeparations(const SimShape& a, const SimShape& b, float reach, std::vector<Separation>& found);

}  // namespace zentrox
