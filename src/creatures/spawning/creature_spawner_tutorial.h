#pragma once

#include "creatures/spawning/creature_spawner.h"

namespace zentrox {

class InputAiTeacher;

/// Spawns a lesson without a teacher: the player's first campaign unit, or the scene's own list when the scene was
/// opened without the game around it.
class CreatureSpawnerTutorial : public CreatureSpawner {
protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override;
    PlayerInfoList playerInfo() const override;
    Routine LoadResult() override { co_return; }
    bool isOnline() const override { return false; }

private:
    bool isDebug = false;
    PlayerInfoList _playerInfo;
};

/// Spawns a lesson with a teacher from the scene's list: the player, then the teacher (and any other enemy). It keeps
/// the teacher's input for the lesson, and tells no one else of the creatures.
class CreatureSpawnerTutorialWithTeacher : public CreatureSpawner {
public:
    /// Empty until the teacher is there.
    Ref<InputAiTeacher> inputTeacher;

    const PlayerInfoList& playerInfos() const { return _playerInfo; }

protected:
    void ListFields(FieldList& fields) override;
    void OnSpawn(int index, const PlayerInfo& info, Ref<SceneObject> creature) override;
    PlayerInfoList playerInfo() const override { return _playerInfo; }
    Routine LoadResult() override { co_return; }
    bool isOnline() const override { return false; }
    Ref<Transform> GetSpawnPos(int index) const override;

private:
    PlayerInfoList _playerInfo;
};

}  // namespace zentrox
