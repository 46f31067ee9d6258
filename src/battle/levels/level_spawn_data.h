#pragma once

#include <optional>
#include <string>
#include <vector>

#include "creatures/body/creature_body.h"
#include "creatures/creature_type.h"
#include "creatures/tuning/unit_param.h"
#include "creatures/tuning/unit_param_obj.h"
#include "engine/assets/asset.h"
#include "engine/core/math/quaternion.h"
#include "framework/save/unlock_features.h"
#include "gadgets/gadget_type.h"
#include "gadgets/skills/skill_type.h"
#include "input/ai/ai_flags.h"

namespace zentrox {

/// One campaign level at one difficulty: the scene to load, where the player starts, what clearing it unlocks, and the
/// enemies in the order in which they come. The stored data never changes at run time: scaling works on copies.
///
/// Loading refuses an enemy with more than two gadgets. The catalogue refuses a fight without enemies; a lesson's level
/// has none, since its scene brings the creatures it teaches with.
class LevelSpawnData : public DataAsset {
public:
    MEMBER_FLAGS_ENUM(eFlags, int, None = 0, Infinit = 1, Boss = 2, ForceSolo = 4);
    /// How an enemy enters. `NONE` ends the level's waves.
    MEMBER_ENUM(SPAWN_TYPE, int, IMMIDIATE = 0, DESTORYED = 1, NONE = 2, SKIP = 3);

    /// One enemy.
    class SpawnData {
    public:
        /// `Cast`: enemies of the opening wave stand in place and later ones come by meteor, their point first dropped
        /// onto the ground. `ForceMeteor`: always by meteor. `Drop`: at the stored height, without looking for ground.
        MEMBER_ENUM(SpawnMethod, int, Cast = 0, ForceMeteor = 1, Drop = 2);

        void ListFields(FieldList& fields);

        eCreatureType creature() const { return _creature; }
        /// The left hand's first, then the right hand's.
        const std::vector<eGadgetType>& gadgets() const { return _gadgets; }
        int colorIndex() const { return color; }
        Quaternion rotation() const { return Quaternion::Euler(euler); }
        void SetRotation(Quaternion value) { euler = value.eulerAngles(); }
        float scale() const { return _scale; }
        /// The proper name in the current language; empty when the enemy has none.
        std::string GetUniqueName() const;
        const std::string& GetUniqueNameKey() const { return _uniqueName; }
        SPAWN_TYPE spawnType() const { return _spawnType; }
        void SetSpawnType(SPAWN_TYPE type) { _spawnType = type; }
        const AssetRef<UnitParamObj>& param() const { return _param; }
        /// The override that a level or the difficulty scaling gave, if any.
        const std::optional<UnitParam>& unitParamOverride() const { return _unitParam; }
        void SetUnitParam(UnitParam value) { _unitParam = value; }
        bool isDisabled() const { return _disabled; }
        SpawnMethod spawnMethod() const { return _forceMeteor; }
        /// At least 1.
        float hyperMultiply() const;
        eSkills skill() const { return _skill; }
        void SetSkill(eSkills skill) { _skill = skill; }
        /// The skill set that the enemy takes into battle: none, or its one skill.
        eSkillFlags skillFlags() const;
        float tiredMultiplyOverride() const { return _tiredMultiplyOverride; }
        AI_FLAGS additiveAIFlags() const { return _additiveAIFlags; }
        void SetAdditiveAIFlags(AI_FLAGS flags) { _additiveAIFlags = flags; }
        void SetStruggleCount(int count) { _struggleCount = count; }
        CreatureBody::BodyFlags bodyFlags() const { return _bodyFlags; }

        /// The override when there is one, else the parameter asset's; untrained values without either.
        UnitParam unitParam() const;
        /// The asset's flags with the additive ones; the additive ones alone without an asset.
        AI_FLAGS aiFlags() const;
        /// The override's level when it has one that is not 0, else the asset's; 0 without an asset.
        int aiLevel() const;
        /// For how many downs the computer keeps struggling: this entry's count when above 0, else the asset's.
        int struggleCount() const;
        /// What beating the enemy earns: the asset's figure, or the override's (computed from its values when it
        /// gives none).
        int souls() const;

        Vector3 position;
        Vector3 euler;  ///< degrees
        int color = 0;
        int meteorIndex = 0;  ///< which of the spawner's meteors brings it; an index that has none takes the first

    private:
        eCreatureType _creature = eCreatureType::Zwi;
        std::vector<eGadgetType> _gadgets;
        float _scale = 1;
        std::string _uniqueName;
        SPAWN_TYPE _spawnType = SPAWN_TYPE::IMMIDIATE;
        AssetRef<UnitParamObj> _param;
        std::optional<UnitParam> _unitParam;
        bool _disabled = false;
        SpawnMethod _forceMeteor = SpawnMethod::Cast;
        float _hyperMultiply = 1;
        eSkills _skill = eSkills::None;
        int _struggleCount = 0;
        float _tiredMultiplyOverride = 0;  ///< given to the creature as it stands, also when it is 0
        AI_FLAGS _additiveAIFlags{};
        CreatureBody::BodyFlags _bodyFlags{};
    };

    const std::string& sceneName() const { return _sceneName; }
    /// The tips page shown while the level loads from the home menu; -1 for none.
    int tips() const { return _tips; }
    Vector3 startPosition() const { return _startPosition; }
    Quaternion startRotation() const { return Quaternion::Euler(_startRotation); }
    void SetStartRotation(Quaternion value) { _startRotation = value.eulerAngles(); }
    eFlags flags() const { return _flags; }
    eUnlockFeatures unlockFeatures() const { return _unlockFeatures; }
    /// Besides those that the enemies carry.
    const std::vector<eGadgetType>& unlockGadgets() const { return _unlockGadgets; }

    bool IsBoss() const { return HasFlag(_flags, eFlags::Boss); }
    /// The endless level: its enemies come again and again, stronger each pass.
    bool IsInfinit() const { return HasFlag(_flags, eFlags::Infinit); }
    /// No helper is offered after a loss.
    bool IsForceSolo() const { return HasFlag(_flags, eFlags::ForceSolo); }
    bool IsSelectable() const { return true; }

    /// How the index-th spawn enters. Past the list: `NONE`, except on the endless level, where the first enemy of
    /// each further pass waits for the field to be cleared (`DESTORYED`). A disabled enemy is `SKIP`.
    SPAWN_TYPE GetNextSpawnType(int index) const;
    /// The index-th spawn at the campaign's difficulty; empty past the list of a level that is not endless. On the
    /// endless level a further pass is scaled by its number alone, and `loophead` is set at the first enemy of each
    /// (the caller sets it false first).
    std::optional<SpawnData> GetNext(int index, bool& loophead) const;
    /// Entry index (modulo the count) scaled to `difficulty`: stronger, tougher, faster, smarter and worth more at each
    /// step, more so in resistance on a boss level. The stored entry as it stands for a difficulty of 0 or less.
    SpawnData GetData(int index, int difficulty) const;

    /// The endless level of a stage made of what each of its levels contributes, in order: each group after the first
    /// waits for the previous one to be beaten, and every enemy is softened (half resistance, a computer level of at
    /// most 3, no struggling beyond one down, no skill, the default meteor). It starts where `first` starts.
    static AssetRef<LevelSpawnData> MergeInfinit(const std::vector<const LevelSpawnData*>& contributions,
                                                 const LevelSpawnData& first);

    std::vector<SpawnData> spawnData;

protected:
    void ListFields(FieldList& fields) override;
    void OnLoad() override;

private:
    eFlags _flags{};
    eUnlockFeatures _unlockFeatures{};
    std::vector<eGadgetType> _unlockGadgets;
    std::string _sceneName = "stage_city";
    int _tips = -1;
    Vector3 _startPosition;
    Vector3 _startRotation;  ///< degrees
};

}  // namespace zentrox
