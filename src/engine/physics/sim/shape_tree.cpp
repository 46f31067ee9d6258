/*
 * Keeps shapes on bodies and scenery shapes in two Bullet bounding-box trees, and finds
 * neighbouring pairs and the shapes that a ray or moving sphere meets. Tree leaves may be looser
 * than the shapes, so each candidate is tested again. A cast is carried into the shape's own
 * space, solved there by kind, and its hit carried back to the world. TreeOf looks at the shape's
 * body on every call, so a shape must not gain or lose its body between Add and Remove.
 */
#include "engine/physics/sim/shape_tree.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace zentrox {
namespace {

constexpr float kSlack = 0.15f;  // spare room in a leaf, so that small moves leave the tree alone
// A gap below this counts as contact, as the advances close in on a curved surface without quite
// reaching it.
constexpr float kArrived = 1e-4f;
constexpr int kMaxAdvances = 24;

SimShape* ShapeOf(const btDbvtNode* leaf) { return static_cast<SimShape*>(leaf->data); }

/// Walks a sweep up to a convex thing. No advance can overshoot, as the thing lies behind its nearest tangent plane.
template <typename Measure>
std::optional<Separation> Advance(const Sweep& sweep, Measure measure) {
    // Gives no hit when the sweep runs out of length, turns out to move past the thing, or has not
    // arrived after kMaxAdvances.
    float travelled = 0;
    for (int i = 0; i < kMaxAdvances && travelled <= sweep.distance; ++i) {
        Separation nearest = measure(sweep.origin + sweep.direction * travelled);
        const float gap = nearest.distance - sweep.radius;
        // A sweep that starts in the thing arrives at once, with a distance of 0.
        if (gap < kArrived) {
            nearest.distance = travelled;
            return nearest;
        }
        const float closing = -nearest.normal.dot(sweep.direction);
        // Moving along the tangent plane or away from it can never reach what lies behind it.
        // Stopping here also keeps the division below from blowing up.
        if (closing < 1e-6f) {
            break;
        }
        // The gap is measured along the normal, the advance along the sweep. With a gap of 1 and a
        // closing of 0.5, the sweep can go 2.
        travelled += gap / closing;
    }
    return std::nullopt;
}

std::optional<Separation> RayToMesh(const Sweep& ray, const Geometry& mesh) {
    struct Nearest : btTriangleRaycastCallback {
        Nearest(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}

        btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
            hit = {m_from.lerp(m_to, fraction), normal, m_from.distance(m_to) * fraction};
            // Bullet takes the returned fraction as its new limit, so later triangles report only
            // nearer hits and the last one stored is the nearest.
            return fraction;
        }

        std::optional<Separation> hit;
    };

    // Cut to the mesh's own reach: Bullet works in fractions of the ray, and an endless one has no precision left.
    const float farthest = ray.origin.distance(mesh.center) + mesh.halfExtents.length() + 1;
    const btVector3 end = ray.origin + ray.direction * std::min(ray.distance, farthest);
    Nearest nearest(ray.origin, end);
    mesh.mesh().performRaycast(&nearest, ray.origin, end);
    return nearest.hit;
}

std::optional<Separation> SphereToMesh(Sweep sweep, const Geometry& mesh) {
    const btVector3 ends[] = {sweep.origin, sweep.origin + sweep.direction * sweep.distance};
    btDbvtVolume path = btDbvtVolume::FromPoints(ends, 2);
    path.Expand({sweep.radius, sweep.radius, sweep.radius});

    std::optional<Separation> nearest;
    ForEachTriangle(mesh, path.Mins(), path.Maxs(), [&](const btVector3* corners) {
        // Triangles are solid from the front only, as for rays, so one that the sweep starts
        // behind is passed over.
        if ((corners[1] - corners[0]).cross(corners[2] - corners[0]).dot(sweep.origin - corners[0]) < 0) {
            return;
        }
        if (auto hit = Advance(sweep, [&](const btVector3& point) { return PointToTriangle(point, corners); })) {
            nearest = hit;
            // Shortening the local copy of the sweep leaves later triangles only hits at least as
            // near.
            sweep.distance = hit->distance;
        }
    });
    return nearest;
}

std::optional<Separation> CastAgainst(Sweep sweep, const SimShape& shape) {
    sweep.origin = shape.pose.invXform(sweep.origin);
    // Multiplying from the left applies the inverse rotation. Poses do not scale, so distance and
    // radius hold in both spaces.
    sweep.direction = sweep.direction * shape.pose.getBasis();

    std::optional<Separation> hit;
    if (shape.geometry.kind != Geometry::Kind::Mesh) {
        hit = Advance(sweep, [&](const btVector3& point) { return PointToConvex(point, shape.geometry); });
    } else {
        hit = sweep.radius > 0 ? SphereToMesh(sweep, shape.geometry) : RayToMesh(sweep, shape.geometry);
    }

    if (hit) {
        hit->point = shape.pose * hit->point;
        hit->normal = shape.pose.getBasis() * hit->normal;
    }
    return hit;
}

}  // namespace

void ShapeTree::Tree::Count(const SimShape& shape, int change) {
    if (!shape.isTrigger) {
        // The layer's bit goes out only with its last solid shape: of two shapes, removing one
        // leaves a count of 1 and the bit set. The shape's layer and isTrigger must therefore be
        // the same when it is taken off as when it was counted.
        const int count = solidsOnLayer[shape.layer] += change;
        solidLayers = count > 0 ? solidLayers | 1u << shape.layer : solidLayers & ~(1u << shape.layer);
    }
}

void ShapeTree::Add(SimShape& shape) {
    shape.sweptBounds = shape.bounds;
    Tree& tree = TreeOf(shape);
    // The leaf keeps a pointer to the shape, which must stay at its address until Remove.
    shape.leaf = tree.nodes.insert(shape.bounds, &shape);
    tree.Count(shape, 1);
}

void ShapeTree::Remove(SimShape& shape) {
    Tree& tree = TreeOf(shape);
    tree.Count(shape, -1);
    tree.nodes.remove(std::exchange(shape.leaf, nullptr));
}

void ShapeTree::SetLayer(SimShape& shape, int layer) {
    Tree& tree = TreeOf(shape);
    // Taken off under the old layer before the change and counted under the new one after it. The
    // leaf can stay, as layers play no part in the tree.
    tree.Count(shape, -1);
    shape.layer = layer;
    tree.Count(shape, 1);
}

void ShapeTree::Cover(SimShape& shape, const btDbvtVolume& volume) {
    shape.sweptBounds = volume;
    // Bullet widens the volume it is given by the slack when the leaf has to move, so it gets a
    // copy and sweptBounds stays exact.
    btDbvtVolume leafVolume = volume;
    TreeOf(shape).nodes.update(shape.leaf, leafVolume, kSlack);
}

void ShapeTree::FindNeighbours(std::vector<Neighbours>& found) {
    struct Collector : btDbvt::ICollide {
        explicit Collector(std::vector<Neighbours>& found) : found(found) {}

        void Process(const btDbvtNode* one, const btDbvtNode* other) override {
            // Leaves carry slack and may overlap when the swept bounds do not.
            if (Intersect(ShapeOf(one)->sweptBounds, ShapeOf(other)->sweptBounds)) {
                found.emplace_back(ShapeOf(one), ShapeOf(other));
            }
        }

        std::vector<Neighbours>& found;
    } collector(found);

    found.clear();
    // Moving shapes meet each other and the scenery. Scenery is never paired with scenery.
    _moving.nodes.collideTTpersistentStack(_moving.nodes.m_root, _moving.nodes.m_root, collector);
    _moving.nodes.collideTTpersistentStack(_moving.nodes.m_root, _scenery.nodes.m_root, collector);
}

void ShapeTree::Cast(const Sweep& sweep, std::vector<SweepHit>& hits) const {
    struct Collector : btDbvt::ICollide {
        Collector(const Sweep& sweep, std::vector<SweepHit>& hits) : sweep(sweep), hits(hits) {}

        void Process(const btDbvtNode* leaf) override {
            const SimShape& shape = *ShapeOf(leaf);
            if (shape.isTrigger || !(sweep.layers >> shape.layer & 1)) {
                return;
            }
            if (const std::optional<Separation> hit = CastAgainst(sweep, shape)) {
                hits.push_back({shape.id, *hit});
            }
        }

        const Sweep& sweep;
        std::vector<SweepHit>& hits;
    } collector(sweep, hits);

    btVector3 inverseDirection;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        // A true infinity times a zero offset would give a NaN in the box test, so a flat axis
        // gets a huge number instead.
        inverseDirection[i] = sweep.direction[i] == 0 ? BT_LARGE_FLOAT : 1 / sweep.direction[i];
        signs[i] = inverseDirection[i] < 0;
    }
    const btVector3 end = sweep.origin + sweep.direction * sweep.distance;
    // Boxes are widened by the radius, and by kArrived because Advance accepts a hit that much
    // before contact.
    const btVector3 extents = btVector3(1, 1, 1) * (sweep.radius + kArrived);

    hits.clear();
    // Kept between casts to spare an allocation, and one per thread so that casts on several
    // threads do not share it.
    thread_local btAlignedObjectArray<const btDbvtNode*> stack;
    for (const Tree* tree : {&_scenery, &_moving}) {
        if (tree->solidLayers & sweep.layers) {
            tree->nodes.rayTestInternal(tree->nodes.m_root, sweep.origin, end, inverseDirection, signs, sweep.distance,
                                        -extents, extents, stack, collector);
        }
    }
    // The id settles equal distances, so the order does not depend on how the tree is built.
    std::ranges::sort(hits, {}, [](const SweepHit& hit) { return std::pair(hit.at.distance, hit.shapeId); });
}

}  // namespace zentrox
