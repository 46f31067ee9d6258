#pragma once

#include <array>
#include <span>

#include "engine/scene/component.h"

namespace zentrox {

class Collider;
class Joint;
class RigidBody;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;        ///< points at the receiver
    float separation = 0;  ///< negative when the two overlap
};

/// One pair of colliders touching in one step, as one of the two sees it. A value that may be kept.
struct Collision {
    static constexpr int kMaxPoints = 4;

    /// Never empty. When a touch ends these are the last points that it had.
    std::span<const ContactPoint> contacts() const { return {points.data(), static_cast<size_t>(pointCount)}; }
    const ContactPoint& firstContact() const { return points[0]; }

    Ref<Collider> ownCollider;
    Ref<Collider> otherCollider;
    Ref<RigidBody> ownBody;        ///< none for scenery
    Ref<RigidBody> otherBody;      ///< none for scenery
    Ref<SceneObject> otherObject;  ///< that of the other body, or of the other collider when it has no body
    Vector3 relativeVelocity;      ///< the other body's velocity less the receiver's, from before the solve
    Vector3 impulse;               ///< on the receiver, over the step
    std::array<ContactPoint, kMaxPoints> points{};
    int pointCount = 0;
};

/// Inherited by a component that wants the contacts of the body or the colliders on its object.
///
/// The calls come after the solve, also to disabled components, and may create or destroy anything. A touch sends one
/// begin, then a stay in each later step, then one end unless either collider was destroyed.
class ContactListener {
public:
    virtual void OnContactBegin(const Collision& /*collision*/) {}
    virtual void OnContactStay(const Collision& /*collision*/) {}
    virtual void OnContactEnd(const Collision& /*collision*/) {}

protected:
    ~ContactListener() = default;
};

/// The same for overlaps in which either collider is a trigger and at least one is on a body. Both sides are told.
class TriggerListener {
public:
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerEnd(Collider& /*other*/) {}

protected:
    ~TriggerListener() = default;
};

/// Inherited by a component that wants to know when a joint on its object breaks. The joint is then destroyed.
class JointBreakListener {
public:
    virtual void OnJointBreak(Joint& joint, float force) = 0;

protected:
    ~JointBreakListener() = default;
};

}  // namespace zentrox
