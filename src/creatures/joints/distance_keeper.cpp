/*
 * Measures the gap between neighbouring bodies once at the start, then in each step pulls any body
 * that is further off than that back along the line to the one before it.
 */
#include "creatures/joints/distance_keeper.h"

#include "engine/physics/rigid_body.h"

namespace zentrox {

REGISTER_COMPONENT(DistanceKeeper);

void DistanceKeeper::ListFields(FieldList& fields) { fields.Add("_rigidBodies", _rigidBodies); }

void DistanceKeeper::OnStart() {
    constexpr int kVelocityIterations = 25;
    for (size_t link = 0; link + 1 < _rigidBodies.size(); ++link) {
        _rigidBodies[link]->SetSolverVelocityIterations(kVelocityIterations);
        _distance.push_back(Distance(_rigidBodies[link]->position(), _rigidBodies[link + 1]->position()));
    }
}

void DistanceKeeper::OnStep() {
    for (size_t link = 0; link < _distance.size(); ++link) {
        const Vector3 start = _rigidBodies[link]->position();
        const Vector3 span = _rigidBodies[link + 1]->position() - start;
        // A span over the limit is longer than zero, so it has a direction to normalize.
        if (span.sqrMagnitude() > Square(_distance[link])) {
            _rigidBodies[link + 1]->MoveTo(start + span.normalized() * _distance[link]);
        }
    }
}

}  // namespace zentrox
