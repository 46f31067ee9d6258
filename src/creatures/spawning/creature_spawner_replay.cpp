/*
 * Takes the last loaded replay, loads its stage additively and only then runs the common start
 * routine. The same copy of the data later yields both the player list and the streams, so a
 * player's slot is also the index of the stream that steers its creature.
 */
#include "creatures/spawning/creature_spawner_replay.h"

#include "battle/stage/stage_dictionary.h"
#include "framework/scenes/scene_manager.h"
#include "net/records/replay_player.h"

namespace zentrox {

REGISTER_COMPONENT(CreatureSpawnerReplay);

Routine CreatureSpawnerReplay::OnStartRoutine() {
    _replayData = ReplayManager::replaydata().value_or(ReplayData{});
    co_await Until(&SceneManager::isExists);
    // The wait is held for the whole load and must be taken back after it.
    SceneManager::AddFadeWait(this);
    co_await SceneManager::LoadExec(StageDictionary::Instance()->GetStageInfo(_replayData.stage).sceneName(),
                                    LoadMode::Additive, false);
    SceneManager::RemoveFadeWait(this);
    co_await CreatureSpawner::OnStartRoutine();
}

PlayerInfoList CreatureSpawnerReplay::playerInfo() const {
    PlayerInfoList infos(_replayData._replayStreams.size());
    for (size_t slot = 0; slot < infos.size(); ++slot) {
        _replayData._replayStreams[slot].GetInfo(infos[slot]);
    }
    return infos;
}

void CreatureSpawnerReplay::SetupRecorder(int index, const PlayerInfo& /*info*/, Ref<SceneObject> creature) {
    Ref<ReplayPlayer> player = creature->GetComponent<ReplayPlayer>();
    if (!player) {
        player = creature->AddComponent<ReplayPlayer>();
    }
    // An index without a stream throws here.
    player->Initialize(_replayData._replayStreams.at(index));
}

}  // namespace zentrox
