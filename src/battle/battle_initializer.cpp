/*
 * Prepares a stage for its battle by keeping the spawner that fits `battleMode` and adding the
 * shared scene `battle_common` to it. The start routine waits for the scene manager, settles the
 * mode, sorts out the spawners and then loads. The mode is static, so a value set before the scene
 * change is still there when the routine reads it.
 */
#include "battle/battle_initializer.h"

#include "creatures/spawning/creature_spawner.h"
#include "framework/scenes/fade_manager.h"
#include "framework/scenes/scene_manager.h"

namespace zentrox {

REGISTER_COMPONENT(BattleInitializer);

void BattleInitializer::ListFields(FieldList& fields) { fields.Add("_spawners", _spawners); }

Routine BattleInitializer::OnStartRoutine() {
    // Asked before the wait, so that it tells how things stood when the stage started.
    const bool wasOpenedDirectly = SceneManager::LevelName().empty();
    co_await Until(&SceneManager::isExists);
    if (wasOpenedDirectly) {
        battleMode = ModeAsAuthored();
    }

    if (battleMode == BattleMode::PRACTICE) {
        co_await LoadPractice();
    } else if (CreatureSpawner::isExists()) {
        // A lesson's scene brings its own spawner, and loads the stage beside it.
        for (const Ref<SceneObject>& spawner : _spawners) {
            Destroy(spawner);
        }
    } else {
        // The index is the mode's own value: slot 0 serves VERSUS and slot 1 LEVEL.
        for (size_t mode = 0; mode < _spawners.size(); ++mode) {
            _spawners[mode]->SetActive(static_cast<BattleMode>(mode) == battleMode);
        }
    }

    SceneManager::AddFadeWait(this);
    co_await SceneManager::LoadExec("battle_common", LoadMode::Additive, true);
    SceneManager::RemoveFadeWait(this);
}

BattleInitializer::BattleMode BattleInitializer::ModeAsAuthored() const {
    const auto level = static_cast<size_t>(BattleMode::LEVEL);
    // A list too short to have a LEVEL slot counts as VERSUS.
    return level < _spawners.size() && _spawners[level]->activeSelf() ? BattleMode::LEVEL : BattleMode::VERSUS;
}

/// The practice scene brings its own spawner.
Routine BattleInitializer::LoadPractice() {
    for (const Ref<SceneObject>& spawner : _spawners) {
        Destroy(spawner);
    }
    FadeManager::Instance()->AddFadeCount(this);
    co_await SceneManager::LoadExec("vosk_practice", LoadMode::Additive, false);
    FadeManager::Instance()->RemoveFadeCount(this);
}

}  // namespace zentrox
