/*
 * Moves the working save between memory and the preference tables. At start the shared table and
 * the system data come first, then a default save, and then the slot's own entries over it. During
 * play the setters change members or table entries, and `Save` gathers them, fills the slot's
 * table and starts its write in the background. The unlocked features, the masks of enabled skills
 * and the chosen units together decide what a party member brings into battle.
 */
#include "framework/save/save_data_manager.h"

#include "battle/levels/level_spawn_data.h"
#include "battle/quality/renderpipelines.h"
#include "engine/platform/application.h"
#include "framework/debug/auto_play.h"
#include "framework/match/player_infos.h"
#include "framework/prefs/player_prefs.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/settings/configure.h"
#include "framework/settings/dip_switch.h"
#include "online/account/accounts.h"

namespace zentrox {
namespace {

constexpr float kSavingIconSeconds = 1;

constexpr std::string_view kUnlockBufferKey = "unlockBuffer";
constexpr std::string_view kFlagsKey = "savedataFlags";

std::string SkillMaskKey(size_t member) { return Format("skillsEnabledMask{0}", member); }
std::string SelectedUnitKey(int member) { return Format("selectedUnit{0}", member); }

// Pairs a feature that play unlocks with the skill it grants. A feature without a row here grants
// no skill.
constexpr std::pair<eUnlockFeatures, eSkillFlags> kSkillOfFeature[] = {
    {eUnlockFeatures::Hyper, eSkillFlags::HYPER},        {eUnlockFeatures::Genkidama, eSkillFlags::DAMA},
    {eUnlockFeatures::Vorsuhameha, eSkillFlags::HAMEHA}, {eUnlockFeatures::Impact, eSkillFlags::ENCHANT},
    {eUnlockFeatures::Copter, eSkillFlags::COPTER},      {eUnlockFeatures::Kaioh, eSkillFlags::KAIOH},
};

}  // namespace

REGISTER_COMPONENT(SaveDataManager);

void SaveDataManager::ListFields(FieldList& fields) {
    fields.Add("savingIcon", savingIcon);
    fields.Add("cannotSaveSign", cannotSaveSign);
}

void SaveDataManager::Initialize() {
    // A change of 0 brings the icon in line with the count, which starts at 0, and so hides it.
    CountSavingIcon(0);
    PlayerInfos::ClearPlayerInfo();
}

void SaveDataManager::OnStart() {
    PlayerPrefsWrapper::Load();
    PlayerInfos::Load();
    _systemData = SystemSavedata::Load().value_or(SystemSavedata{});
    Log::Info("SystemSavedata Loaded");

    // The default comes before the reload, because `SetDefault` also clears the slot's table and
    // would wipe entries that had just been read.
    SetDefault();
    PlayerPrefs::Reload();
    Load();
    Renderpipelines::Instance()->Apply(Configure::urpQuality());
    _isReady = true;
}

void SaveDataManager::OnApplicationQuit() {
    SingletonBehaviourDontDestroy::OnApplicationQuit();
    PlayerPrefs::FinishWrites();
    AutoPlay::Close();
}

void SaveDataManager::OnFrame() {
    const bool isShared = !Application::ownsDataFolder();
    const bool cannotSave = isShared || PlayerPrefs::lastWriteFailed() || PlayerPrefsWrapper::lastWriteFailed();
    // The sign is touched only when its state has to change, although the conditions are checked
    // every frame. If the data folder belongs to another instance, that reason is shown ahead of a
    // failed write.
    if (cannotSaveSign && cannotSaveSign->object().activeSelf() != cannotSave) {
        cannotSaveSign->SetKey(isShared ? "UI_SAVES_IN_USE" : "UI_CANNOT_SAVE");
        cannotSaveSign->object().SetActive(cannotSave);
    }
}

void SaveDataManager::SetDefault() {
    _tempSaveData.Copy(Savedata::DefaultSavedata());
    _systemData.UpdateSavedate(_tempSaveData);
    _flags = {};
    _tempSaveData.CalcUnlockFlag();
    PlayerPrefs::Clear();
}

void SaveDataManager::Load() {
    // After a failed read `SetDefault` has emptied the slot's table, so the reads below fall back
    // to an empty unlock buffer, all skills enabled and no flags.
    if (!ReadSavedata()) {
        SetDefault();
    }
    _tempSaveData.AfterLoad(true);
    _systemData.UpdateSavedate(_tempSaveData);

    _unlockBuffer = static_cast<eUnlockFeatures>(PlayerPrefs::GetInt(kUnlockBufferKey));
    for (size_t member = 0; member < skillsEnabledMasks.size(); ++member) {
        skillsEnabledMasks[member] =
            static_cast<eSkillFlags>(PlayerPrefs::GetInt(SkillMaskKey(member), ToInt(eSkillFlags::All)));
    }
    _flags = static_cast<SavedataFlags>(PlayerPrefs::GetInt(kFlagsKey));
    PlayerPrefsWrapper::Save();
}

// Tells a new slot from a damaged one. With no save text, an empty table counts as new and is not
// reported, while one with other entries is. In both cases the result is false and the caller
// starts afresh.
bool SaveDataManager::ReadSavedata() {
    const std::string text = PlayerPrefs::GetString(savedataName);
    if (text.empty()) {
        // Every save of a slot holds its save; a file with other entries alone is not one that was written.
        if (!PlayerPrefs::IsEmpty()) {
            PlayerPrefs::ReportDamage(savedataName, "the slot holds no save");
        }
        return false;
    }
    try {
        // `FromJson` builds and checks a separate save, so if it throws, the working save has not
        // been half overwritten.
        _tempSaveData = Savedata::FromJson(text);
        return true;
    } catch (const DataError& error) {
        PlayerPrefs::ReportDamage(savedataName, error.what());
        return false;
    }
}

void SaveDataManager::Save() {
    // The unlocks are brought up to date first, because both the system data and the text written
    // below are made from this save.
    _tempSaveData.CalcUnlockFlag();
    if (_systemData.UpdateSavedate(_tempSaveData)) {
        _systemData.Save();
    }
    if (Accounts::isExists()) {
        Accounts::StoreSystemData();
    }

    // The entries must be in the table before the flush starts. `kFlagsKey` is not among them,
    // since `SetFlags` puts it there itself.
    PlayerPrefs::SetString(savedataName, ToJson(_tempSaveData));
    PlayerPrefs::SetInt(kUnlockBufferKey, ToInt(_unlockBuffer));
    for (size_t member = 0; member < skillsEnabledMasks.size(); ++member) {
        PlayerPrefs::SetInt(SkillMaskKey(member), ToInt(skillsEnabledMasks[member]));
    }
    StartRoutine(
        PlayerPrefs::FlushASync([this] { CountSavingIcon(+1); }, [this] { CountSavingIcon(-1); }, kSavingIconSeconds));

    PlayerInfos::Save();
    PlayerPrefsWrapper::Save();
}

void SaveDataManager::CountSavingIcon(int change) {
    // Counting lets writes overlap: with two under way the count goes 1, 2, 1, 0, and the icon
    // goes out with the last. The count is kept even without an icon, so that the ups and downs
    // still match.
    _savingCount += change;
    if (savingIcon) {
        savingIcon->SetActive(_savingCount > 0);
    }
}

Routine SaveDataManager::FlashSavingIcon() {
    CountSavingIcon(+1);
    co_await RealSeconds(kSavingIconSeconds);
    CountSavingIcon(-1);
}

void SaveDataManager::SetSouls(int souls) {
    // The lowest int has no positive counterpart, so it is raised by one before `std::abs`. An
    // amount of -500 becomes 500, and anything above `kMostSouls` is cut to it, which keeps the
    // save within what `Validate` accepts.
    souls = std::min(std::abs(std::max(souls, -std::numeric_limits<int>::max())), Savedata::kMostSouls);
    if (DipSwitch::Get(eDipSwitch::AutoInput)) {
        AutoPlay::RecordLog(Format("money{0}->{1}", _tempSaveData._souls, souls));
    }
    onChangeSouls.Raise(_tempSaveData._souls, souls);
    _tempSaveData._souls = souls;
}

void SaveDataManager::SetFlags(SavedataFlags flags) {
    // Flags are added to those already set; passing `None` clears nothing.
    _flags |= flags;
    PlayerPrefs::SetInt(kFlagsKey, ToInt(_flags));
}

void SaveDataManager::OnClearLevel(const LevelSpawnData& level) {
    _unlockBuffer |= level.unlockFeatures();
    _tempSaveData.CalcUnlockFlag(level);
}

eSkillFlags SaveDataManager::unlockSkills() const {
    eSkillFlags skills{};
    for (const auto& [feature, skill] : kSkillOfFeature) {
        SetFlag(skills, skill, _tempSaveData.HasFeatureUnlocked(feature));
    }
    return skills;
}

eSkillFlags SaveDataManager::CalcSkillFlags(int member, bool hyperFirst) {
    const eSkillFlags lent = hyperFirst ? eSkillFlags::HYPER : eSkillFlags::None;
    // Hyper is lent before the mask is applied, so a member who has it switched off still goes
    // without.
    const eSkillFlags skills = (Instance()->unlockSkills() | lent) & Instance()->GetSkillEnabledMask(member);
    // The other skills depend on hyper. With only the copter unlocked the answer is `None`, but
    // with hyper lent and both enabled it is hyper and copter.
    return HasFlag(skills, eSkillFlags::HYPER) ? skills : eSkillFlags::None;
}

int SaveDataManager::GetCampaignSelectedUnitId(int member) const {
    // Until a choice is stored, the first member is unit 1 and the others are nobody. A member
    // past the party size reads as nobody.
    return member < kMaxPartySize ? PlayerPrefs::GetInt(SelectedUnitKey(member), member == 0 ? 1 : 0) : 0;
}

void SaveDataManager::SetCampaignSelectedUnit(int member, int unitId) {
    if (member < kMaxPartySize) {
        PlayerPrefs::SetInt(SelectedUnitKey(member), unitId);
    }
}

int SaveDataManager::numCampainUnitCount() {
    int count = 0;
    // Counting stops at the first gap: units in places 0 and 2 give 1.
    while (count < kMaxPartySize && GetCampaignSelectedUnit(count)) {
        ++count;
    }
    return count;
}

bool SaveDataManager::ReloadPlayerInfo(int party, int target) {
    if (GetCampaignSelectedUnitId(party) <= 0) {
        return false;
    }
    PlayerInfo& slot = PlayerInfos::SetPlayerInfo(target, eGameMode::Campaign);
    const UnitParamForSave* unit = GetCampaignSelectedUnit(party);
    // An id above 0 may still name a unit that the save does not have, so the lookup is tested as
    // well.
    if (!unit) {
        return false;
    }
    slot.Set(unit);
    slot.SetSkillFlags(CalcSkillFlags(target, false));
    return true;
}

}  // namespace zentrox
