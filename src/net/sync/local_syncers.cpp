/*
 * Drives one object from another on the same machine: a body through sampled observations, and
 * rotations through blending with the previous frame.
 */
#include "net/sync/local_syncers.h"

#include "engine/physics/rigid_body.h"

namespace zentrox {

REGISTER_COMPONENT(LocalPhysicsSyncer);
REGISTER_COMPONENT(RotationSyncer);

void LocalPhysicsSyncer::ListFields(FieldList& fields) {
    fields.Add("_target", _target);
    fields.Add("_myBody", _myBody);
    fields.Add("_interval", _interval);
}

void LocalPhysicsSyncer::OnStep() {
    _timeAfterRecord += Time::kStepSeconds;
    if (_timeAfterRecord > _interval) {
        // Observes only now and then, but syncs every step, so the syncer has to fill the gaps.
        _syncer.Observe(*_target);
        _timeAfterRecord = 0;
    }
    _syncer.Sync(*_myBody);
}

void RotationSyncer::ListFields(FieldList& fields) {
    fields.Add("_src", _src);
    fields.Add("_target", _target);
}

void RotationSyncer::OnStart() {
    for (const Ref<Transform>& source : _src) {
        _prev.push_back(source->rotation());
    }
}

void RotationSyncer::OnLateFrame() {
    for (std::size_t i = 0; i < _src.size(); ++i) {
        const Quaternion current = _src[i]->rotation();
        // A source that jumps from 0 to 90 degrees shows 45 in this frame and 90 in the next.
        _target.at(i)->SetRotation(Slerp(_prev[i], current, 0.5f));
        _prev[i] = current;
    }
}

}  // namespace zentrox
