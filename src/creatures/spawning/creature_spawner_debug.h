#pragma once

#include "creatures/spawning/creature_spawner.h"

namespace zentrox {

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
