#include "battle/stage/stage_dictionary.h"

#include "engine/core/math/random.h"
#include "framework/settings/vosk_game_system.h"

namespace zentrox {

bool StageDictionary::StageInfo::isAvailable() const { return VoskGameSystem::isAvailable(_available); }

void StageDictionary::StageInfo::ListFields(FieldList& fields) {
    fields.Add("_sceneName", _sceneName);
    fields.Add("_ss_path", _ss_path);
    fields.Add("_available", _available);
}

void StageDictionary::ListFields(FieldList& fields) { fields.Add("_stageInfo", _stageInfo); }

void StageDictionary::OnLoad() { std::erase_if(_stageInfo, std::not_fn(&StageInfo::isAvailable)); }

const StageDictionary::StageInfo* StageDictionary::GetInfoByScene(std::string_view scene) const {
    const auto info = std::ranges::find(_stageInfo, scene, &StageInfo::sceneNameRaw);
    return info == _stageInfo.end() || info->isRandom() ? nullptr : &*info;
}

void StageDictionary::CalcRandomIndex(int max) { randomIndex = Random().Range(0, max); }

}  // namespace zentrox
