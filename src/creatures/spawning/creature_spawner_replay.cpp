#include "creatures/spawning/creature_spawner_replay.h"

#include "battle/stage/stage_dictionary.h"
#include "framework/prefs/encryption.h"
#include "framework/scenes/scene_manager.h"
#include "framework/util/object_extensions.h"
#include "net/records/replay_player.h"

namespace zentrox {

REGISTER_COMPONENT(CreatureSpawnerReplay);
REGISTER_COMPONENT(CreatureSpawnerDebug);

void CreatureSpawnerReplay::ListFields(FieldList& fields) {
    CreatureSpawner::ListFields(fields);
    fields.Add("record", record);
}

Routine CreatureSpawnerReplay::OnStartRoutine() {
    const std::optional<std::string> bytes = Encryption::FromBase64(record);
    const auto* start = reinterpret_cast<const std::uint8_t*>(bytes ? bytes->data() : nullptr);
    const std::optional<ReplayData>* loaded = bytes ? &ReplayManager::Load(ByteView(start, bytes->size())) : nullptr;
    if (!loaded || !*loaded) {
        Log::Error("{0} holds no replay that can be played", Describe());
        co_return;
    }
    _replayData = **loaded;
    const std::string& stage = StageDictionary::Instance()->GetStageInfo(_replayData.stage).sceneName();
    co_await SceneManager::LoadExec(stage, LoadMode::Additive);
    co_await CreatureSpawner::OnStartRoutine();
}

PlayerInfoList CreatureSpawnerReplay::playerInfo() const {
    PlayerInfoList infos(_replayData._replayStreams.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        _replayData._replayStreams[i].GetInfo(infos[i]);
    }
    return infos;
}

void CreatureSpawnerReplay::SetupRecorder(int index, const PlayerInfo& /*info*/, Ref<SceneObject> creature) {
    if (index < 0 || index >= std::ssize(_replayData._replayStreams)) {
        return;
    }
    OstrelExtension::AddComponentIfNot<ReplayPlayer>(*creature)->Initialize(_replayData._replayStreams[index]);
}

void CreatureSpawnerDebug::ListFields(FieldList& fields) {
    CreatureSpawner::ListFields(fields);
    fields.Add("_playerInfo", _playerInfo);
}

}  // namespace zentrox
