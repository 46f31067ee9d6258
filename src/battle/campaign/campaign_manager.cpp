/*
 * Tracks which campaign level is being played, records it when cleared, times it and leads on to
 * the next. The stage and level index are shared by all the look-ups, with -1 for no level.
 * Continue() raises the index, then either refills the running scene through RespawnNext() or
 * loads a scene. The clock counts fixed steps until the round is decided; a count taken from the
 * host replaces the local one and stops it until StartClock() runs again.
 */
#include "battle/campaign/campaign_manager.h"

#include <cmath>

#include "battle/battle_initializer.h"
#include "battle/battle_manager.h"
#include "battle/cameras/camera_manager.h"
#include "battle/campaign/campaign_effects.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/body/creature_body.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "creatures/spawning/creature_spawner_practice.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/network_coop.h"
#include "screens/battle/ui_ready.h"
#include "screens/results/ui_result.h"

namespace zentrox {

REGISTER_COMPONENT(CampaignManager);

float CampaignManager::BattleResult::fTime() const {
    return static_cast<float>(_fixedUpdateCount) * Time::kStepSeconds;
}

bool CampaignManager::isCampaign() {
    // Level 0 is a real level, so only -1 means none. A practice battle can belong to the campaign
    // without any index, through its own flag.
    return _levelIndex != -1 || (BattleInitializer::battleMode == BattleInitializer::BattleMode::PRACTICE &&
                                 CreatureSpawnerPractice::isCampaign);
}

bool CampaignManager::isInfinit() {
    if (!isCampaign() || BattleInitializer::battleMode == BattleInitializer::BattleMode::PRACTICE) {
        return false;
    }
    const LevelSpawnData* level = GetLevelData();
    return level && level->IsInfinit();
}

const LevelSpawnData* CampaignManager::GetLevelData() {
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    // Callers may ask with no level chosen; they get null and must check for it.
    if (_levelIndex < 0 || ToInt(_stageIndex) < 0 || !catalogue) {
        return nullptr;
    }
    return catalogue->GetLevelSpawnData(_stageIndex, _levelIndex);
}

void CampaignManager::ClarLevelIndex() {
    _levelIndex = -1;
    _stageIndex = eStages::Invarid;
    // The flag has to go with the index, or a practice battle would still pass for a campaign one.
    CreatureSpawnerPractice::isCampaign = false;
}

bool CampaignManager::NextLevelIsSame() {
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    if (!catalogue || _levelIndex < 0) {
        return false;
    }
    const LevelSpawnData* current = catalogue->GetLevelSpawnData(_stageIndex, _levelIndex);
    const LevelSpawnData* next = catalogue->GetLevelSpawnData(_stageIndex, _levelIndex + 1);
    return current && next && current->sceneName() == next->sceneName();
}

bool CampaignManager::NextLevelIsAvailable() {
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    if (!catalogue || _levelIndex < 0 || !catalogue->IsAvailable(_stageIndex, _levelIndex + 1)) {
        return false;
    }
    const LevelSpawnData* next = catalogue->GetLevelSpawnData(_stageIndex, _levelIndex + 1);
    // An endless level does not count as a next level, even when it is available.
    return next && !next->IsInfinit();
}

std::string CampaignManager::GetTimeString(float seconds) {
    // Fractions are cut off, not rounded: 75.5 seconds gives "01:15.50". Minutes do not roll over
    // into hours, so 3600 seconds gives "60:00.00".
    const float whole = std::floor(seconds);
    return Format("{0:00}:{1:00}.{2:00}", static_cast<int>(std::floor(seconds / 60)),
                  static_cast<int>(std::floor(std::fmod(seconds, 60.0f))),
                  static_cast<int>(std::floor((seconds - whole) * 100)));
}

bool CampaignManager::SetCleared(bool& onlineWait, ResultCallback callback) {
    // Set before the first way out, so the caller can rely on it even when nothing is recorded. In
    // that case the callback is never called.
    onlineWait = false;
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    const LevelDictionary::Stage* stage = catalogue ? catalogue->GetStage(_stageIndex) : nullptr;
    if (!stage || _levelIndex < 0) {
        return false;
    }
    const Ref<SaveDataManager> save = SaveDataManager::Instance();
    if (const LevelSpawnData* level = GetLevelData(); level && save) {
        save->OnClearLevel(*level);
    }
    stage->SetCleared(_levelIndex, _difficulty, UIResult::helperEnable != UIResult::None);
    // Read before SetProgress(), as the result depends on the old value. Clearing index 2 with a
    // progress of 2 returns true, since 2 is below 3; playing it again with a progress of 3
    // returns false.
    const int before = stage->ProgressCleared();
    stage->SetProgress(_levelIndex + 1);
    if (save) {
        // Written once all the local changes are in and before the online report starts.
        save->Save();
    }
    onlineWait = Accounts::OnStageCleared(_stageIndex, _levelIndex, _difficulty, std::move(callback));
    return before < _levelIndex + 1;
}

void CampaignManager::Continue(bool dead) {
    NetworkCoop::OnContinue();
    // Has to be asked before the index goes up, because it compares the current level with the one
    // after it.
    const bool same = NextLevelIsSame();
    if (same && !dead) {
        _battleResult.Clear();
        _isHostsTime = false;
        if (const Ref<BattleManager> battle = BattleManager::Instance()) {
            if (const BattleManager::Members* enemies = battle->GetMembers(eTEAM_ID::P1)) {
                // Loops over a copy, so the loop stays valid even if destroying an enemy takes it
                // off the team's list.
                for (const Ref<CreatureBody>& enemy : BattleManager::Members(*enemies)) {
                    if (enemy) {
                        Destroy(enemy->object());
                    }
                }
            }
        }
        // Raised before the respawn starts, so level look-ups from here on give the new level.
        ++_levelIndex;
        if (const Ref<CameraManager> cameras = CameraManager::Instance()) {
            cameras->ClearAllHud();
        }
        StartRoutine(RespawnNext());
        return;
    }

    ++_levelIndex;
    const LevelSpawnData* next = GetLevelData();
    if (!next) {
        return;
    }
    // Reached only with `dead` set, since a living player has already gone on in place above. The
    // same scene is loaded again with a short fade.
    if (same) {
        SceneManager::LoadWithFade(next->sceneName(), SceneManager::kNoTips, 0.6f, 0.5f);
        return;
    }
    if (const Ref<CampaignEffects> effects = CampaignEffects::Instance()) {
        effects->NextSceneEffect();
    }
    SceneManager::LoadWithFade(next->sceneName(), Color::white, 0, 2.0f, 0.5f);
}

Routine CampaignManager::RespawnNext() {
    Log::Info("RespawnNext");
    if (_spawner) {
        _spawner->StartSpawnEnemies();
    }
    const Ref<BattleManager> battle = BattleManager::Instance();
    if (!battle) {
        co_return;
    }
    if (const BattleManager::Members* players = battle->GetMembers(eTEAM_ID::P0)) {
        for (const Ref<CreatureBody>& player : BattleManager::Members(*players)) {
            // Only local players are restored here; the others are left alone.
            if (!player || !player->isLocal()) {
                continue;
            }
            // Noted before the recovery, which may change the answer. Only a player who was dead
            // is moved to the spawn point; a living one goes on from where it stands.
            const bool wasDead = player->isDead();
            if (wasDead) {
                player->SetKinematic(false);
            }
            player->StartRecover(true);
            if (wasDead) {
                player->WarpPosition(player->spawnPosition());
            }
        }
    }
    co_await NextFrame();
    // Waits until an enemy has landed. The test for the battle manager ends the wait if that goes
    // away meanwhile.
    co_await Until([battle] { return !battle || battle->IsOnGroundAny(eTEAM_ID::P1); });
    co_await RealSeconds(0.3f);
    // Throws away the steps counted during the drop and the pause, so the level's time starts with
    // the ready sign.
    StartClock();
    if (const Ref<UIReady> ready = UIReady::Instance()) {
        ready->ShowReady();
    }
}

void CampaignManager::RestartClock() {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    const Ref<CampaignManager> manager = InstanceIfExist();
    // Once the round is decided, its time must stay as it is for the result.
    if (!manager || (battle && battle->isFinished())) {
        return;
    }
    manager->StartClock();
}

void CampaignManager::StartClock() {
    _battleResult.TimeClear();
    _isHostsTime = false;
}

void CampaignManager::TakeHostsSteps(uint32_t steps) {
    if (const Ref<CampaignManager> manager = InstanceIfExist()) {
        manager->_battleResult.SetSteps(steps);
        // Without this, OnStep() would go on adding local steps to the host's count.
        manager->_isHostsTime = true;
        Log::Info("LevelTime:{0}:host", manager->_battleResult.timeString());
    }
}

void CampaignManager::OnStep() {
    // The level's time ends with the round's decision: the banner and the wait for the reward are no part of it.
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    if (!_isHostsTime && (!battle || !battle->isFinished())) {
        _battleResult.CountStep();
    }
}

void CampaignManager::OnDecision(eTEAM_ID /*winner*/) {
    // Only a co-op host sends its time, as a whole number of steps, so no rounding comes in on the
    // way.
    if (NetworkCoop::IsCoop() && NetworkManager::IsHost()) {
        NetworkCoop::SendLevelTime(_battleResult.steps());
    }
}

Routine CampaignManager::OnStartRoutine() {
    // Neither manager is sure to exist yet, so each subscription waits for its own. The one to the
    // save data does not depend on there being a battle.
    co_await Until([] { return SaveDataManager::isExists(); });
    SaveDataManager::Instance()->onChangeSouls.Subscribe(this, &CampaignManager::OnChangeSouls);
    co_await Until([] { return BattleManager::isExists(); });
    BattleManager::Instance()->onDecision.Subscribe(this, &CampaignManager::OnDecision);
}

}  // namespace zentrox
