#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/campaign/stage_type.h"
#include "battle/levels/level_spawn_data.h"
#include "creatures/tuning/unit_param_obj.h"
#include "engine/assets/bundles.h"
#include "framework/settings/available_type.h"
#include "framework/singletons/singleton_scriptable_object_ab.h"

namespace zentrox {

class Texture;

/// The marks that a level has earned. `Noob`: cleared, but only with a helper beside the player.
FLAGS_ENUM(eClearState, int, None = 0, Noob = 1, Cleared = 4, Hard = 8, VeryHard = 16);

/// The catalogue of the campaign: its stages in `eStages` order, each with its levels, and the computer's opponents in
/// versus. It answers what the level selection, the results, the shop and the level spawner ask of the campaign.
///
/// Progress and clear marks live in the selected save slot's table, under keys made of each stage's name key, so a
/// change of slot changes every answer at once. Every query takes any stage id: one outside the catalogue (negative, or
/// at or past `stageCount`) answers none, 0 or false.
class LevelDictionary : public SingletonScriptableObjectAB<LevelDictionary> {
public:
    /// Where something can be won: a stage, a level of it and that level's title.
    struct StageIdentity {
        eStages _stage = eStages::Invarid;
        int _level = 0;
        std::string _name;
    };

    /// One stage of the campaign.
    class Stage {
    public:
        /// One level, at its difficulties.
        class LevelData {
        public:
            void ListFields(FieldList& fields);

            /// The normal data for `diffic` <= 0; else the variant for that difficulty (the last one past their
            /// count), or the normal data where the variant is missing.
            const LevelSpawnData* GetLevelSpawnData(int diffic) const;
            /// What this level gives to the stage's endless level.
            const LevelSpawnData* levelSpawnDataInfinit() const;
            /// Needs the features and the earlier clear that the level asks for, and an available type.
            bool iaAvailable() const;
            const std::string& sceneName() const;
            /// The bit under which the level's marks are kept: its own id, or `index` when it has none.
            int GetSaveId(int index) const { return customSaveId < 0 ? index : customSaveId; }

            int customSaveId = -1;

        private:
            friend class LevelDictionary;

            AssetRef<LevelSpawnData> _levelSpawnData;
            AssetRef<LevelSpawnData> _levelSpawnDataInfinit;
            std::vector<AssetRef<LevelSpawnData>> _levelSpawnDataHards;
            eAvailableType _availableType = eAvailableType::All;
            eUnlockFeatures _needFeature{};
            int _needCleared = 0;  ///< stage id * 10 + level index of a level that must carry a mark; 0 for none
        };

        void ListFields(FieldList& fields);

        eStages id() const { return _id; }
        /// Also the base of every preference key of the stage.
        const std::string& stageNameKey() const { return _stagename; }
        /// The level selection offers no endless level here.
        bool disableInfinit() const { return _disableInfinit; }
        /// Listed on the level selection: an available type, and at least one available level.
        bool isListed() const;

        /// The levels from the first up to the first that is not available.
        std::span<const LevelData> levelDataForUI() const;
        int levelCount() const { return static_cast<int>(_levelData.size()); }
        int defaultProgress() const { return _dafaultProgress; }
        /// Null for a negative level; the endless level at or past the count.
        const LevelSpawnData* GetLevelSpawnData(int level, int diffic) const;
        /// Built from the levels on the first request when the catalogue gives none, and kept.
        const LevelSpawnData* levelSpawnDataInfinit() const;

        /// False outside 0 .. count - 1.
        bool IsAvailable(int level) const;
        /// A level past the last reads the last level's marks.
        eClearState GetCleared(int level) const;
        /// Marks the level as cleared at that difficulty, with or without a helper. The caller then raises the
        /// progress and saves.
        void SetCleared(int level, int difficulty, bool withHelper) const;

        /// The highest level index the player may start: the stored progress, raised past any later cleared level
        /// (to the count when the last is cleared), stepped down to an available level, and at least the default.
        /// -1 when the first level is unavailable.
        int Progress() const;
        /// Stores `value` when it is higher than what is stored, and saves the slot.
        void SetProgress(int value) const;
        /// The stored progress as it stands; 0 when none is stored.
        int ProgressCleared() const;

        std::string GetHardPrefs(int diffic) const;
        std::string GetVeryHardPrefs(int saveId) const;
        /// 0 when none is stored.
        int GetVeryHardLevel(int saveId) const;
        int GetVeryHardLevelMaped(int level) const;

        /// In the current language; the prologue's name for the beach while the prologue is pending.
        std::string StageName() const;
        /// "name : number", or "name : X" for the endless level; the prologue's name for the beach's first level.
        std::string GetStageTitle(int level) const;
        std::string GetDesc(int level) const;
        /// The label of result titles: the stage's number, "EX" for the extra stage, the prologue's name for it.
        std::string GetStageIdStr() const;

        /// The beach is the prologue until the market's last level carries any mark.
        static bool hasPrologue();

        /// Entry `index` of the enemies of the levels before `current`, counted in order and round again; empty when
        /// they have none.
        std::optional<LevelSpawnData::SpawnData> GetHelper(int current, int index) const;

        /// The stage's picture, which bears the name of its bundle.
        AssetLoad<AssetRef<Texture>> LoadBackGround() const;
        void UnloadBackground() const { Bundles::UnloadAssetBundle(_ss_path); }

    private:
        friend class LevelDictionary;

        int ReadMask(const std::string& key) const;

        eStages _id = eStages::Invarid;
        std::string _stagename;
        bool _disableInfinit = false;
        std::vector<LevelData> _levelData;
        mutable AssetRef<LevelSpawnData> _levelSpawnDataInfinit;
        std::string _ss_path;
        int _dafaultProgress = 0;
        eAvailableType _available = eAvailableType::All;
    };

    /// From the weakest opponent to the strongest. Human players get the first one's growth values.
    const std::vector<AssetRef<UnitParamObj>>& versusParams() const { return _versusParams; }

    /// Null outside the catalogue.
    const Stage* GetStage(eStages id) const;
    int stageCount() const { return static_cast<int>(_stages.size()); }

    /// While the prologue is pending the beach is shown second, after the ring; otherwise in id order.
    const Stage* GetStageUIorder(int position) const { return GetStage(UIorderToStageId(position)); }
    static eStages UIorderToStageId(int position);
    static int StageIdToUIorder(eStages id);
    /// The stage shown after `id`; it may lie past the last stage, which callers treat as unavailable.
    static eStages NextStage(eStages id);

    /// At the campaign's difficulty.
    const LevelSpawnData* GetLevelSpawnData(eStages stage, int level) const;
    int GetProgress(eStages stage) const;
    bool IsAvailable(eStages stage, int level) const;
    eClearState GetCleared(eStages stage, int level) const;
    int GetVeryHardLevel(eStages stage, int level) const;
    int GetCount(eStages stage) const;

    /// Starts a campaign level: sets it in the campaign manager, refills the player's slot from the save, and changes
    /// to its scene behind a fade with that tips page.
    void LoadLevel(eStages stage, int level, int tips) const;
    /// The level to preselect: in display order, the first stage that is open and not yet finished. Leaves both as they
    /// are when there is none.
    void GetLastLevel(eStages& stage, int& level) const;
    /// The ally offered after a lost level: one of the enemies beaten before `current`; for a stage's first level, of
    /// the previous stage (none for the ring and the city).
    std::optional<LevelSpawnData::SpawnData> GetHelper(eStages stage, int current, int index) const;

    /// Where a creature is an enemy: at most one level of each stage, the first.
    std::vector<StageIdentity> GetUnlockStage(eCreatureType creature) const;
    /// Where an enemy carries the gadget; the two great weapons each have their own fixed level.
    std::vector<StageIdentity> GetUnlockStage(eGadgetType gadget) const;

    static inline bool isExhibition = false;

protected:
    void ListFields(FieldList& fields) override;
    void OnLoad() override;

private:
    std::vector<Stage> _stages;
    std::vector<AssetRef<UnitParamObj>> _versusParams;
};

}  // namespace zentrox
