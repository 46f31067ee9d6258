#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/physics_material.h"
#include "engine/physics/sim/geometry.h"
#include "engine/physics/sim/sim_body.h"
#include "engine/physics/sim/slab.h"

namespace zentrox {

/// The simulated half of a collider.
struct SimShape : Slabbed<SimShape> {
    /// Brings `pose` and `bounds` up to date with the body.
    void Place() {
        pose = body ? body->frame() * local : local;

        const btMatrix3x3& basis = pose.getBasis();
        const btVector3 extents =
            geometry.kind == Geometry::Kind::Round
                ? basis.getColumn(1).absolute() * geometry.halfLength + btVector3(1, 1, 1) * geometry.radius
                : basis.absolute() * geometry.halfExtents;
        bounds = btDbvtVolume::FromCE(pose * geometry.center, extents);
    }

    btVector3 velocity() const { return body ? body->rigid.getLinearVelocity() : btVector3(0, 0, 0); }

    btVector3 VelocityAt(const btVector3& point) const {
        return body ? body->rigid.getVelocityInLocalPoint(point - body->worldCenter()) : btVector3(0, 0, 0);
    }

    /// A bound on the speed that the body's spin gives to any point of the shape.
    float rimSpeed() const {
        if (!body) {
            return 0;
        }
        const float arm = body->worldCenter().distance(bounds.Center()) + geometry.halfExtents.length();
        return body->rigid.getAngularVelocity().length() * arm;
    }

    /// Whether contacts with the shape of that id are left out.
    bool Ignores(uint32_t other) const { return std::ranges::binary_search(ignored, other); }

    void SetIgnored(uint32_t other, bool ignore) {
        const auto place = std::ranges::lower_bound(ignored, other);
        if (ignore && (place == ignored.end() || *place != other)) {
            ignored.insert(place, other);
        } else if (!ignore && place != ignored.end() && *place == other) {
            ignored.erase(place);
        }
    }

    uint32_t id = 0;  ///< rises with the order of creation; every order in the simulation follows from it
    Geometry geometry;
    SimBody* body = nullptr;                         ///< none for scenery
    btTransform local = btTransform::getIdentity();  ///< from the body's origin, or the world's
    PhysicsMaterial material;
    int layer = 0;  ///< set through `Simulation::SetLayer`
    bool isTrigger = false;
    std::vector<uint32_t> ignored;  ///< sorted, and searched for every pair of neighbours

    btTransform pose = btTransform::getIdentity();
    btDbvtVolume bounds;
    btDbvtVolume sweptBounds;  ///< all that it may reach in this step
    bool wasMoved = false;     ///< by hand, since the last step
    float swelling = 0;        ///< how much a round shape's radius has grown in that time
    btDbvtNode* leaf = nullptr;
};

}  // namespace zentrox
