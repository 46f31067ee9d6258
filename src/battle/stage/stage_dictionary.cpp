/*
 * Serves the stage list and resolves its random entry. OnLoad first removes the unavailable
 * entries, so indices count only those left. The random entry then borrows the scene of whichever
 * entry randomIndex names at the time of asking.
 */
#include "battle/stage/stage_dictionary.h"

#include "engine/core/math/random.h"
#include "engine/render/texture.h"
#include "framework/localization/localization.h"

namespace zentrox {

void StageDictionary::StageInfo::ListFields(FieldList& fields) {
    fields.Add("_sceneName", _sceneName);
    fields.Add("_ss_path", _ss_path);
    fields.Add("_stageNameKey", _stageNameKey);
    fields.Add("_thumbnail", _thumbnail);
    fields.Add("_available", _available);
    fields.Add("_uiBrightness", _uiBrightness);
}

const std::string& StageDictionary::StageInfo::sceneName() const {
    return isRandom() ? Instance()->GetStageInfo(randomIndex)._sceneName : _sceneName;
}

std::string StageDictionary::StageInfo::stageName() const { return Localization::Get(_stageNameKey); }

AssetLoad<AssetRef<Texture>> StageDictionary::StageInfo::LoadBackGround() const {
    return Bundles::LoadAssetAsync<Texture>(_ss_path, _ss_path);
}

void StageDictionary::OnLoad() {
    std::erase_if(stageInfos, std::not_fn(&StageInfo::isAvailable));
    // Fails for an empty list too, which keeps the modulo in GetStageInfo from dividing by zero.
    if (!IsDrawable(0)) {
        throw DataError("the list must begin with a real stage");
    }
}

const StageDictionary::StageInfo& StageDictionary::GetStageInfo(int index) const {
    // In C++ the remainder takes the sign of the left side: with 5 stages, -1 % 5 is -1, and
    // adding 5 gives 4, the last entry.
    return stageInfos[(index % stageCount() + stageCount()) % stageCount()];
}

const StageDictionary::StageInfo* StageDictionary::GetInfoByScene(std::string_view sceneName) const {
    const auto found = std::ranges::find(stageInfos, sceneName, &StageInfo::sceneNameRaw);
    return found == stageInfos.end() || found->isRandom() ? nullptr : &*found;
}

void StageDictionary::CalcRandomIndex(int max) { randomIndex = Random().Range(0, max); }

}  // namespace zentrox
