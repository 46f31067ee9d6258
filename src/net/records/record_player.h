#pragma once

#include <array>

#include "engine/scene/component.h"
#include "net/records/action_flags.h"
#include "net/records/network_record.h"
#include "net/sync/transform_syncer.h"

namespace zentrox {

class BodyController;
class InputBase;

/// Knows the parts of its creature that records are taken from and played into.
class RecordSyncer : public Component {
public:
    /// Steers the main body towards the poses that come with the records.
    TransformSyncer& syncer() { return _syncer; }

protected:
    void OnCreate() override;

    Ref<RigidBody> _rigidBody;
    Ref<CreatureBody> _body;
    Ref<BodyController> _bodyController;
    TransformSyncer _syncer;
};

/// Drives a creature from the last two records it was given, whether by a peer or by a replay.
class RecordPlayer : public RecordSyncer {
public:
    /// The record that is being played now.
    const NetworkRecord& currentRecord() const { return _currentRecord; }
    ActionFlags flag() const { return _flag; }

    /// Whether the claw of that arm (0 is the left) is closed.
    bool GetCrawRatio(int index) const;

    /// Two records have come, so there is something to play.
    bool syncReady() const { return _syncReady; }

    /// Writes the creature's record, pose, damage and down timer.
    void Serialize(MessageWriter& writer);
    void Deserialize(MessageReader& reader);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;

    /// What the creature's controls are doing now.
    ActionFlags calcFlag() const;

    /// Goes on holding the records' pose, but no longer walks, dashes or turns by them.
    void StopMoving();

    ActionFlags _flag = ActionFlags::None;

private:
    void UpdateCurrent();
    void ApplyForces();

    NetworkRecord _currentRecord;
    std::array<NetworkRecord, 2> record;  ///< the older, then the newer
    std::array<float, 2> recvTime{};      ///< scaled seconds; 0 while there is no record
    bool _syncReady = false;
    Ref<InputBase> _input;
};

}  // namespace zentrox
