/*
 * Turns a level's stored enemy list into the enemies that actually fight. Callers walk a running
 * index: GetNextSpawnType says how that spawn enters and GetNext hands out the enemy, passing
 * through GetData, which scales a copy by difficulty or by endless pass. MergeInfinit builds an
 * endless level from several ordinary ones. Each enemy resolves its figures from its own override
 * first and its parameter asset second, so scaling and softening write their results as overrides
 * and leave the shared asset untouched.
 */
#include "battle/levels/level_spawn_data.h"

#include <cmath>

#include "battle/campaign/campaign_manager.h"
#include "framework/localization/localization.h"

namespace zentrox {
namespace {

constexpr int kMaxGadgetsPerEnemy = 2;
constexpr int kMaxAiLevel = 5;
constexpr int kInfinitMaxAiLevel = 3;

/// What a level above normal adds to every enemy's thinking.
constexpr AI_FLAGS kHardFlags = AI_FLAGS::ScissorEnable | AI_FLAGS::ScissorContinuation | AI_FLAGS::PickingUpMyWeapon;
constexpr AI_FLAGS kVeryHardFlags = kHardFlags | AI_FLAGS::Guard | AI_FLAGS::Parry;

// Compound growth: a base of 1.2 gives 1.2 times the value at difficulty 1 and 1.44 times at 2.
float Grown(float value, float base, int difficulty) { return value * std::pow(base, static_cast<float>(difficulty)); }

}  // namespace

void LevelSpawnData::SpawnData::ListFields(FieldList& fields) {
    fields.Add("_creature", _creature);
    fields.Add("_gadgets", _gadgets);
    fields.Add("color", color);
    fields.Add("position", position);
    fields.Add("euler", euler);
    fields.Add("_scale", _scale);
    fields.Add("_uniqueName", _uniqueName);
    fields.Add("_spawnType", _spawnType);
    fields.Add("_param", _param);
    fields.Add("_unitParam", _unitParam);
    fields.Add("_disabled", _disabled);
    fields.Add("meteorIndex", meteorIndex);
    fields.Add("_forceMeteor", _forceMeteor);
    fields.Add("_hyperMultiply", _hyperMultiply);
    fields.Add("_skill", _skill);
    fields.Add("_struggleCount", _struggleCount);
    fields.Add("_tiredMultiplyOverride", _tiredMultiplyOverride);
    fields.Add("_additiveAIFlags", _additiveAIFlags);
    fields.Add("_bodyFlags", _bodyFlags);
}

std::string LevelSpawnData::SpawnData::GetUniqueName() const {
    return _uniqueName.empty() ? std::string() : Localization::Get(std::string_view(_uniqueName));
}

float LevelSpawnData::SpawnData::hyperMultiply() const { return std::max(1.0f, _hyperMultiply); }

eSkillFlags LevelSpawnData::SpawnData::skillFlags() const {
    return _skill == eSkills::None ? eSkillFlags::None : FlagOf(_skill);
}

UnitParam LevelSpawnData::SpawnData::unitParam() const {
    if (_unitParam) {
        return *_unitParam;
    }
    return _param ? _param->unitParam() : UnitParam{};
}

AI_FLAGS LevelSpawnData::SpawnData::aiFlags() const {
    return _param ? _param->aiFlags() | _additiveAIFlags : _additiveAIFlags;
}

// An override with level 0 counts as silent here, so giving an enemy new values does not by itself
// reset its thinking to 0.
int LevelSpawnData::SpawnData::aiLevel() const {
    if (_unitParam && _unitParam->aiLevel != 0) {
        return _unitParam->aiLevel;
    }
    return _param ? _param->aiLevel() : 0;
}

int LevelSpawnData::SpawnData::struggleCount() const {
    if (_struggleCount > 0) {
        return _struggleCount;
    }
    return _param ? _param->struggleCount() : 0;
}

// Once an override exists the asset's souls are no longer read; an override without souls is
// priced from its own values and the resolved computer level.
int LevelSpawnData::SpawnData::souls() const {
    if (!_unitParam) {
        return _param ? _param->souls() : 0;
    }
    return _unitParam->souls > 0 ? _unitParam->souls : _unitParam->calcedSouls(aiLevel());
}

void LevelSpawnData::ListFields(FieldList& fields) {
    fields.Add("_flags", _flags);
    fields.Add("_unlockFeatures", _unlockFeatures);
    fields.Add("_unlockGadgets", _unlockGadgets);
    fields.Add("_sceneName", _sceneName);
    fields.Add("_tips", _tips);
    fields.Add("_startPosition", _startPosition);
    fields.Add("_startRotation", _startRotation);
    fields.Add("spawnData", spawnData);
}

void LevelSpawnData::OnLoad() {
    for (const SpawnData& enemy : spawnData) {
        if (std::ssize(enemy.gadgets()) > kMaxGadgetsPerEnemy) {
            throw DataError("an enemy has two claws, and so at most two gadgets");
        }
    }
}

LevelSpawnData::SPAWN_TYPE LevelSpawnData::GetNextSpawnType(int index) const {
    const int count = static_cast<int>(spawnData.size());
    if (count == 0 || index < 0) {
        return SPAWN_TYPE::NONE;
    }
    // With three enemies, index 4 is pass 1, entry 1, and enters as that entry says; index 3 opens
    // the pass and so waits for a cleared field.
    const int pass = index / count;
    if (pass > 0) {
        if (!IsInfinit()) {
            return SPAWN_TYPE::NONE;
        }
        if (index % count == 0) {
            return SPAWN_TYPE::DESTORYED;
        }
    }
    const SpawnData& entry = spawnData[index % count];
    return entry.isDisabled() ? SPAWN_TYPE::SKIP : entry.spawnType();
}

std::optional<LevelSpawnData::SpawnData> LevelSpawnData::GetNext(int index, bool& loophead) const {
    const int count = static_cast<int>(spawnData.size());
    if (count == 0 || index < 0) {
        return std::nullopt;
    }
    if (index < count) {
        return GetData(index, CampaignManager::difficulty());
    }
    if (!IsInfinit()) {
        return std::nullopt;
    }
    if (index % count == 0) {
        loophead = true;
    }
    // The pass number replaces the campaign's difficulty: with three enemies, index 7 is entry 1
    // at difficulty 2.
    return GetData(index, index / count);
}

LevelSpawnData::SpawnData LevelSpawnData::GetData(int index, int difficulty) const {
    const SpawnData& entry = spawnData.at(index % spawnData.size());
    if (difficulty <= 0) {
        return entry;
    }
    const int d = difficulty;
    SpawnData scaled = entry;
    // Resolved into a full set of values, because the override set at the end replaces the asset's
    // values as a whole.
    UnitParam param = entry.unitParam();

    param._strengce = Grown(param._strengce, 1.2f, d);
    // The first step adds a flat half to a weak resistance, capped at 1: 0.4 becomes 0.9, and 0.7
    // becomes 1. From the second step the value is lifted to at least 1 before it grows, so 0.4 at
    // difficulty 2 gives 1.21, or 1.69 on a boss level.
    if (d == 1 && param._resistance < 1) {
        param._resistance = std::min(param._resistance + 0.5f, 1.0f);
    } else {
        param._resistance = Grown(std::max(param._resistance, 1.0f), IsBoss() ? 1.3f : 1.1f, d);
    }

    // Uses the resistance already scaled above, so this must follow it. An enemy new to struggling
    // gets its count, at least 1, plus d - 1: from 0 that is 1 at difficulty 1 and 3 at difficulty
    // 3. One that already struggles gains d, but a count of 0 stays 0.
    if (param._resistance >= 1 || IsBoss()) {
        if (!HasFlag(scaled.aiFlags(), AI_FLAGS::StruggleWhieDown)) {
            scaled.SetAdditiveAIFlags(scaled.additiveAIFlags() | AI_FLAGS::StruggleWhieDown);
            scaled.SetStruggleCount(std::max(scaled.struggleCount(), 1) + d - 1);
        } else if (scaled.struggleCount() > 0) {
            scaled.SetStruggleCount(scaled.struggleCount() + d);
        }
    }

    if (!HasFlag(scaled.bodyFlags(), CreatureBody::BodyFlags::MechaMode)) {
        param._agility = Grown(param._agility, 1.2f, d);
    }
    param._endurance = Grown(param._endurance, 1.2f, d);
    param._dexterity += 0.3f * static_cast<float>(d);

    // Reads the stored entry, not the copy: 10 souls become 30 at difficulty 2. The computer level
    // gains 1, 3 and 5 at difficulties 1, 2 and 3, up to the cap. The souls are then raised to
    // what the new values and level are worth, so this comes after the other growth.
    param.souls = static_cast<int>(std::ceil(static_cast<float>(d + 1) * static_cast<float>(entry.souls())));
    param.aiLevel = std::min(kMaxAiLevel, d + entry.aiLevel() + std::max(0, d - 1));
    param.souls = std::max(param.calcedSouls(param.aiLevel), param.souls);

    AI_FLAGS flags = scaled.additiveAIFlags();
    if (d == 1) {
        flags |= kHardFlags;
    } else {
        flags |= kVeryHardFlags;
        if (!HasFlag(flags, AI_FLAGS::NoPickup)) {
            flags |= AI_FLAGS::PickingUp;
        }
        if (d >= 3) {
            flags = (flags & ~AI_FLAGS::StayHyper) | AI_FLAGS::JumpMoving;
        }
    }
    scaled.SetAdditiveAIFlags(flags);
    scaled.SetUnitParam(param);
    return scaled;
}

// Null contributions are skipped without using up the place of the first level. The scene comes
// from the first level present, while the start position and rotation come from `first`.
AssetRef<LevelSpawnData> LevelSpawnData::MergeInfinit(const std::vector<const LevelSpawnData*>& contributions,
                                                      const LevelSpawnData& first) {
    auto merged = std::make_shared<LevelSpawnData>();
    merged->_flags = eFlags::Infinit;
    merged->_startPosition = first._startPosition;
    merged->_startRotation = first._startRotation;
    bool firstLevel = true;
    for (const LevelSpawnData* level : contributions) {
        if (!level) {
            continue;
        }
        if (firstLevel) {
            merged->_sceneName = level->_sceneName;
        }
        bool firstEntry = true;
        for (const SpawnData& entry : level->spawnData) {
            SpawnData softened = entry;
            UnitParam param = entry.unitParam();
            param._resistance *= 0.5f;
            param.aiLevel = std::min(entry.aiLevel(), kInfinitMaxAiLevel);
            softened.SetUnitParam(param);
            // Only an immediate entry is changed, since it would otherwise join the group before
            // it; other spawn types keep their own rule.
            if (firstEntry && !firstLevel && softened.spawnType() == SPAWN_TYPE::IMMIDIATE) {
                softened.SetSpawnType(SPAWN_TYPE::DESTORYED);
            }
            // Clearing the additive flag cannot remove one set on the asset, because aiFlags()
            // joins both. Such an enemy gets a count of 1 instead, which takes precedence over the
            // asset's count.
            softened.SetAdditiveAIFlags(softened.additiveAIFlags() & ~AI_FLAGS::StruggleWhieDown);
            if (entry.param() && HasFlag(entry.param()->aiFlags(), AI_FLAGS::StruggleWhieDown)) {
                softened.SetStruggleCount(1);
            }
            // A positive index becomes 0; a negative one is kept.
            softened.meteorIndex = std::min(0, softened.meteorIndex);
            softened.SetSkill(eSkills::None);
            merged->spawnData.push_back(std::move(softened));
            firstEntry = false;
        }
        firstLevel = false;
    }
    return merged;
}

}  // namespace zentrox
