/*
 * Answers which campaign stages and levels are open, how far the player has come and which enemies
 * a level spawns. OnLoad numbers the authored stages and rejects broken entries. Clears are kept
 * in the player prefs as bit masks for each stage, with one bit for a level's save id, beside a
 * stored progress number. Availability reads those clears back, so clearing one level can open
 * another. Until the market is finished a prologue is in force, which changes how the beach is
 * named and the order in which stages are shown.
 */
#include "battle/levels/level_dictionary.h"

#include <algorithm>

#include "battle/battle_initializer.h"
#include "battle/campaign/campaign_manager.h"
#include "engine/core/format.h"
#include "engine/render/texture.h"
#include "framework/localization/localization.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "framework/scenes/scene_manager.h"

namespace zentrox {
namespace {

/// A save id names a bit of a signed 32-bit mask.
constexpr int kMaxSaveId = 30;
/// The market's finishing level, whose clear ends the prologue.
constexpr int kMarketLastLevel = 9;
constexpr int kStagesBelowHelpers = 2;
constexpr eStages kExcaliburStage = eStages::Castle;
constexpr int kExcaliburLevel = 5;
constexpr eStages kHeavyStage = eStages::Beach;
constexpr int kHeavyLevel = 3;
constexpr std::string_view kPrologueKey = "PROLOGUE";

bool IsAvailableType(eAvailableType type) { return type != eAvailableType::None && type != eAvailableType::Disabled; }

// Testing for above zero works because the bits come from BitOf, which stops at bit 30 and so
// never yields the sign bit.
bool HasBit(int mask, int bit) { return (mask & bit) > 0; }

// Ids out of range are pulled in before the shift: -1 uses bit 0 and 31 uses bit 30.
int BitOf(int saveId) { return 1 << std::clamp(saveId, 0, kMaxSaveId); }

}  // namespace

// ---- one level ----

void LevelDictionary::Stage::LevelData::ListFields(FieldList& fields) {
    fields.Add("_levelSpawnData", _levelSpawnData);
    fields.Add("_levelSpawnDataInfinit", _levelSpawnDataInfinit);
    fields.Add("_levelSpawnDataHards", _levelSpawnDataHards);
    fields.Add("_availableType", _availableType);
    fields.Add("_needFeature", _needFeature);
    fields.Add("_needCleared", _needCleared);
    fields.Add("customSaveId", customSaveId);
}

const LevelSpawnData* LevelDictionary::Stage::LevelData::GetLevelSpawnData(int diffic) const {
    if (diffic > 0 && !_levelSpawnDataHards.empty()) {
        // Difficulty 1 picks the first hard variant, and difficulties past the end share the last:
        // with two variants, difficulty 5 gives index 1. An empty slot falls through to the normal
        // data.
        const int variant = std::min(diffic, static_cast<int>(_levelSpawnDataHards.size())) - 1;
        if (const AssetRef<LevelSpawnData>& hard = _levelSpawnDataHards[variant]) {
            return hard.get();
        }
    }
    return _levelSpawnData.get();
}

const LevelSpawnData* LevelDictionary::Stage::LevelData::levelSpawnDataInfinit() const {
    return _levelSpawnDataInfinit ? _levelSpawnDataInfinit.get() : _levelSpawnData.get();
}

bool LevelDictionary::Stage::LevelData::iaAvailable() const {
    if (_needFeature != eUnlockFeatures::None) {
        const SaveDataManager* save = SaveDataManager::Instance().get();
        // All the needed feature bits must be present, and without a save manager the level stays
        // closed.
        if (!save || (save->unlockFeatures() & _needFeature) != _needFeature) {
            return false;
        }
    }
    // The requirement packs stage and level into one number: 53 means level 3 of stage 5. Zero
    // means no requirement, and a clear with a helper is enough to meet one.
    if (_needCleared > 0) {
        const LevelDictionary* catalogue = Instance();
        const auto stage = static_cast<eStages>(_needCleared / 10);
        if (!catalogue || catalogue->GetCleared(stage, _needCleared % 10) == eClearState::None) {
            return false;
        }
    }
    return IsAvailableType(_availableType);
}

const std::string& LevelDictionary::Stage::LevelData::sceneName() const {
    // Static because the method returns a reference, which has to outlive the call.
    static const std::string none;
    return _levelSpawnData ? _levelSpawnData->sceneName() : none;
}

// ---- one stage ----

void LevelDictionary::Stage::ListFields(FieldList& fields) {
    fields.Add("_stagename", _stagename);
    fields.Add("_disableInfinit", _disableInfinit);
    fields.Add("_levelData", _levelData);
    fields.Add("_levelSpawnDataInfinit", _levelSpawnDataInfinit);
    fields.Add("_ss_path", _ss_path);
    fields.Add("_dafaultProgress", _dafaultProgress);
    fields.Add("_available", _available);
}

bool LevelDictionary::Stage::isListed() const { return IsAvailableType(_available) && !levelDataForUI().empty(); }

std::span<const LevelDictionary::Stage::LevelData> LevelDictionary::Stage::levelDataForUI() const {
    // Stops at the first closed level, so an open one behind it is left out: open, open, closed,
    // open yields two levels.
    const auto end = std::ranges::find_if_not(_levelData, &LevelData::iaAvailable);
    return {_levelData.begin(), end};
}

const LevelSpawnData* LevelDictionary::Stage::GetLevelSpawnData(int level, int diffic) const {
    if (level >= levelCount()) {
        return levelSpawnDataInfinit();
    }
    if (level < 0) {
        return nullptr;
    }
    return _levelData[level].GetLevelSpawnData(diffic);
}

const LevelSpawnData* LevelDictionary::Stage::levelSpawnDataInfinit() const {
    // Infinite data already present wins. Otherwise it is merged from the levels on first use and
    // kept for later calls. A level without infinite data of its own contributes its normal data.
    if (!_levelSpawnDataInfinit && !_levelData.empty() && _levelData.front()._levelSpawnData) {
        std::vector<const LevelSpawnData*> contributions;
        for (const LevelData& level : _levelData) {
            contributions.push_back(level.levelSpawnDataInfinit());
        }
        _levelSpawnDataInfinit = LevelSpawnData::MergeInfinit(contributions, *_levelData.front()._levelSpawnData);
    }
    return _levelSpawnDataInfinit.get();
}

bool LevelDictionary::Stage::IsAvailable(int level) const {
    return level >= 0 && level < levelCount() && _levelData[level].iaAvailable();
}

int LevelDictionary::Stage::ReadMask(const std::string& key) const { return PlayerPrefs::GetInt(key, 0); }

eClearState LevelDictionary::Stage::GetCleared(int level) const {
    if (_levelData.empty()) {
        return eClearState::None;
    }
    // An index past the end reports the last level's state, and a negative one the first's.
    level = std::clamp(level, 0, levelCount() - 1);
    const int bit = BitOf(_levelData[level].GetSaveId(level));
    // A clear without a helper outranks one with a helper: the hard masks are read only under the
    // C bit, and N counts only when C is missing.
    if (HasBit(ReadMask(_stagename + "C"), bit)) {
        eClearState state = eClearState::Cleared;
        if (HasBit(ReadMask(_stagename + "H"), bit)) {
            state |= eClearState::Hard;
        }
        if (HasBit(ReadMask(_stagename + "VH"), bit)) {
            state |= eClearState::VeryHard;
        }
        return state;
    }
    return HasBit(ReadMask(_stagename + "N"), bit) ? eClearState::Noob : eClearState::None;
}

void LevelDictionary::Stage::SetCleared(int level, int difficulty, bool withHelper) const {
    if (level < 0 || level >= levelCount()) {
        return;
    }
    const int saveId = _levelData[level].GetSaveId(level);
    const int bit = BitOf(saveId);
    const auto addBit = [&](const std::string& key) { PlayerPrefs::SetInt(key, ReadMask(key) | bit); };
    addBit(_stagename + (withHelper ? "N" : "C"));
    if (difficulty > 0) {
        addBit(GetHardPrefs(difficulty));
        // Difficulty 5 gives 1 and 7 gives 2, while 4 and below come out at zero or less and store
        // nothing. The maximum keeps the best value reached.
        const int veryHard = (difficulty - 3) / 2;
        if (veryHard > 0) {
            const std::string key = GetVeryHardPrefs(saveId);
            PlayerPrefs::SetInt(key, std::max(PlayerPrefs::GetInt(key), veryHard));
        }
    }
}

// Gives the level index the stage has reached, the level count when it is finished, or -1 when
// nothing is open for the UI. The stored number is only a starting point, which clears and
// availability then correct. The authored default is a lower bound, except for the early -1.
int LevelDictionary::Stage::Progress() const {
    if (levelDataForUI().empty()) {
        return -1;
    }
    const int count = levelCount();
    int progress = ProgressCleared();
    if (progress < count) {
        // With ten open levels and 3 stored, a clear of level 5 raises progress to 5, and a clear
        // of the last, index 9, raises it to 10.
        for (int i = std::max(progress, 0); i < count; ++i) {
            if (_levelData[i].iaAvailable() && GetCleared(i) != eClearState::None) {
                progress = i == count - 1 ? count : i;
            }
        }
    }
    if (progress < count) {
        if (progress <= 0) {
            progress = IsAvailable(0) ? 0 : -1;
        } else {
            // Walks back to the nearest open level, or ends at -1 if there is none down to the
            // first.
            while (progress >= 0 && !IsAvailable(progress)) {
                --progress;
            }
        }
    }
    return std::max(_dafaultProgress, progress);
}

void LevelDictionary::Stage::SetProgress(int value) const {
    // Compares with the stored number and not with Progress, which may already be higher because
    // of clears. Equal or lower values neither write nor save.
    if (value > ProgressCleared()) {
        PlayerPrefs::SetInt(_stagename, value);
        if (const Ref<SaveDataManager> save = SaveDataManager::Instance()) {
            save->Save();
        }
    }
}

int LevelDictionary::Stage::ProgressCleared() const { return PlayerPrefs::GetValue(_stagename, 0); }

// Difficulty 1 has one mask and everything from 2 up shares another. GetCleared spells out the
// same suffixes, so they have to change together.
std::string LevelDictionary::Stage::GetHardPrefs(int diffic) const { return _stagename + (diffic < 2 ? "H" : "VH"); }

std::string LevelDictionary::Stage::GetVeryHardPrefs(int saveId) const {
    return Format("{0}VHLevel{1}", _stagename, saveId);
}

int LevelDictionary::Stage::GetVeryHardLevel(int saveId) const {
    return PlayerPrefs::GetValue(GetVeryHardPrefs(saveId), 0);
}

int LevelDictionary::Stage::GetVeryHardLevelMaped(int level) const {
    if (_levelData.empty()) {
        return 0;
    }
    level = std::clamp(level, 0, levelCount() - 1);
    // Records are keyed by save id, so the level index is translated first. GetVeryHardLevel
    // expects the save id itself.
    return GetVeryHardLevel(_levelData[level].GetSaveId(level));
}

std::string LevelDictionary::Stage::StageName() const {
    if (_id == eStages::Beach && hasPrologue()) {
        return Localization::Get(kPrologueKey);
    }
    return Localization::Get(std::string_view(_stagename));
}

std::string LevelDictionary::Stage::GetStageTitle(int level) const {
    // The beach's first level keeps the prologue title even when the prologue is over. Other
    // titles count from one, so level 2 reads as 3.
    if (_id == eStages::Beach && level == 0) {
        return Localization::Get(kPrologueKey);
    }
    const LevelSpawnData* data = GetLevelSpawnData(level, CampaignManager::difficulty());
    const std::string number = data && data->IsInfinit() ? std::string("X") : std::to_string(level + 1);
    return Format("{0} : {1}", Localization::Get(std::string_view(_stagename)), number);
}

std::string LevelDictionary::Stage::GetDesc(int level) const {
    if (_id == eStages::Beach && level == 0) {
        return Localization::Get(std::string_view("LEVEL_DESC6_P"));
    }
    // A level without a text of its own shares the stage's.
    const auto text = [](const std::string& key) { return Localization::Has(key) ? Localization::Get(key) : ""; };
    const int id = ToInt(_id);
    const LevelSpawnData* data = GetLevelSpawnData(level, CampaignManager::difficulty());
    // Texts are tried from the most particular to the most general: boss, own level, then the key
    // of level 0. A missing text comes back empty, which lets the next one be tried.
    if (data && data->IsBoss()) {
        if (std::string boss = text(Format("LEVEL_DESC{0}_BOSS", id)); !boss.empty()) {
            return boss;
        }
    }
    if (std::string own = text(Format("LEVEL_DESC{0}_{1}", id, level)); !own.empty()) {
        return own;
    }
    return text(Format("LEVEL_DESC{0}_0", id));
}

std::string LevelDictionary::Stage::GetStageIdStr() const {
    if (_id == eStages::Beach && hasPrologue()) {
        return Localization::Get(kPrologueKey);
    }
    return _id == eStages::Extra ? std::string("EX") : std::to_string(ToInt(_id));
}

bool LevelDictionary::Stage::hasPrologue() {
    const LevelDictionary* catalogue = Instance();
    const Stage* market = catalogue ? catalogue->GetStage(eStages::Market) : nullptr;
    if (!market || market->_levelData.empty()) {
        return true;
    }
    // A shorter market is judged by its last level: with six levels, index 5 is checked. A clear
    // with a helper ends the prologue too.
    return market->GetCleared(std::min(kMarketLastLevel, market->levelCount() - 1)) == eClearState::None;
}

std::optional<LevelSpawnData::SpawnData> LevelDictionary::Stage::GetHelper(int current, int index) const {
    index = std::max(index, 0);
    // Only levels before the current one supply helpers, so a current of 3 draws on levels 0 to 2,
    // and zero or less gives none.
    const int levels = std::min(current, levelCount());
    std::vector<const LevelSpawnData::SpawnData*> entries;
    for (int level = 0; level < levels; ++level) {
        if (const LevelSpawnData* data = _levelData[level].GetLevelSpawnData(CampaignManager::difficulty())) {
            for (const LevelSpawnData::SpawnData& entry : data->spawnData) {
                entries.push_back(&entry);
            }
        }
    }
    if (entries.empty()) {
        return std::nullopt;
    }
    // The index wraps round: with 7 entries, index 9 gives entry 2. The check for an empty list
    // must come first, or the modulo would divide by zero.
    return *entries[index % entries.size()];
}

AssetLoad<AssetRef<Texture>> LevelDictionary::Stage::LoadBackGround() const {
    return Bundles::LoadAssetAsync<Texture>(_ss_path, _ss_path);
}

// ---- the catalogue ----

void LevelDictionary::ListFields(FieldList& fields) {
    fields.Add("_stages", _stages);
    fields.Add("versusParams", _versusParams);
}

void LevelDictionary::OnLoad() {
    for (int i = 0; i < stageCount(); ++i) {
        // A stage's id is its place in the authored list, so that order has to follow eStages. It
        // is set before the checks below, which ask for the ring.
        _stages[i]._id = static_cast<eStages>(i);
    }
    for (const Stage& stage : _stages) {
        for (const Stage::LevelData& level : stage._levelData) {
            if (!level._levelSpawnData) {
                throw DataError(Format("{0} has a level without its normal data", stage._stagename));
            }
            // The ring's levels are the lessons, whose scenes bring their own creatures.
            if (stage._id != eStages::Ring && level._levelSpawnData->spawnData.empty()) {
                throw DataError(Format("{0} has a level without enemies", stage._stagename));
            }
            // BitOf would clamp a larger id to bit 30, where the level could share its clears with
            // another.
            if (level.customSaveId > kMaxSaveId) {
                throw DataError(Format("{0} has a save id past {1}", stage._stagename, kMaxSaveId));
            }
        }
    }
}

const LevelDictionary::Stage* LevelDictionary::GetStage(eStages id) const {
    const int index = ToInt(id);
    return index >= 0 && index < stageCount() ? &_stages[index] : nullptr;
}

// During the prologue the beach moves up to position 1 and ids 1 to 5 each shift by one place, so
// position 4 gives id 3.
eStages LevelDictionary::UIorderToStageId(int position) {
    if (!Stage::hasPrologue()) {
        return static_cast<eStages>(position);
    }
    if (position == 1) {
        return eStages::Beach;
    }
    if (position >= 2 && position <= 6) {
        return static_cast<eStages>(position - 1);
    }
    return static_cast<eStages>(position);
}

int LevelDictionary::StageIdToUIorder(eStages id) {
    if (ToInt(id) < 0) {
        return -1;
    }
    if (!Stage::hasPrologue()) {
        return ToInt(id);
    }
    switch (id) {
        case eStages::Ring:
            return 0;
        case eStages::Beach:
            return 1;
        // Past the beach the order and the ids agree again.
        case eStages::Extra:
            return ToInt(id);
        default:
            return id < eStages::Beach ? ToInt(id) + 1 : ToInt(id);
    }
}

eStages LevelDictionary::NextStage(eStages id) {
    if (ToInt(id) < 0) {
        return eStages::Invarid;
    }
    if (!Stage::hasPrologue()) {
        return static_cast<eStages>(ToInt(id) + 1);
    }
    // Steps in display order, so during the prologue the beach at position 1 leads to position 2,
    // which is id 1. The result may lie past the last stage, for which GetStage returns null.
    return UIorderToStageId(StageIdToUIorder(id) + 1);
}

const LevelSpawnData* LevelDictionary::GetLevelSpawnData(eStages stage, int level) const {
    const Stage* entry = GetStage(stage);
    return entry ? entry->GetLevelSpawnData(level, CampaignManager::difficulty()) : nullptr;
}

int LevelDictionary::GetProgress(eStages stage) const {
    const Stage* entry = GetStage(stage);
    return entry ? entry->Progress() : 0;
}

bool LevelDictionary::IsAvailable(eStages stage, int level) const {
    const Stage* entry = GetStage(stage);
    return entry && entry->IsAvailable(level);
}

eClearState LevelDictionary::GetCleared(eStages stage, int level) const {
    const Stage* entry = GetStage(stage);
    return entry ? entry->GetCleared(level) : eClearState::None;
}

int LevelDictionary::GetVeryHardLevel(eStages stage, int level) const {
    const Stage* entry = GetStage(stage);
    return entry ? entry->GetVeryHardLevelMaped(level) : 0;
}

int LevelDictionary::GetCount(eStages stage) const {
    const Stage* entry = GetStage(stage);
    return entry ? entry->levelCount() : 0;
}

void LevelDictionary::LoadLevel(eStages stage, int level, int tips) const {
    // The selection is made before the lookup, so it stands even when no data is found and no
    // scene is loaded.
    CampaignManager::SetLevel(stage, level);
    const LevelSpawnData* data = GetLevelSpawnData(stage, level);
    if (!data) {
        Log::Error("no campaign level {0} in stage {1}", level, stage);
        return;
    }
    if (const Ref<SaveDataManager> save = SaveDataManager::Instance()) {
        save->ReloadPlayerInfo(0, 0);
    }
    SceneManager::LoadWithFade(data->sceneName(), tips, 0.6f, 0.5f);
    BattleInitializer::battleMode = BattleInitializer::BattleMode::LEVEL;
}

void LevelDictionary::GetLastLevel(eStages& stage, int& level) const {
    for (int position = 0; position < stageCount(); ++position) {
        const Stage* entry = GetStageUIorder(position);
        if (!entry || !entry->IsAvailable(0)) {
            continue;
        }
        const int stored = entry->ProgressCleared();
        // Picks the first stage in display order whose stored progress points at an open level. A
        // stored number at or above the level count passes the stage over. With no match, both
        // references keep the caller's values.
        if (stored < entry->levelCount() && entry->IsAvailable(std::max(0, stored))) {
            stage = entry->id();
            level = stored;
            return;
        }
    }
}

std::optional<LevelSpawnData::SpawnData> LevelDictionary::GetHelper(eStages stage, int current, int index) const {
    if (current == 0) {
        if (ToInt(stage) < kStagesBelowHelpers) {
            return std::nullopt;
        }
        stage = static_cast<eStages>(ToInt(stage) - 1);
        const Stage* previous = GetStage(stage);
        if (!previous) {
            return std::nullopt;
        }
        // A first level borrows from the stage before it by id. A finished stage reports its level
        // count, so with ten open levels 10 is capped to 9, and levels 0 to 8 supply the helpers.
        current = std::min(previous->Progress(), static_cast<int>(previous->levelDataForUI().size()) - 1);
    }
    const Stage* entry = GetStage(stage);
    return entry ? entry->GetHelper(current, index) : std::nullopt;
}

std::vector<LevelDictionary::StageIdentity> LevelDictionary::GetUnlockStage(eCreatureType creature) const {
    std::vector<StageIdentity> found;
    for (const Stage& stage : _stages) {
        for (int level = 0; level < stage.levelCount(); ++level) {
            // Searches the normal data and ignores availability, so a creature found only in a
            // hard variant is not reported. The break leaves one entry for a stage, its earliest
            // matching level.
            const LevelSpawnData* data = stage._levelData[level].GetLevelSpawnData(0);
            if (data && std::ranges::find(data->spawnData, creature, &LevelSpawnData::SpawnData::creature) !=
                            data->spawnData.end()) {
                found.push_back({stage.id(), level, stage.GetStageTitle(level)});
                break;
            }
        }
    }
    return found;
}

std::vector<LevelDictionary::StageIdentity> LevelDictionary::GetUnlockStage(eGadgetType gadget) const {
    const auto fixed = [&](eStages stage, int level) -> std::vector<StageIdentity> {
        const Stage* entry = GetStage(stage);
        return {{stage, level, entry ? entry->GetStageTitle(level) : std::string()}};
    };
    // Two gadgets are answered from constants without searching the spawn data. Their entry is
    // returned even when the stage is not found, with an empty title.
    if (gadget == eGadgetType::Excalibur) {
        return fixed(kExcaliburStage, kExcaliburLevel);
    }
    if (gadget == eGadgetType::Heavy) {
        return fixed(kHeavyStage, kHeavyLevel);
    }
    const auto carries = [gadget](const LevelSpawnData::SpawnData& entry) {
        return std::ranges::find(entry.gadgets(), gadget) != entry.gadgets().end();
    };
    std::vector<StageIdentity> found;
    for (const Stage& stage : _stages) {
        for (int level = 0; level < stage.levelCount(); ++level) {
            const LevelSpawnData* data = stage._levelData[level].GetLevelSpawnData(0);
            if (data && std::ranges::any_of(data->spawnData, carries)) {
                found.push_back({stage.id(), level, stage.GetStageTitle(level)});
                break;
            }
        }
    }
    return found;
}

}  // namespace zentrox
