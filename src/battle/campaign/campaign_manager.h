#pragma once

#include <cstdint>
#include <string>

#include "battle/campaign/stage_type.h"
#include "battle/team.h"
#include "engine/core/time.h"
#include "framework/singletons/singleton_behaviour.h"
#include "online/account/i_account.h"

namespace zentrox {

class CreatureSpawnerLevel;
class LevelSpawnData;

/// Which campaign level is being played, and the way from one level to the next.
///
/// The stage, the level and the difficulty are statics: the level selection sets them before a campaign battle, and
/// they outlive scene changes. The component lives in the campaign's result scene, which the level spawner loads beside
/// each level battle; it counts the level's time and souls, records a clear, and goes on to the next level, either in
/// the same scene as a new wave or by loading the next level's scene.
class CampaignManager : public SingletonBehaviour<CampaignManager> {
public:
    /// The running result of the current level.
    class BattleResult {
    public:
        /// Physics steps since the level or wave began, in seconds.
        float fTime() const;
        std::string timeString() const { return GetTimeString(fTime()); }
        int getMoney() const { return _getMoney; }
        std::string moneyString() const { return std::to_string(_getMoney); }

        void AddMoney(int amount) { _getMoney += amount; }
        uint32_t steps() const { return _fixedUpdateCount; }
        /// Takes another game's count of the level's steps in place of this one's.
        void SetSteps(uint32_t steps) { _fixedUpdateCount = steps; }
        void CountStep() { ++_fixedUpdateCount; }
        void Clear() { _fixedUpdateCount = 0, _getMoney = 0; }
        void TimeClear() { _fixedUpdateCount = 0; }

    private:
        uint32_t _fixedUpdateCount = 0;
        int _getMoney = 0;  ///< souls earned in the level
    };

    /// -1 outside the campaign.
    static int levelIndex() { return _levelIndex; }
    /// `Invarid` outside the campaign.
    static eStages stageIndex() { return _stageIndex; }
    /// 0 normal, 1 hard, then 3, 5 and 7 for the three very hard levels.
    static int difficulty() { return _difficulty; }
    static void SetLevel(eStages stage, int level) { _stageIndex = stage, _levelIndex = level; }
    static void SetLevelIndex(int level) { _levelIndex = level; }
    static void SetDifficulty(int difficulty) { _difficulty = difficulty; }

    /// A campaign level is set, or the practice arena runs in campaign mode.
    static bool isCampaign();
    /// The current level is the stage's endless one; never in the practice arena.
    static bool isInfinit();
    /// The current level at the current difficulty; null when none is set.
    static const LevelSpawnData* GetLevelData();
    /// Leaves the campaign: no stage, no level, and the practice arena out of campaign mode.
    static void ClarLevelIndex();
    /// The current level and the next both exist and play in the same scene.
    static bool NextLevelIsSame();
    /// The next level of the stage is open, exists and is not the endless level.
    static bool NextLevelIsAvailable();
    /// "mm:ss.hh", each part rounded down.
    static std::string GetTimeString(float seconds);

    /// Records the current level as cleared: the save's unlocks, the clear marks at the current difficulty, the
    /// stage's progress, a save, and the claim of the stage-clear reward. `onlineWait` is true while that claim is
    /// pending; `callback` follows when it ends. True when this clear raised the stage's progress (a first clear).
    static bool SetCleared(bool& onlineWait, ResultCallback callback);

    /// Online, the level begins only once every player has loaded it: the clock starts again from there, on the host
    /// as the last player is in and on a partner as the host's start arrives.
    static void RestartClock();
    /// A co-op partner is shown the host's time: the host's count of steps from the level's start to its decision.
    /// The two games need not step at one pace, so a partner's own count would come out a little different.
    static void TakeHostsSteps(uint32_t steps);
    /// No level lasts this long: a count beyond it from a peer is refused.
    static constexpr uint32_t kMostSteps = static_cast<uint32_t>(24 * 60 * 60 / Time::kStepSeconds);

    BattleResult& battleResult() { return _battleResult; }
    const BattleResult& battleResult() const { return _battleResult; }
    Ref<CreatureSpawnerLevel> spawner() const { return _spawner; }
    /// The level spawner announces itself once it has loaded this scene.
    void ResisterCreatureSpawnerLevel(Ref<CreatureSpawnerLevel> spawner) { _spawner = spawner; }

    /// Goes on after a won level (`dead` false) or a lost one: the next wave in this scene when the next level plays
    /// here and the players live, else the next level's scene. Past the last level it only advances the index.
    void Continue(bool dead);

protected:
    void OnStep() override;
    Routine OnStartRoutine() override;

private:
    /// The next wave in the same scene: its enemies come, the players stand up where they began, and the start
    /// sequence runs once an enemy has landed.
    Routine RespawnNext();
    void OnChangeSouls(int before, int after) { _battleResult.AddMoney(after - before); }

    static inline int _levelIndex = -1;
    static inline eStages _stageIndex = eStages::Invarid;
    static inline int _difficulty = 0;

    /// The level's time from zero, on this game's own count.
    void StartClock();
    void OnDecision(eTEAM_ID winner);

    BattleResult _battleResult;
    Ref<CreatureSpawnerLevel> _spawner;
    bool _isHostsTime = false;  ///< the time is the host's, which this game no longer counts on
};

}  // namespace zentrox
