#pragma once

#include "creatures/spawning/creature_spawner.h"
#include "net/records/replay_data.h"

namespace zentrox {

/// Plays the replay last loaded: loads its stage beside itself, and spawns one creature for each recorded stream, which
/// that stream then steers. Nobody plays here, so the cameras watch.
class CreatureSpawnerReplay : public CreatureSpawner {
protected:
    Routine OnStartRoutine() override;
    void SetupRecorder(int index, const PlayerInfo& info, Ref<SceneObject> creature) override;
    PlayerInfoList playerInfo() const override;
    Routine LoadResult() override { co_return; }
    bool isOnline() const override { return false; }

private:
    ReplayData _replayData;
};

}  // namespace zentrox
