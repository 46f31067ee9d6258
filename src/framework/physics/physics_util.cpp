/*
 * Helpers that work on rigid bodies, colliders and joints through their public state and keep none
 * of their own. The joint functions share one convention: the anchor is local to the joint's
 * object, and the connected anchor is local to the connected body, or a world position when there
 * is none.
 */
#include "framework/physics/physics_util.h"

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace zentrox {

float PhysicsUtil::RigidBodyModeDamageMultiplyer(const RigidBody& body) {
    constexpr float kContinuousShare = 0.4f;
    // Every mode but Discrete counts as continuous: a value of 10 scaled by this becomes 4.
    return body.detectionMode() == DetectionMode::Discrete ? 1 : kContinuousShare;
}

void PhysicsUtil::IgnoreColliderEarch(std::span<const Ref<Collider>> colliders) {
    for (size_t first = 0; first < colliders.size(); ++first) {
        // Starting after `first` visits each pair once and never pairs a collider with itself:
        // three colliders give 0-1, 0-2 and 1-2.
        for (const Ref<Collider>& second : colliders.subspan(first + 1)) {
            colliders[first]->Ignore(*second);
        }
    }
}

inline namespace OstrelExtension {

float Energy(const RigidBody& body) {
    // The spin is turned into the body's own axes, to match the inertia it is multiplied with.
    const Vector3 spin = body.rotation().inverse() * body.angularVelocity();
    return body.mass() * body.velocity().sqrMagnitude() + Dot(body.inertia(), Scale(spin, spin));
}

Vector3 GetPositionFromCenterofMass(const RigidBody& body, Vector3 position) {
    return position - body.rotation() * body.centerOfMass();
}

Vector3 GetAnchorPositionWorld(const Joint& joint) { return joint.transform().PointToWorld(joint.settings().anchor); }

Vector3 GetConnectedAnchorPositionWorld(const Joint& joint) {
    const Vector3 anchor = joint.settings().connectedAnchor;
    return joint.connectedBody() ? joint.connectedBody()->transform().PointToWorld(anchor) : anchor;
}

void RecalcConnectedAnchor(Joint& joint) {
    const Vector3 anchor = GetAnchorPositionWorld(joint);
    joint.Edit().connectedAnchor =
        joint.connectedBody() ? joint.connectedBody()->transform().PointToLocal(anchor) : anchor;
}

void SafeSetConnectedBody(Joint& joint, RigidBody& body) {
    Transform& moved = body.transform();
    // The body keeps its rotation; only its position shifts, by the turned connected anchor.
    moved.SetPosition(GetAnchorPositionWorld(joint) - moved.VectorToWorld(joint.settings().connectedAnchor));
    joint.SetConnectedBody(body);
}

void SetJointLimit(Joint& joint, Vector3 angles) {
    JointSettings& settings = joint.Edit();
    settings.angularYLimit = std::abs(angles.y);
    // An x of 30 sets the high limit and leaves the low one alone, so a full x range takes two
    // calls. Zero goes to the low limit.
    settings.angularZLimit = std::abs(angles.z);
    (angles.x > 0 ? settings.highAngularXLimit : settings.lowAngularXLimit) = angles.x;
}

void SetJointLimitDamp(Joint& joint, float ratio) {
    // The limits are scaled in place, so calls add up: 0.5 twice leaves a quarter.
    JointSettings& settings = joint.Edit();
    settings.lowAngularXLimit *= ratio;
    settings.highAngularXLimit *= ratio;
    settings.angularYLimit *= ratio;
    settings.angularZLimit *= ratio;
}

}  // namespace OstrelExtension

}  // namespace zentrox
