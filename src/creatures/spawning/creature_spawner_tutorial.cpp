/*
 * Chooses who appears in a lesson and where. The spawner without a teacher reads the scene's list
 * or the save, depending on a flag set at initialization; the one with a teacher uses the scene's
 * list and picks the teacher's input out by slot as the creatures arrive.
 */
#include "creatures/spawning/creature_spawner_tutorial.h"

#include "framework/match/player_infos.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"
#include "input/ai/input_ai_teacher.h"

namespace zentrox {

REGISTER_COMPONENT(CreatureSpawnerTutorial);
REGISTER_COMPONENT(CreatureSpawnerTutorialWithTeacher);

namespace {

/// The teacher's slot in the scene's list.
constexpr int kTeacherSlot = 1;

Ref<Transform> SpawnPoint(const Component& spawner, const std::vector<Ref<Transform>>& points, int index) {
    // With two points, index 2 is logged and the creature appears at the spawner itself.
    if (index < 0 || index >= std::ssize(points)) {
        Log::Error("{0} has no spawn point {1}", spawner.Describe(), index);
        return spawner.transform();
    }
    return points[index];
}

}  // namespace

void CreatureSpawnerTutorial::ListFields(FieldList& fields) {
    CreatureSpawner::ListFields(fields);
    fields.Add("_playerInfo", _playerInfo);
}

void CreatureSpawnerTutorial::Initialize() {
    // Set before the base initializes, so playerInfo() knows its source from then on.
    isDebug = !SceneManager::isExists();
    CreatureSpawner::Initialize();
}

PlayerInfoList CreatureSpawnerTutorial::playerInfo() const {
    if (isDebug) {
        return _playerInfo;
    }
    const Ref<SaveDataManager> save = SaveDataManager::Instance();
    // The save is reloaded before the lookup below; a failure at either step gives an empty list.
    if (!save || !save->ReloadPlayerInfo(0, 0)) {
        return {};
    }
    const PlayerInfo* player = PlayerInfos::GetPlayerInfo(0, eGameMode::Campaign);
    return player ? PlayerInfoList{*player} : PlayerInfoList{};
}

void CreatureSpawnerTutorialWithTeacher::ListFields(FieldList& fields) {
    CreatureSpawner::ListFields(fields);
    fields.Add("_playerInfo", _playerInfo);
}

void CreatureSpawnerTutorialWithTeacher::OnSpawn(int index, const PlayerInfo& /*info*/, Ref<SceneObject> creature) {
    if (index == kTeacherSlot) {
        inputTeacher = creature->GetComponent<InputAiTeacher>();
    }
    // The slot is appended to the name: "Unit" in slot 1 becomes "Unit1".
    creature->SetName(Format("{0}{1}", creature->name(), index));
}

Ref<Transform> CreatureSpawnerTutorialWithTeacher::GetSpawnPos(int index) const {
    return SpawnPoint(*this, _spawnPos, index);
}

}  // namespace zentrox
