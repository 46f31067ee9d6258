#pragma once

#include <functional>
#include <map>
#include <optional>

#include "battle/levels/level_spawn_data.h"
#include "creatures/spawning/creature_spawner.h"

namespace zentrox {

class CreatureBody;
class CreatureStarter;

/// Spawns a campaign level: the player's party, then the level's enemies as waves. Enemies that come once the fight is
/// under way arrive by an entrance, a falling meteor unless the level says otherwise. The list ends the level when it
/// runs out; an endless level's list never does.
class CreatureSpawnerLevel : public CreatureSpawner {
public:
    bool isFinished() const override { return _isFinished; }

    /// Runs the campaign manager's current level in this battle, as the next wave.
    void StartSpawnEnemies();

    /// Bit k for each enemy key k whose creature is dead or gone.
    int enemiesDeadFlag() const;
    /// Waves completed.
    int waveIndex() const { return _waveIndex; }
    /// Entries taken from the list so far, skipped ones included.
    int spawnIndex() const { return _spawnIndex; }
    const LevelSpawnData* levelSpawnData() const { return _levelSpawnData; }
    const std::map<int, Ref<CreatureBody>>& enemies() const { return _enemies; }

    /// Lets a tool seat the computer in the players' places: it sees each of the party's slots before the unit is made.
    static inline std::function<void(PlayerInfo&)> onPlayerSlot;

    /// What a defeated enemy yields: its own souls, a share of its creature's price and of its gadgets' prices.
    static int EnemySouls(const LevelSpawnData::SpawnData& entry, int difficulty);

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;
    void OnDestroy() override;
    Routine LoadResult() override;

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    Pose PlayerSpawnPosition(int index, bool fall, int unitCount) const;
    void SpawnPlayer(bool fall);
    /// Fields the co-op partner's unit, unless it is on the field already.
    void OnCoopSpawn(bool fall);
    PlayerInfo GetPL(const LevelSpawnData::SpawnData& entry) const;
    Ref<CreatureStarter> GetStarterPrefab(int index) const;
    Routine LoadMeteor();
    Routine MeteorSetup(Ref<CreatureBody> body, int index);
    Routine KillHelper();
    Routine SpawnEnemies(bool cont);
    Routine SpawnEnemy(LevelSpawnData::SpawnData entry, LevelSpawnData::SPAWN_TYPE type, bool cont, bool first);
    void EndWave(bool first);
    /// The enemies that the current stage's levels before `level` field, at the current difficulty.
    static int EnemiesBefore(int level);
    void ReleaseList();
    /// The point straight below, or nothing when there is no ground there.
    static std::optional<Vector3> CastDown(Vector3 from);
    /// The stage's ground straight below an enemy's point, or nothing when there is none.
    static std::optional<Vector3> CastToFloor(Vector3 point);

    const LevelSpawnData* _levelSpawnData = nullptr;
    bool _isFinished = false;
    std::vector<Ref<CreatureStarter>> _starterObjects;  ///< by an entry's meteor index
    Ref<CreatureStarter> _meteor;                       ///< the default entrance
    Ref<CreatureBody> _helper;
    bool _eff_fall = false;
    int _waveIndex = 0;
    int _spawnIndex = 0;
    int _allSpawnIndex = 0;      ///< enemies of the stage up to here, which number their network ids in co-op
    int _partnerComing = 0;      ///< the network id of the co-op partner's unit while it is being made
    int _networkSpawnIndex = 0;  ///< in co-op, the partner's place in the list at the start: those before come at once
    bool _wave = false;
    int _runs = 0;  ///< lets an older list's routine see that a newer one has taken over
    std::map<int, Ref<CreatureBody>> _enemies;
};

}  // namespace zentrox
