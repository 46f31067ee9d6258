/*
 * Chooses who takes part in a practice fight and leaves the spawning itself to the base class.
 * Outside the campaign that is the versus player alone; in the campaign it is the first party
 * member, with the second as opponent if asked for. DebugLoad goes another way: it writes the
 * scene's list into the versus slots and then loads the practice stage.
 */
#include "creatures/spawning/creature_spawner_practice.h"

#include "battle/battle_initializer.h"
#include "battle/stage/stage_dictionary.h"
#include "battle/tutorial/tutorial_practice.h"
#include "framework/match/player_infos.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"

namespace zentrox {

REGISTER_COMPONENT(CreatureSpawnerPractice);

namespace {

/// The slot of a campaign party member, or none when that member has no unit.
std::optional<PlayerInfo> PartyMember(SaveDataManager& save, int member) {
    if (!save.ReloadPlayerInfo(member, member)) {
        return std::nullopt;
    }
    const PlayerInfo* stored = PlayerInfos::GetPlayerInfo(member, eGameMode::Campaign);
    if (!stored) {
        return std::nullopt;
    }
    // A copy, so that the flags set here do not reach the stored slot.
    PlayerInfo slot = *stored;
    slot.SetSkillFlags(SaveDataManager::CalcSkillFlags(member, false));
    return slot;
}

bool HasPartner() {
    const Ref<SaveDataManager> save = SaveDataManager::Instance();
    return save && save->numCampainUnitCount() > 1;
}

}  // namespace

bool CreatureSpawnerPractice::isCampaignOpponentIsPartner() { return isCampaign && opponentIsParter && HasPartner(); }

void CreatureSpawnerPractice::ListFields(FieldList& fields) {
    CreatureSpawner::ListFields(fields);
    fields.Add("_debugEnableCount", _debugEnableCount);
    fields.Add("_playerInfo", _playerInfo);
}

PlayerInfoList CreatureSpawnerPractice::playerInfo() const {
    if (!isCampaign) {
        PlayerInfoList versus = CreatureSpawner::playerInfo();
        if (versus.empty()) {
            return {};
        }
        PlayerInfo player = versus.front();
        // Only the first versus slot is used, with every skill open whatever the slot held before.
        player.SetSkillFlags(eSkillFlags::All);
        return {player};
    }
    const Ref<SaveDataManager> save = SaveDataManager::Instance();
    if (!save) {
        return {};
    }
    PlayerInfoList infos;
    if (std::optional<PlayerInfo> player = PartyMember(*save, 0)) {
        player->SetInputType(eInputType::Local);
        infos.push_back(*player);
    }
    if (opponentIsParter && save->numCampainUnitCount() > 1) {
        if (std::optional<PlayerInfo> partner = PartyMember(*save, 1)) {
            // The partner comes from the player's own party, so it has to be moved to the other
            // side and given to the computer.
            partner->SetTeamId(eTEAM_ID::P1);
            partner->SetInputType(eInputType::Cpu);
            infos.push_back(*partner);
        }
    }
    return infos;
}

Ref<Transform> CreatureSpawnerPractice::GetSpawnPos(int index) const {
    // An index outside the list gives the spawner's own place, so the caller still gets a
    // transform to work with.
    if (index < 0 || index >= std::ssize(_spawnPos)) {
        Log::Error("{0} has no spawn point {1}", Describe(), index);
        return transform();
    }
    return _spawnPos[index];
}

Routine CreatureSpawnerPractice::DebugLoad() {
    co_await Until(&SceneManager::isExists);
    // A count of 2 keeps the first two of four slots; a negative count empties the list.
    if (std::ssize(_playerInfo) > _debugEnableCount) {
        _playerInfo.resize(std::max(0, _debugEnableCount));
    }
    PlayerInfos::SetPlayerCount(static_cast<int>(_playerInfo.size()), eGameMode::Versus);
    for (int slot = 0; slot < std::ssize(_playerInfo); ++slot) {
        PlayerInfos::SetPlayerInfo(slot, eGameMode::Versus, _playerInfo[slot]);
    }
    // Set before the load, so that the new scene finds the mode in place.
    BattleInitializer::battleMode = BattleInitializer::BattleMode::PRACTICE;
    const std::string& scene = StageDictionary::Instance()->GetStageInfo(TutorialPractice::levelIndex).sceneName();
    SceneManager::LoadWithFade(scene, SceneManager::kNoTips, 0.6f, 0.5f, LoadMode::Single);
}

}  // namespace zentrox
