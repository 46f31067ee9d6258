#pragma once

#include "engine/scene/component.h"
#include "net/sync/transform_syncer.h"

namespace zentrox {

/// Makes one body follow another as a replica would, without a network: for tuning the syncer.
class LocalPhysicsSyncer : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStep() override;

private:
    Ref<RigidBody> _target;
    Ref<RigidBody> _myBody;
    float _interval = 0.3f;  ///< seconds between two samples
    float _timeAfterRecord = 0;
    TransformSyncer _syncer;
};

/// Gives each target its source's rotation half a frame late, which smooths out single-frame jumps.
class RotationSyncer : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    std::vector<Ref<Transform>> _src;
    std::vector<Ref<Transform>> _target;  ///< one for each source
    std::vector<Quaternion> _prev;
};

}  // namespace zentrox
