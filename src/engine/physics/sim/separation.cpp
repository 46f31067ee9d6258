/*
 * Finds where two shapes come within reach of each other, as points on the second with a normal
 * towards the first and a distance that is negative where they overlap. FindSeparations places the
 * first shape in the second's space, lets a Finder collect contacts there, and then carries them
 * into the world. Points are measured in closed form against round shapes, boxes and triangles;
 * other closest points come from Bullet's GJK and EPA. Against a mesh, each nearby triangle adds
 * contacts on its own, and seams are dropped once all are in.
 */
#include "engine/physics/sim/separation.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/sim/sim_shape.h"

namespace zentrox {
namespace {

using Kind = Geometry::Kind;

constexpr float kFar = 1e9f;
constexpr float kSameDirection = 0.995f;  // cosine
constexpr float kSeamHeight = 0.01f;
constexpr float kDeepestRescue = 0.3f;  // how far behind a triangle something is still pushed back out
constexpr float kLevelSlope = 1e-3f;
constexpr int kBisections = 14;

// On the surface itself the difference has no direction, so the caller's normal is used. The
// distance is never negative; callers that can tell inside from outside handle the sign.
Separation Between(const btVector3& point, const btVector3& surface, const btVector3& fallbackNormal) {
    const float distance = point.distance(surface);
    return {surface, distance > 1e-6f ? (point - surface) / distance : fallbackNormal, distance};
}

btVector3 FaceNormal(const btVector3* corners) {
    return (corners[1] - corners[0]).cross(corners[2] - corners[0]).safeNormalize();
}

Separation ConvexToConvex(const btConvexShape& a, const btTransform& pose, const btConvexShape& b, float reach) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector detector(&a, &b, &simplex, &depth);

    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = pose;
    input.m_transformB.setIdentity();
    // The detector's limit covers the distance between cores, so both margins are added to the
    // reach before squaring.
    input.m_maximumDistanceSquared = std::pow(a.getMargin() + b.getMargin() + reach, 2.0f);

    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    if (!result.m_hasResult) {
        return {{0, 0, 0}, {0, 1, 0}, kFar};
    }
    return {result.m_pointInWorld, result.m_normalOnBInWorld, result.m_distance};
}

// Measures to the capsule's core and then takes off the radius. From (3, 0, 0) to a sphere of
// radius 1 the core is 3 away, so the surface point is (1, 0, 0) and the distance 2.
Separation PointToRound(const btVector3& point, const Geometry& round) {
    const btVector3 core(0, std::clamp(point.y(), -round.halfLength, round.halfLength), 0);
    Separation separation = Between(point, core, {1, 0, 0});
    separation.point += separation.normal * round.radius;
    separation.distance -= round.radius;
    return separation;
}

Separation PointToBox(const btVector3& point, const btVector3& halfExtents) {
    const btVector3 beyond = point.absolute() - halfExtents;
    const int axis = beyond.maxAxis();
    btVector3 normal(0, 0, 0);
    normal[axis] = point[axis] < 0 ? -1 : 1;
    // Inside, the nearest face lies on the axis with the least negative value. With half extents
    // (2, 1, 1), the point (1.8, 0, 0) gives -0.2 on x and -1 on the others, so it leaves through
    // x at 2.
    if (beyond[axis] <= 0) {
        return {point - normal * beyond[axis], normal, beyond[axis]};
    }

    btVector3 surface = point;
    surface.setMin(halfExtents);
    surface.setMax(-halfExtents);
    return Between(point, surface, normal);
}

/// Finds contacts in the space of the second shape, where the first has the pose `_pose`.
class Finder {
public:
    Finder(const Geometry& first, const btTransform& pose, float reach, std::vector<Separation>& found)
        : _first(first), _pose(pose), _reach(reach), _found(found) {}

    void AgainstConvex(const Geometry& second) {
        if (_first.kind == Kind::Round && second.kind != Kind::Hull) {
            AddRound(second.kind == Kind::Box, [&](const btVector3& point) { return PointToConvex(point, second); });
            return;
        }

        const Separation closest = ConvexToConvex(_first.convex(), _pose, second.convex(), _reach);
        if (Add(closest) && second.kind == Kind::Box) {
            AddCorners(closest.normal, [&](const btVector3& point) { return PointToConvex(point, second); });
        }
    }

    void AgainstMesh(const Geometry& mesh) {
        btVector3 min;
        btVector3 max;
        btTransformAabb(_first.halfExtents, _reach, _pose * btTransform(btMatrix3x3::getIdentity(), _first.center), min,
                        max);
        ForEachTriangle(mesh, min, max, [&](const btVector3* corners) { AgainstTriangle(corners); });
        // Must wait for the last triangle, since an edge of one is judged against faces found on
        // others.
        DropSeams();
    }

private:
    bool Add(const Separation& separation) {
        if (separation.distance < _reach) {
            _found.push_back(separation);
        }
        return separation.distance < _reach;
    }

    /// Both ends of a capsule, so that it can lie flat, and the nearest point between them if that is nearer still.
    template <typename Measure>
    void AddRound(bool hasFaces, Measure measure) {
        const auto add = [&](Separation separation) {
            separation.distance -= _first.radius;
            Add(separation);
        };
        const btVector3 axis = _pose.getBasis().getColumn(1);
        const btVector3 low = _pose.getOrigin() - axis * _first.halfLength;
        const btVector3 high = _pose.getOrigin() + axis * _first.halfLength;

        const Separation atLow = measure(low);
        add(atLow);
        if (_first.halfLength == 0) {
            return;
        }
        const Separation atHigh = measure(high);
        add(atHigh);

        const float lowSlope = atLow.normal.dot(axis);
        const float highSlope = atHigh.normal.dot(axis);
        // The slope is how the distance changes along the axis. If it is not falling at the low
        // end, or not rising at the high end, that end is already the nearest point.
        if (lowSlope > -kLevelSlope || highSlope < kLevelSlope) {
            return;
        }
        if (hasFaces) {
            // Lying across a face, the capsule is equally near all along it, and must rest on both of its edges.
            add(FindSlope(low, high, -kLevelSlope, measure));
            add(FindSlope(low, high, kLevelSlope, measure));
        } else {
            add(FindSlope(low, high, 0, measure));
        }
    }

    /// Along a line, the slope of the distance to a convex thing only ever rises, and the normal gives that slope.
    template <typename Measure>
    Separation FindSlope(btVector3 low, btVector3 high, float slope, Measure measure) const {
        const btVector3 axis = _pose.getBasis().getColumn(1);
        Separation nearest;
        for (int i = 0; i < kBisections; ++i) {
            const btVector3 middle = (low + high) / 2;
            nearest = measure(middle);
            // Distance cannot fall faster than one moves along the line: 5 from the middle, with 2
            // to either end, leaves nothing nearer than 3. Once that is out of reach the search
            // stops, and Add drops the result.
            if (nearest.distance - middle.distance(low) > _reach + _first.radius) {
                break;
            }
            (nearest.normal.dot(axis) < slope ? low : high) = middle;
        }
        return nearest;
    }

    /// The corners of a box that face the surface, so that it has a whole base to stand on from its first touch.
    template <typename Measure>
    void AddCorners(const btVector3& normal, Measure measure) {
        if (_first.kind != Kind::Box) {
            return;
        }
        for (int i = 0; i < 8; ++i) {
            const btVector3 signs(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const Separation separation = measure(_pose * (_first.halfExtents * signs));
            // A corner whose nearest surface faces more than about 6 degrees away from the contact
            // normal lies over another side and would push askew.
            if (!separation.onMeshEdge && separation.normal.dot(normal) > kSameDirection) {
                Add(separation);
            }
        }
    }

    void AgainstTriangle(const btVector3* corners) {
        const btVector3 face = FaceNormal(corners);
        // A mesh is solid from one side, so a shape whose middle is farther behind the plane than
        // its radius gets no push from this triangle.
        if (face.dot(_pose * _first.center - corners[0]) < -_first.radius) {
            return;
        }

        const auto measure = [&](const btVector3& point) { return PointToTriangle(point, corners); };
        // An index, because adding contacts may move the vector; only this triangle's contacts are
        // tested for removal below.
        const auto start = static_cast<std::ptrdiff_t>(_found.size());
        if (_first.kind == Kind::Round) {
            AddRound(false, measure);
        } else {
            btTriangleShape triangle(corners[0], corners[1], corners[2]);
            // With Bullet's default margin the triangle would be felt above its own surface.
            triangle.setMargin(0);
            Separation closest = ConvexToConvex(_first.convex(), _pose, triangle, _reach);
            closest.onMeshEdge = closest.normal.dot(face) < 0.9999f;
            if (Add(closest)) {
                AddCorners(face, measure);
            }
        }

        const auto isFromBehind = [&](const Separation& separation) {
            // The radius is already taken off the distance of a round shape, so with a radius of
            // 0.5 contacts go below -0.8, when the core is more than 0.3 behind.
            return separation.normal.dot(face) < -0.1f || separation.distance < -(_first.radius + kDeepestRescue);
        };
        _found.erase(std::remove_if(_found.begin() + start, _found.end(), isFromBehind), _found.end());
    }

    /// An edge that does not rise above a face being touched is a seam, and would trip whatever slides over it.
    void DropSeams() {
        const auto edges =
            std::partition(_found.begin(), _found.end(), [](const Separation& found) { return !found.onMeshEdge; });
        const auto isSeam = [&](const Separation& edge) {
            return std::any_of(_found.begin(), edges, [&](const Separation& face) {
                // On a flat floor of two triangles the shared edge is at height 0 and goes, while
                // a rim 0.2 above the touched face stays. If no face is touched, every edge stays.
                return face.normal.dot(edge.point - face.point) < kSeamHeight;
            });
        };
        _found.erase(std::remove_if(edges, _found.end(), isSeam), _found.end());
    }

    const Geometry& _first;
    btTransform _pose;
    float _reach;
    std::vector<Separation>& _found;
};

}  // namespace

Separation PointToConvex(const btVector3& point, const Geometry& geometry) {
    switch (geometry.kind) {
        case Kind::Round:
            return PointToRound(point, geometry);
        case Kind::Box:
            return PointToBox(point, geometry.halfExtents);
        default:
            // A sphere of radius 0 stands for the point. A mesh must not come this way, as
            // convex() casts without a check.
            return ConvexToConvex(btSphereShape(0), btTransform(btMatrix3x3::getIdentity(), point), geometry.convex(),
                                  kFar);
    }
}

Separation PointToTriangle(const btVector3& point, const btVector3* corners) {
    const btVector3 face = FaceNormal(corners);
    // kFar also serves as a mark: it is replaced only when the point lies outside some edge. If it
    // is still there after the loop, the point is straight above or below the face.
    Separation nearest{point, face, kFar};
    for (int i = 0; i < 3; ++i) {
        const btVector3 edge = corners[(i + 1) % 3] - corners[i];
        const btVector3 offset = point - corners[i];
        if (edge.cross(offset).dot(face) > 0) {
            continue;
        }
        const float along = std::clamp(offset.dot(edge) / std::max(edge.length2(), 1e-12f), 0.0f, 1.0f);
        const Separation candidate = Between(point, corners[i] + edge * along, face);
        if (candidate.distance < nearest.distance) {
            nearest = candidate;
        }
    }
    if (nearest.distance < kFar) {
        nearest.onMeshEdge = nearest.normal.dot(face) < 0.9999f;
        return nearest;
    }

    // Signed, so a point beneath the face gets a negative distance and is still pushed out along
    // the face's normal.
    const float height = face.dot(point - corners[0]);
    return {point - face * height, face, height};
}

void FindSeparations(const SimShape& a, const SimShape& b, float reach, std::vector<Separation>& found) {
    found.clear();
    // A mesh as the first shape yields no contacts, and found is already empty by then, so old
    // ones do not linger.
    if (a.geometry.kind == Kind::Mesh) {
        return;
    }

    Finder finder(a.geometry, b.pose.inverseTimes(a.pose), reach, found);
    if (b.geometry.kind == Kind::Mesh) {
        finder.AgainstMesh(b.geometry);
    } else {
        finder.AgainstConvex(b.geometry);
    }

    for (Separation& separation : found) {
        separation.point = b.pose * separation.point;
        // A normal is a direction, so it takes the rotation without the offset.
        separation.normal = b.pose.getBasis() * separation.normal;
    }
}

}  // namespace zentrox
