#pragma once

#include "engine/core/event.h"
#include "framework/match/player_info.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// Puts the players of a versus match on the stage, behind the fade cover. The other kinds of battle derive from it.
class CreatureSpawner : public SingletonBehaviour<CreatureSpawner> {
public:
    /// No more creatures are to come. Until then no round is decided in the player's favour.
    virtual bool isFinished() const { return true; }

    /// With each creature's object, once it holds its gadgets.
    Event<Ref<SceneObject>> onSpawn;

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;
    /// The battle ends: what was recorded of it is stored.
    void OnDisable() override;
    void OnApplicationQuit() override { OnDisable(); }

    virtual void OnSpawn(int index, const PlayerInfo& info, Ref<SceneObject> creature);
    /// Records the creature, when the command line asks for replays.
    virtual void SetupRecorder(int index, const PlayerInfo& info, Ref<SceneObject> creature);
    /// A copy of the slots to spawn.
    virtual PlayerInfoList playerInfo() const;
    virtual Routine LoadResult();
    virtual bool isOnline() const;
    /// The two sides change places every other battle.
    virtual Ref<Transform> GetSpawnPos(int index) const;

    /// In pairs, one for each side: for a duel, and two pairs for a larger match.
    std::vector<Ref<Transform>> _spawnPos;

private:
    /// Who takes part, which the choice of places and views depends on.
    struct Attendance {
        int joinedCount = 0;
        int highestNetworkId = -1;
        bool isPlayedHere = false;  ///< this device steers a creature, and does not merely watch
    };

    bool HasJoined(const PlayerInfoList& infos, int slot) const;
    Attendance TakeAttendance(const PlayerInfoList& infos) const;
    int PositionIndex(const PlayerInfo& info, int playerCount, const Attendance& attendance) const;
    void Spawn(int slot, const PlayerInfo& info, int positionIndex);
    Routine ToWatchingMode();
};

}  // namespace zentrox
