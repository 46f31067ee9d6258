/*
 * Builds Bullet shapes of four kinds and works out the figures that weighing a body needs. The
 * makers store the extents beside the shape, and `volume`, `unitInertia` and `length` read those
 * stored figures, so a hull or mesh counts as its bounding box. `Triangulate` returns the surface
 * as three corners per triangle.
 */
#include "engine/physics/sim/geometry.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btShapeHull.h>

namespace zentrox {
namespace {

// Keeps round shapes and boxes from losing their volume at scale 0, since weighing the colliders
// divides by the total.
constexpr float kSmallestSize = 0.001f;
/// Shallow overlaps stay within this rounded skin, where the cheap distance test still works.
constexpr float kSkin = 0.02f;

void MeasureBounds(Geometry& geometry) {
    btVector3 min;
    btVector3 max;
    // Bullet's bounds include the collision margin, so the extents reach a little past the points.
    geometry.shape->getAabb(btTransform::getIdentity(), min, max);
    geometry.center = (min + max) / 2;
    geometry.halfExtents = (max - min) / 2;
}

}  // namespace

Geometry Geometry::Round(float radius, float halfLength) {
    Geometry geometry;
    geometry.radius = std::max(radius, kSmallestSize);
    geometry.halfLength = std::max(halfLength, 0.0f);
    geometry.halfExtents = {geometry.radius, geometry.radius + geometry.halfLength, geometry.radius};
    // Bullet takes the distance between the cap centres, not the full height: radius 0.5 and half
    // length 0.5 pass 1 for a capsule 2 tall.
    geometry.shape = std::make_unique<btCapsuleShape>(geometry.radius, 2 * geometry.halfLength);
    return geometry;
}

Geometry Geometry::Box(const btVector3& halfExtents) {
    Geometry geometry;
    geometry.kind = Kind::Box;
    geometry.halfExtents = halfExtents.absolute();
    geometry.halfExtents.setMax({kSmallestSize, kSmallestSize, kSmallestSize});
    geometry.shape = std::make_unique<btBoxShape>(geometry.halfExtents);
    // A box's margin lies inside its size, so a thin box needs a smaller one: a half extent of
    // 0.01 gets 0.005.
    geometry.shape->setMargin(std::min(kSkin, geometry.halfExtents[geometry.halfExtents.minAxis()] / 2));
    return geometry;
}

Geometry Geometry::Hull(std::span<const btVector3> points) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const btVector3& point : points) {
        // False puts off the bounds, which are computed once below, after the margin that they
        // include.
        hull->addPoint(point, false);
    }
    hull->optimizeConvexHull();
    hull->setMargin(kSkin);
    hull->recalcLocalAabb();

    Geometry geometry;
    geometry.kind = Kind::Hull;
    geometry.shape = std::move(hull);
    MeasureBounds(geometry);
    return geometry;
}

Geometry Geometry::Mesh(std::span<const btVector3> points, std::span<const uint32_t> indices) {
    Geometry geometry;
    geometry.kind = Kind::Mesh;
    // The shape refers to these triangles without copying them, so the geometry has to keep them
    // as long as the shape.
    geometry.triangles = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        geometry.triangles->addTriangle(points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]);
    }
    geometry.shape = std::make_unique<btBvhTriangleMeshShape>(geometry.triangles.get(), true);
    MeasureBounds(geometry);
    return geometry;
}

float Geometry::volume() const {
    if (kind == Kind::Round) {
        return SIMD_PI * radius * radius * (2 * halfLength + radius * 4 / 3);
    }
    return 8 * halfExtents.x() * halfExtents.y() * halfExtents.z();
}

btVector3 Geometry::unitInertia() const {
    if (kind != Kind::Round) {
        const btVector3 squared = halfExtents * halfExtents;
        return btVector3(squared.y() + squared.z(), squared.x() + squared.z(), squared.x() + squared.y()) / 3;
    }

    // Mass is split by volume, with the common factor of pi times the squared radius left out:
    // radius 0.5 and half length 0.5 give the tube 1 / 1.667 = 0.6.
    const float tubeShare = 2 * halfLength / (2 * halfLength + radius * 4 / 3);
    const float capShare = 1 - tubeShare;
    const float squared = radius * radius;
    const float along = tubeShare * squared / 2 + capShare * squared * 2 / 5;
    // A half ball's centre of mass lies 3/8 of the radius beyond the tube's end; shifting its
    // inertia to the middle leaves the 3/4 term.
    const float across = tubeShare * (squared / 4 + halfLength * halfLength / 3) +
                         capShare * (squared * 2 / 5 + halfLength * (halfLength + radius * 3 / 4));
    return {across, along, across};
}

float Geometry::length() const {
    // A round shape counts its straight part or its thickness, whichever is longer.
    return 2 * (kind == Kind::Round ? std::max(halfLength, radius) : halfExtents[halfExtents.maxAxis()]);
}

std::vector<btVector3> Geometry::Triangulate() const {
    std::vector<btVector3> corners;
    if (kind == Kind::Mesh) {
        ForEachTriangle(*this, center - halfExtents, center + halfExtents,
                        [&](const btVector3* triangle) { corners.insert(corners.end(), triangle, triangle + 3); });
        return corners;
    }

    // The outline is sampled evenly in all directions, which would miss the corners of a long thin box.
    const btBoxShape cube({1, 1, 1});
    // The cube has half extents of 1, so multiplying by the box's own stretches it to size.
    const btVector3 scale = kind == Kind::Box ? halfExtents : btVector3(1, 1, 1);
    btShapeHull outline(kind == Kind::Box ? &cube : &convex());
    outline.buildHull(0);
    for (int i = 0; i < outline.numIndices(); ++i) {
        corners.push_back(outline.getVertexPointer()[outline.getIndexPointer()[i]] * scale);
    }
    return corners;
}

}  // namespace zentrox
