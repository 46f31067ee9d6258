#pragma once

#include <array>
#include <limits>
#include <utility>

#include "engine/physics/joint_axes.h"
#include "engine/physics/sim/sim_body.h"
#include "engine/physics/sim/slab.h"

namespace zentrox {

/// The simulated half of a joint: a frame on each of two bodies, and what may happen between the frames.
/// Angles are radians and, like distances, measure the body's frame against the base's.
struct SimJoint : Slabbed<SimJoint> {
    /// The range that one axis may move in.
    struct Range {
        bool isFree = true;
        float low = 0;
        float high = 0;

        bool isLocked() const { return !isFree && high - low < 1e-4f; }
    };

    /// Each thing that a joint can do keeps its impulse from one substep to the next in a slot of its own.
    enum Slot { kLinearLow = 0, kLinearDrive = 4, kAngularLow = 7, kAngularHigh = 10, kAngularDrive = 13, kSlots = 16 };
    static constexpr int kLinearLimit = 3;

    bool isPinned() const { return linear[0].isLocked() && linear[1].isLocked() && linear[2].isLocked(); }
    bool isSprung() const { return angularDrives[0].spring + angularDrives[1].spring + angularDrives[2].spring > 0; }
    /// The step's force or torque passed what the joint bears: it gives way at the end of the step, and holds nothing.
    bool isOverloaded() const { return force.length() > breakForce || torque.length() > breakTorque; }

    btVector3 worldAnchor() const { return body->frame() * frame.position; }
    btVector3 worldBaseAnchor() const { return base ? base->frame() * baseFrame.position : baseFrame.position; }

    /// The bodies that take up the joint's pull on each side: see `SimBody::bearer`. Between a body and what carries
    /// it, the joint holds the two bodies as they are.
    std::pair<const SimBody*, const SimBody*> bearers() const {
        const SimBody* bodyBearer = body->bearer();
        const SimBody* baseBearer = base ? base->bearer() : nullptr;
        return bodyBearer == baseBearer ? std::pair<const SimBody*, const SimBody*>{body, base}
                                        : std::pair{bodyBearer, baseBearer};
    }

    void WakeBodies() const {
        body->Wake();
        if (base) {
            base->Wake();
        }
    }

    SimBody* body = nullptr;
    SimBody* base = nullptr;  ///< none for the world
    SimPose frame;            ///< from the body's origin
    SimPose baseFrame;
    bool bodiesCollide = false;
    float projectionDistance = 0;  ///< 0 for a joint that is not projected
    float projectionAngle = 0;     ///< radians past the angular limits; 0 for a joint whose turn is not projected
    bool closesChain = false;      ///< holds the tip of a projected chain: see `JointSettings::closesChain`
    float breakForce = std::numeric_limits<float>::max();
    float breakTorque = std::numeric_limits<float>::max();

    std::array<Range, 3> linear;   ///< the limited axes share one radius
    std::array<Range, 3> angular;  ///< only x may be lopsided
    LimitSpring linearLimitSpring;
    LimitSpring twistLimitSpring;
    LimitSpring swingLimitSpring;

    std::array<JointDrive, 3> linearDrives;
    std::array<JointDrive, 3> angularDrives;
    SimPose target;
    btVector3 targetVelocity{0, 0, 0};
    btVector3 targetSpin{0, 0, 0};

    std::array<float, kSlots> impulses{};
    btVector3 pinImpulse{0, 0, 0};
    btVector3 force{0, 0, 0};  ///< on the body, averaged over the last step
    btVector3 torque{0, 0, 0};
};

}  // namespace zentrox
