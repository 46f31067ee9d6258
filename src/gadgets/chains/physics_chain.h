#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace zentrox {

class RigidBody;

/// Keeps a row of bodies together as a chain without joints: whenever a segment is longer than it was at start, its
/// inner body is pulled back towards its neighbour and turned along the segment, and one more than twice as long is
/// put back to its length. The end bodies are left to the rest of the world.
class PhysicsChain : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnStep() override;

private:
    /// From `from` on, in steps of `direction`, to the body before `end`.
    void Pass(int from, int end, int direction) const;
    void Pull(const RigidBody& a, RigidBody& b, float restLength) const;

    std::vector<Ref<RigidBody>> _rigidBodies;
    Vector3 _aimVector = Vector3::right;  ///< the axis of a body that lies along the chain
    float _forceMul = 10;
    std::vector<float> _distance;  ///< from body k to body k + 1; the last stays 0
    std::vector<float> _distanceSq;
    float _allDistance = 0;
    int _sign = -1;  ///< which way the first pass runs
};

}  // namespace zentrox
