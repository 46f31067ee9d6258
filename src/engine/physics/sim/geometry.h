#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentrox {

/// The form of a collider, in world units, about its own origin.
struct Geometry {
    /// In the order in which two shapes are handed to the contact tests.
    enum class Kind { Round, Box, Hull, Mesh };

    /// A capsule along y; with no length, a sphere.
    static Geometry Round(float radius, float halfLength);
    static Geometry Box(const btVector3& halfExtents);
    static Geometry Hull(std::span<const btVector3> points);
    /// Triangles that are solid from the side to which cross(b - a, c - a) points.
    static Geometry Mesh(std::span<const btVector3> points, std::span<const uint32_t> indices);

    const btConvexShape& convex() const { return static_cast<const btConvexShape&>(*shape); }
    btBvhTriangleMeshShape& mesh() const { return static_cast<btBvhTriangleMeshShape&>(*shape); }

    /// Hulls and meshes are weighed as their bounding boxes.
    float volume() const;
    /// About `center`, per unit of mass.
    btVector3 unitInertia() const;
    /// The longest side; for a capsule, the distance between its end centres if that is the longer.
    float length() const;

    /// The surface, three corners for each triangle; roughly, if it is round.
    std::vector<btVector3> Triangulate() const;

    Kind kind = Kind::Round;
    float radius = 0;
    float halfLength = 0;
    btVector3 center{0, 0, 0};  ///< of the bounding box
    btVector3 halfExtents{0, 0, 0};
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape;
};

/// Calls `visit(const btVector3* corners)` for each triangle of a mesh near a box in the mesh's own space.
template <typename Visit>
void ForEachTriangle(const Geometry& geometry, const btVector3& min, const btVector3& max, Visit visit) {
    struct Callback : btTriangleCallback {
        explicit Callback(Visit& visit) : visit(visit) {}
        void processTriangle(btVector3* corners, int, int) override { visit(corners); }
        Visit& visit;
    } callback(visit);
    geometry.mesh().processAllTriangles(&callback, min, max);
}

}  // namespace zentrox
