#pragma once

#include "creatures/spawning/creature_spawner.h"
#include "net/records/replay_data.h"

namespace zentrox {

/// Plays a stored battle back: loads the stage it was fought on beside itself, then puts on it a creature for each
/// recorded stream, in the order of the streams, which plays that stream.
class CreatureSpawnerReplay : public CreatureSpawner {
protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;
    void SetupRecorder(int index, const PlayerInfo& info, Ref<SceneObject> creature) override;
    PlayerInfoList playerInfo() const override;

private:
    std::string record;  ///< the replay file, as Base64 text
    ReplayData _replayData;
};

/// Spawns the list that its scene gives, and is otherwise a versus spawner. For trying creatures out in a scene of
/// one's own; nothing in the game opens one.
class CreatureSpawnerDebug : public CreatureSpawner {
protected:
    void ListFields(FieldList& fields) override;
    PlayerInfoList playerInfo() const override { return _playerInfo; }

private:
    PlayerInfoList _playerInfo;
};

}  // namespace zentrox
