#pragma once

#include "framework/localization/text_localizer.h"
#include "framework/save/savedata.h"
#include "framework/save/system_savedata.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"
#include "gadgets/skills/skill_type.h"

namespace zentrox {

FLAGS_ENUM(SavedataFlags, int, None = 0, equipmentEdited = 1);

/// Owns the working save of the selected slot. Changes stay in memory until somebody calls `Save`.
class SaveDataManager : public SingletonBehaviourDontDestroy<SaveDataManager> {
public:
    static constexpr std::string_view savedataName = "savedata";
    static constexpr int kMaxPartySize = 3;

    /// The slot that was used last has been loaded.
    bool isReady() const { return _isReady; }
    Savedata& currentSavedata() { return _tempSaveData; }
    SystemSavedata& systemData() { return _systemData; }

    /// Writes the slot's file in the background, and the global table at once.
    void Save();
    /// Takes the working save from the slot's table. A slot without one, or with a damaged one, starts afresh.
    void Load();
    /// Starts a new playthrough, and empties the slot's table.
    void SetDefault();
    /// Shows the saving sign for a second.
    void ShowSaving() { StartRoutine(FlashSavingIcon()); }

    int souls() const { return _tempSaveData._souls; }
    /// A negative amount counts without its sign.
    void SetSouls(int souls);

    void SetFlags(SavedataFlags flags);
    bool HasFlags(SavedataFlags flags) const { return (_flags & flags) == flags; }

    eUnlockFeatures unlockFeatures() const { return _tempSaveData._unlockFeatures; }
    /// Features that have been earned, and wait for the home menu to announce them.
    eUnlockFeatures unlockBuffer() const { return _unlockBuffer; }
    void SetUnlockBuffer(eUnlockFeatures features) { _unlockBuffer = features; }
    void OnClearLevel(const LevelSpawnData& level);

    /// The skills whose features are unlocked.
    eSkillFlags unlockSkills() const;
    /// The skills that the player has switched on for a party member. The third member shares the second's.
    eSkillFlags GetSkillEnabledMask(int member) const { return skillsEnabledMasks.at(MaskIndex(member)); }
    void SetSkillEnabled(int member, eSkillFlags skills) { skillsEnabledMasks.at(MaskIndex(member)) |= skills; }
    void SetSkillDisabled(int member, eSkillFlags skills) { skillsEnabledMasks.at(MaskIndex(member)) &= ~skills; }
    /// The skills that a party member takes into battle. `hyperFirst` lends hyper mode before it is unlocked.
    static eSkillFlags CalcSkillFlags(int member, bool hyperFirst);

    /// 0 for nobody.
    int GetCampaignSelectedUnitId(int member) const;
    void SetCampaignSelectedUnit(int member, int unitId);
    UnitParamForSave* GetCampaignSelectedUnit(int member) {
        return _tempSaveData.GetUnit(GetCampaignSelectedUnitId(member));
    }
    /// The members up to the first place that has no unit.
    int numCampainUnitCount();
    /// Fills the campaign's player slot `target` from a party member. False when that member has no unit.
    bool ReloadPlayerInfo(int party, int target);

    Event<int, int> onChangeSouls;  ///< with the old and the new amount, before the change

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override;
    void OnStart() override;
    void OnApplicationQuit() override;
    void OnFrame() override;

private:
    static int MaskIndex(int member) { return std::min(member, 1); }

    bool ReadSavedata();
    /// The sign stays while any write that raised it has not lowered it again.
    void CountSavingIcon(int change);
    Routine FlashSavingIcon();

    Ref<SceneObject> savingIcon;
    /// Stays while the game cannot save, and says why.
    Ref<TextLocalizerString> cannotSaveSign;

    Savedata _tempSaveData;
    SystemSavedata _systemData;
    SavedataFlags _flags{};
    eUnlockFeatures _unlockBuffer{};
    std::array<eSkillFlags, 2> skillsEnabledMasks{};
    int _savingCount = 0;
    bool _isReady = false;
};

}  // namespace zentrox
