#pragma once

#include <span>

#include "engine/core/math/vector.h"
#include "engine/core/ref.h"

namespace zentrox {

class Collider;
class Joint;
class RigidBody;

namespace PhysicsUtil {

inline constexpr float gravityMassMultiply = 1;

/// How much of an impact's speed a breakable takes as damage: less from a body that is meant to fly fast.
float RigidBodyModeDamageMultiplyer(const RigidBody& body);
/// Lets every pair of them pass through each other.
void IgnoreColliderEarch(std::span<const Ref<Collider>> colliders);

}  // namespace PhysicsUtil

inline namespace OstrelExtension {

/// Twice the kinetic energy, of both travel and spin.
float Energy(const RigidBody& body);
/// Where the body must stand for its centre of mass to lie at `position`.
Vector3 GetPositionFromCenterofMass(const RigidBody& body, Vector3 position);

Vector3 GetAnchorPositionWorld(const Joint& joint);
Vector3 GetConnectedAnchorPositionWorld(const Joint& joint);
/// Puts the connected anchor where the anchor now is.
void RecalcConnectedAnchor(Joint& joint);
/// Moves the body until the two anchors meet, and only then connects it, so that the joint does not snap.
void SafeSetConnectedBody(Joint& joint, RigidBody& body);

/// Sets the y and z limits, and the high x limit for a positive x or else the low one.
void SetJointLimit(Joint& joint, Vector3 angles);
/// Multiplies all four angular limits.
void SetJointLimitDamp(Joint& joint, float ratio);

}  // namespace OstrelExtension

}  // namespace zentrox
