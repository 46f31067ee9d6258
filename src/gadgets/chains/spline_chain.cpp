/*
 * Copies the places of the simulated bodies into a job each late frame, lets it lay the links
 * along the curve through them, and writes the resulting poses back. OnCreate sizes the job's
 * lists and measures the built length, so it must run before a frame is drawn. Subclasses steer
 * the result through firstPosition, chainStartIndex and outLength, which are asked anew each
 * frame. At least one body is needed.
 */
#include "gadgets/chains/spline_chain.h"

#include "creatures/tuning/battle_param.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "framework/math/vector_extensions.h"
#include "framework/physics/physics_util.h"

namespace zentrox {

REGISTER_COMPONENT(SplineChain);

void SplineChain::ListFields(FieldList& fields) {
    fields.Add("_chain", _chain);
    fields.Add("_bodies", _bodies);
    fields.Add("_aimVector", _job._aimVector);
    fields.Add("_origin", _origin);
}

void SplineChain::OnCreate() {
    constexpr float kAuthoredMassFactor = 0.6f;
    for (const Ref<RigidBody>& body : _bodies) {
        // With a multiplier of 1, a body of mass 3 becomes 3 / 0.6 = 5.
        body->SetMass(body->mass() * BattleParam::massMultiplyAll / kAuthoredMassFactor);
    }
    _defaultLength = sumLength();
    _job._chain.resize(_chain.size());
    // An origin takes slot 0 and shifts the bodies up by one, so three bodies then need four
    // places.
    _job._spline.resize(_bodies.size() + (_origin ? 1 : 0));
    ReadLinks();
}

void SplineChain::OnLateFrame() {
    // The job turns links on from their previous rotations, so after a reset it must first take
    // over the poses found on the transforms.
    if (std::exchange(_resetChain, false)) {
        ReadLinks();
        return;
    }

    const auto first = _job._spline.begin() + (_origin ? 1 : 0);
    // The first body's own place is only provisional: firstPosition replaces it right after, since
    // a subclass may start the curve elsewhere.
    std::ranges::transform(_bodies, first, [](auto body) { return body->transform().position(); });
    *first = firstPosition();
    if (_origin) {
        _job._spline.front() = _origin->position();
    }
    _job.chainStartIndex = chainStartIndex();
    _job.outLength = outLength();
    _job.Execute();
    for (size_t link = 0; link < _chain.size(); ++link) {
        _chain[link]->SetPose(_job._chain[link].localPos, _job._chain[link].localRot);
    }
}

void SplineChain::ReadLinks() {
    for (size_t link = 0; link < _chain.size(); ++link) {
        _job._chain[link].SetWorld(*_chain[link]);
    }
}

Vector3 SplineChain::firstPosition() const { return _bodies.front()->transform().position(); }

float SplineChain::sumLength() const {
    float length = 0;
    for (size_t body = 1; body < _bodies.size(); ++body) {
        length += Distance(_bodies[body - 1]->transform().position(), _bodies[body]->transform().position());
    }
    return length;
}

Vector3 SplineChain::chainVector() const {
    return _bodies.back()->transform().position() - _bodies.front()->transform().position();
}

int SplineChain::GetRigidbodyIndex(Ref<RigidBody> body) const {
    const auto found = std::ranges::find(_bodies, body);
    return found == _bodies.end() ? -1 : static_cast<int>(found - _bodies.begin());
}

void SplineChain::SetJointIteration(int count) const {
    for (const Ref<RigidBody>& body : _bodies) {
        body->SetSolverIterations(count);
        body->SetSolverVelocityIterations(count);
    }
}

void SplineChain::SetChainMass(float mass) const {
    for (const Ref<RigidBody>& body : _bodies) {
        body->SetMass(mass);
    }
}

void SplineChain::SetChainLock(bool lock) {
    // The exchange yields the previous state, so a repeated call leaves the joints and their
    // limits untouched. Locking again does not take over a newer bend; that needs an unlock in
    // between.
    if (std::exchange(chainLocked, lock) == lock) {
        return;
    }
    for (const Ref<RigidBody>& body : _bodies) {
        if (const Ref<Joint> joint = body->GetComponent<Joint>()) {
            joint->Edit().SetAngularMotion(lock ? AxisMotion::Limited : AxisMotion::Free);
            // The limits come from the angles at the moment of the call. Bodies without a joint
            // are passed over.
            SetJointLimit(*joint, NormalizedAngles(body->transform().localEulerAngles()));
        }
    }
}

}  // namespace zentrox
