/*
 * Measures the distances between neighbouring bodies in OnStart and restores them in OnStep by two
 * sweeps along the row, one from each end. Pass picks the pairs, and Pull corrects the second body
 * of a pair against the first, which it leaves alone. _sign flips after each step, so the sweeps
 * take turns at going first.
 */
#include "gadgets/chains/physics_chain.h"

#include "engine/physics/rigid_body.h"

namespace zentrox {

REGISTER_COMPONENT(PhysicsChain);

void PhysicsChain::ListFields(FieldList& fields) {
    fields.Add("_rigidBodies", _rigidBodies);
    fields.Add("_aimVector", _aimVector);
    fields.Add("_forceMul", _forceMul);
}

void PhysicsChain::OnStart() {
    constexpr int kVelocityIterations = 25;
    const size_t count = _rigidBodies.size();
    _distance.assign(count, 0);
    _distanceSq.assign(count, 0);
    for (size_t k = 0; k + 1 < count; ++k) {
        _rigidBodies[k]->SetSolverVelocityIterations(kVelocityIterations);
        _distance[k] = Distance(_rigidBodies[k]->position(), _rigidBodies[k + 1]->position());
        _distanceSq[k] = _distance[k] * _distance[k];
        _allDistance += _distance[k];
    }
}

void PhysicsChain::OnStep() {
    const int last = static_cast<int>(_rigidBodies.size()) - 1;
    // The end bodies are not corrected, so a row of fewer than three has nothing to do.
    if (last < 2) {
        return;
    }
    if (_sign <= 0) {
        Pass(last, 0, -1);
        Pass(0, last, 1);
    } else {
        Pass(0, last, 1);
        Pass(last, 0, -1);
    }
    _sign = -_sign;
}

void PhysicsChain::Pass(int from, int end, int direction) const {
    const int last = static_cast<int>(_rigidBodies.size()) - 1;
    for (int a = from; a != end; a += direction) {
        const int b = a + direction;
        if (b == 0 || b == last) {
            continue;
        }
        // Distances are stored under the lower index: body 2 uses entry 2 against body 3 and entry
        // 1 against body 1.
        Pull(*_rigidBodies[a], *_rigidBodies[b], _distance[std::min(a, b)]);
    }
}

void PhysicsChain::Pull(const RigidBody& a, RigidBody& b, float restLength) const {
    constexpr float kSnapStretch = 2;
    const Vector3 d = b.position() - a.position();
    const float lengthSq = d.sqrMagnitude();
    const float restSq = restLength * restLength;
    if (lengthSq <= restSq) {
        return;
    }
    b.AddForceAt(-_forceMul * d, a.position(), Push::Acceleration);
    Transform& turned = b.transform();
    turned.SetRotation(Quaternion::FromTo(turned.rotation() * _aimVector, -d) * turned.rotation());
    // Squares are compared, so the factor counts as 4: with a rest length of 0.5, pulling starts
    // beyond 0.5 and this jump beyond 1.
    if (lengthSq > kSnapStretch * kSnapStretch * restSq) {
        turned.SetPosition(a.position() + d.normalized() * restLength);
    }
}

}  // namespace zentrox
