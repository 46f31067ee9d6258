/*
 * Keeps the device-wide unlock record as JSON under one key; a load gives a complete record or
 * nothing, and slots can only add to it.
 */
#include "framework/save/system_savedata.h"

#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/save/savedata.h"

namespace zentrox {
namespace {

constexpr std::string_view kKey = "systemsave";

}  // namespace

std::optional<SystemSavedata> SystemSavedata::Load() {
    const std::string text = PlayerPrefsWrapper::GetString(kKey);
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        SystemSavedata save;
        FromJsonOverwrite(text, save);
        // Must follow the reading of the fields, since it folds the three older words into
        // _unlockInfo, which the queries read.
        save.AfterLoad();
        return save;
    } catch (const DataError& error) {
        PlayerPrefsWrapper::ReportDamage(kKey, error.what());
        return std::nullopt;
    }
}

void SystemSavedata::Save() const { PlayerPrefsWrapper::SetString(kKey, ToJson(*this)); }

// Takes only the slot's record; its plain words count once its own AfterLoad has folded them in.
bool SystemSavedata::UpdateSavedate(const Savedata& save) { return _unlockInfo.Merge(save._unlockInfo); }

void SystemSavedata::ListFields(FieldList& fields) {
    fields.Add("_unlockInfo", _unlockInfo);
    fields.Add("_gadgetUnlocked", _gadgetUnlocked);
    fields.Add("_gadgetUnlocked2", _gadgetUnlocked2);
    fields.Add("_creatureUnlocked", _creatureUnlocked);
}

}  // namespace zentrox
