/*
 * Attaches a recorder to each creature handed to it and, at the end of the battle, gathers their
 * streams into one replay written to `path`. The recorder list and the stage index are static, so
 * they span the whole battle: the first `Record` looks the stage up, and `Save` uses both and
 * resets them for the next battle.
 */
#include "net/records/replay_recording.h"

#include "battle/stage/stage_dictionary.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "framework/scenes/scene_manager.h"
#include "net/records/replay_player.h"

namespace zentrox {
namespace {

// Returns the first match, and nothing when the catalogue does not exist or lacks the scene.
std::optional<int> StageIndexOf(std::string_view scene) {
    const StageDictionary* stages = StageDictionary::Instance();
    for (int index = 0; stages && index < stages->stageCount(); ++index) {
        if (stages->GetStageInfo(index).sceneNameRaw() == scene) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace

void ReplayRecording::Record(SceneObject& creature, const PlayerInfo& info) {
    if (path.empty()) {
        return;
    }
    if (_recorders.empty()) {
        _stage = StageIndexOf(SceneManager::LevelName());
    }
    Ref<ReplayRecorder> recorder = creature.AddComponent<ReplayRecorder>();
    recorder->Initialize(info);
    _recorders.push_back(recorder);
}

void ReplayRecording::Save() {
    // A recorder that is gone leaves an empty reference, which must be dropped before `SaveStream`
    // is called through it. If none is left, nothing is written.
    std::erase_if(_recorders, [](const Ref<ReplayRecorder>& recorder) { return !recorder; });
    if (path.empty() || _recorders.empty()) {
        return;
    }
    // The index is taken and cleared in one go, so it cannot leak into the next battle.
    const std::optional<int> stage = std::exchange(_stage, std::nullopt);
    if (!stage) {
        Log::Warning("{0} is no stage of the catalogue, and its battle is not stored as a replay",
                     SceneManager::LevelName());
        _recorders.clear();
        return;
    }
    ReplayData replay{.stage = static_cast<std::uint8_t>(*stage)};
    for (const Ref<ReplayRecorder>& recorder : _recorders) {
        replay._replayStreams.push_back(recorder->SaveStream());
    }
    // The list is emptied before the write, so a failed write is logged and not tried again.
    _recorders.clear();
    const Bytes bytes = replay.Write();
    if (const std::error_code error =
            WriteFileSafely(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()})) {
        Log::Error("Cannot store the replay in {0}: {1}", path.string(), error.message());
        return;
    }
    Log::Info("Stored the replay of {0} creatures in {1}", replay._replayStreams.size(), path.string());
}

}  // namespace zentrox
