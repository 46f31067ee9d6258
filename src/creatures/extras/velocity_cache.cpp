/*
 * Stores a body's motion, then measures how far its present motion differs from it, as one speed.
 */
#include "creatures/extras/velocity_cache.h"

#include "engine/physics/rigid_body.h"

namespace zentrox {
namespace {

Vector3 LocalSpin(const RigidBody& body) { return body.rotation().inverse() * body.angularVelocity(); }

}  // namespace

void VelocityCache::Record(RigidBody& body) {
    recordedRigid = body;
    velocity = body.velocity();
    angulerVelocity = LocalSpin(body);
    currentDifferenceSpeed = 0;
}

float VelocityCache::CalcDifferenceSpeed(const RigidBody& body) {
    const Vector3 spinLost = angulerVelocity - LocalSpin(body);
    // Equal energy means that inertia times spin squared equals mass times speed squared: inertia
    // 2, spin 3 and mass 2 give 3.
    const float spinAsSpeed = std::sqrt(Dot(body.inertia(), Scale(spinLost, spinLost)) / body.mass());
    currentDifferenceSpeed = spinAsSpeed + Distance(velocity, body.velocity());
    return currentDifferenceSpeed;
}

}  // namespace zentrox
